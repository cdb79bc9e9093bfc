# --help prints the usage on standard output and succeeds, whatever else is on the line;
# --version prints the version the same way.
foreach(args "--help" "--frames;many;--help" "--nonsense;--help")
  execute_process(COMMAND ${APP} ${args}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^tiletable - [^\n]+\n\nUsage: tiletable " OR NOT out MATCHES "--version")
    message(FATAL_ERROR "'tiletable ${args}' gave ${status} and printed:\n${out}\n${err}")
  endif()
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "'tiletable ${args}' wrote to standard error:\n${err}")
  endif()
endforeach()

execute_process(COMMAND ${APP} --version
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "tiletable ${VERSION}\n" OR NOT err STREQUAL "")
  message(FATAL_ERROR "'tiletable --version' gave ${status} and printed:\n${out}\n${err}")
endif()
