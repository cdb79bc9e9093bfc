# Runs the app in a window under a virtual X server with --startup-report on a fresh data folder,
# and expects it to quit by itself with the report: the times in order, the peak memory, the
# frames, and every phase of start-up.
file(REMOVE_RECURSE ${DATA})
execute_process(
  COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" ${APP} --data-dir ${DATA} --size 360x640
    --startup-report
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE stderr
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}:\n${out}\n${stderr}")
endif()
foreach(name first_frame_ms interactive_ms peak_rss_kib frames game_seconds)
  if(NOT out MATCHES "startup\\.${name} ([0-9.]+)\n")
    message(FATAL_ERROR "no startup.${name} in:\n${out}")
  endif()
  set(${name} ${CMAKE_MATCH_1})
endforeach()
if(first_frame_ms GREATER interactive_ms OR first_frame_ms LESS_EQUAL 0)
  message(FATAL_ERROR "the first frame at ${first_frame_ms} ms, the cards at ${interactive_ms}")
endif()
# The cards come in after the panel's slide: never on the first frame.
if(frames LESS 2 OR peak_rss_kib LESS 1024)
  message(FATAL_ERROR "${frames} frames and ${peak_rss_kib} KiB:\n${out}")
endif()
foreach(phase window engine content renderer interface portraits scene audio "first frame"
    "until taps")
  if(NOT out MATCHES "startup\\.phase_ms ${phase} +[0-9.]+\n")
    message(FATAL_ERROR "no phase '${phase}' in:\n${out}")
  endif()
endforeach()
