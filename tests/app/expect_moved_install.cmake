# An install still runs after it is moved, from its own content; without that content it looks
# nowhere near the sources.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/first
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()
foreach(program tiletable tiletable-sim)
  if(NOT EXISTS ${WORK}/first/${BIN_DIR}/${program})
    message(FATAL_ERROR "the install holds no ${BIN_DIR}/${program}")
  endif()
endforeach()
file(RENAME ${WORK}/first ${WORK}/moved)
set(content ${WORK}/moved/${CONTENT_INSTALL_DIR})
set(programs ${WORK}/moved/${BIN_DIR})

execute_process(COMMAND ${programs}/tiletable --headless --frames 30 --data-dir ${WORK}/data
  RESULT_VARIABLE status ERROR_VARIABLE err)
string(FIND "${err}" "content from ${content}\n" at)
if(NOT status EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the moved app did not run on ${content} (${status}):\n${err}")
endif()
execute_process(COMMAND ${programs}/tiletable-sim deal --level 1 --gender male
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "\"playerSprites\"")
  message(FATAL_ERROR "the moved tiletable-sim failed (${status}):\n${err}")
endif()

if(EXISTS ${INSTALLED_CONTENT})
  message(STATUS "content is installed in ${INSTALLED_CONTENT}: the check without it is skipped")
  file(REMOVE_RECURSE ${WORK})
  return()
endif()
file(RENAME ${content} ${content}.away)
execute_process(COMMAND ${programs}/tiletable --headless --frames 1 --data-dir ${WORK}/data
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "no content folder")
  message(FATAL_ERROR "the app without content ran anyway (${status}):\n${err}")
endif()
execute_process(COMMAND ${programs}/tiletable-sim deal --level 1 --gender male
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "tiletable-sim without content ran anyway:\n${err}")
endif()

file(REMOVE_RECURSE ${WORK})  # copies of every program: kept only when a check fails
