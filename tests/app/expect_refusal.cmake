# Runs the app on content that cannot load, a folder without a content file, and expects a
# non-zero exit with the refusal message.
file(MAKE_DIRECTORY ${CONTENT})
execute_process(
  COMMAND ${APP} --headless --frames 1 --data-dir ${DATA} --content ${CONTENT}
  RESULT_VARIABLE status
  ERROR_VARIABLE stderr)
if(status EQUAL 0)
  message(FATAL_ERROR "the app accepted broken content")
endif()
if(NOT stderr MATCHES "is refused" OR NOT stderr MATCHES "levels.json: cannot be read")
  message(FATAL_ERROR "the refusal did not name the problem:\n${stderr}")
endif()
