# Runs the app headless with a data folder it cannot write, and expects a failure with one line
# that names the folder, before any play.
execute_process(
  COMMAND ${APP} --headless --frames 10 --data-dir ${DATA}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE stdout
  ERROR_VARIABLE stderr)
if(status EQUAL 0)
  message(FATAL_ERROR "exit status 0 with an unwritable data folder:\n${stderr}")
endif()
string(REGEX MATCHALL "\n" breaks "${stderr}")
list(LENGTH breaks lines)
if(NOT lines EQUAL 1 OR NOT stderr MATCHES "progress cannot be saved in ${DATA}")
  message(FATAL_ERROR "not one line naming the folder:\n${stderr}")
endif()
