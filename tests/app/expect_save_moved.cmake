# A save that an earlier build left in the doubled folder (Tiletable/Tiletable) is read, and
# from then on lives in the one folder, with the event log beside it.
file(REMOVE_RECURSE ${WORK})
set(folder ${WORK}/data/Tiletable)
file(WRITE ${folder}/Tiletable/prefs.txt
  "tiletable-prefs 1\ncurrentCoins 250\ncurrentLevel 3\nend 2\n")
file(WRITE ${folder}/Tiletable/events.jsonl "{\"kind\":\"activation\",\"earlier\":true}\n")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/data HOME=${WORK}/home
    ${APP} --headless --frames 30
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the app failed (${status}):\n${err}")
endif()
if(NOT EXISTS ${folder}/prefs.txt)
  message(FATAL_ERROR "no save in ${folder}:\n${err}")
endif()
file(READ ${folder}/prefs.txt prefs)
if(NOT prefs MATCHES "\ncurrentCoins 250\n" OR NOT prefs MATCHES "\ncurrentLevel 3\n")
  message(FATAL_ERROR "the earlier progress was not kept:\n${prefs}")
endif()
file(STRINGS ${folder}/events.jsonl events)
list(LENGTH events count)
list(GET events 0 first)
if(count LESS 2 OR NOT first MATCHES "earlier")
  message(FATAL_ERROR "the earlier event log was not carried on:\n${events}")
endif()
if(EXISTS ${folder}/Tiletable)
  message(FATAL_ERROR "the doubled folder is still there")
endif()
