# Runs the app with no display and expects exit status 2 with one line that suggests --headless.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
    ${APP} --data-dir ${DATA}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE stdout
  ERROR_VARIABLE stderr)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit status ${status}, not 2:\n${stderr}")
endif()
string(REGEX MATCHALL "\n" breaks "${stderr}")
list(LENGTH breaks lines)
if(NOT lines EQUAL 1 OR NOT stderr MATCHES "no display.*--headless")
  message(FATAL_ERROR "not one line naming the missing display and --headless:\n${stderr}")
endif()
