# Runs COMMAND (a list) on the data folder DATA with something other than a plain file at
# prefs.txt, PLANT: "fifo" (a FIFO) or "zero" (a link to /dev/zero). Expects exit status 1 with
# one line on standard error that names the file and says what is there, before any play, and
# the planted name left as it was.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
set(prefs ${DATA}/prefs.txt)
if(PLANT STREQUAL "fifo")
  execute_process(COMMAND mkfifo ${prefs} RESULT_VARIABLE made)
  set(kind "a FIFO")
else()
  file(CREATE_LINK /dev/zero ${prefs} RESULT made SYMBOLIC)
  set(kind "a symbolic link")
endif()
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot plant ${PLANT} at ${prefs}: ${made}")
endif()

# A wait on the FIFO or a read of the device would never end: the timeout fails it.
execute_process(COMMAND ${COMMAND} TIMEOUT 120
  RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
set(shown "command: ${COMMAND}\nstatus: ${status}\nstderr:\n${stderr}")
if(NOT status EQUAL 1)
  message(FATAL_ERROR "expected exit status 1\n${shown}")
endif()
string(REGEX MATCHALL "\n" breaks "${stderr}")
list(LENGTH breaks lines)
if(NOT lines EQUAL 1 OR NOT stderr MATCHES "${prefs} cannot be read \\(it is ${kind}, not a plain file\\)")
  message(FATAL_ERROR "not one line naming ${prefs} as ${kind}\n${shown}")
endif()
if(EXISTS ${DATA}/events.jsonl OR EXISTS ${DATA}/match.txt OR EXISTS ${DATA}/prefs.txt.bad)
  message(FATAL_ERROR "it played, or set the file aside\n${shown}")
endif()
if(PLANT STREQUAL "zero" AND NOT IS_SYMLINK ${prefs})
  message(FATAL_ERROR "the link at ${prefs} is gone")
endif()
