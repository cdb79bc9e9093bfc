# Runs the app in a window under a virtual X server, asks for a screenshot after a second of game
# time, and expects a PNG of the window's drawable size and a clean exit.
file(REMOVE ${SHOT})
execute_process(
  COMMAND xvfb-run -a -s "-screen 0 1280x1024x24"
    ${APP} --data-dir ${DATA} --size 360x640 --screenshot ${SHOT} --at 1
  RESULT_VARIABLE status
  ERROR_VARIABLE stderr)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}:\n${stderr}")
endif()
if(NOT EXISTS ${SHOT})
  message(FATAL_ERROR "no screenshot at ${SHOT}:\n${stderr}")
endif()
file(READ ${SHOT} header LIMIT 24 HEX)
# The PNG signature, then the header chunk: width and height are bytes 16 to 23.
if(NOT header MATCHES "^89504e470d0a1a0a" OR NOT header MATCHES "0000016800000280$")
  message(FATAL_ERROR "not a 360 x 640 PNG: ${header}")
endif()
