# Kills a match after each of its moves, as a phone kills an app, takes it up again in a new
# process and checks that the rebuilt match stands exactly where the uninterrupted one stood.
#   SIM  the tiletable-sim program      DIR  a folder of its own for this test
#   LEVEL, GENDER, SEED  the match      GROUP, GROUPS  play the kills k with k % GROUPS == GROUP
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
set(match --level ${LEVEL} --gender ${GENDER} --seed ${SEED})

function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE stdout
    ERROR_VARIABLE stderr)
  set(${out}_status "${status}" PARENT_SCOPE)
  set(${out} "${stdout}" PARENT_SCOPE)
  set(${out}_shown "command: ${ARGN}\nstatus: ${status}\nstdout:\n${stdout}\nstderr:\n${stderr}"
    PARENT_SCOPE)
endfunction()

# The uninterrupted match, with its state when the first turn waits and after every move.
run(full ${SIM} record ${match} --data-dir ${DIR}/full --states ${DIR}/states.txt)
if(NOT full_status EQUAL 0 OR NOT full MATCHES "record removed")
  message(FATAL_ERROR "the uninterrupted match failed or kept its record\n${full_shown}")
endif()
file(STRINGS ${DIR}/states.txt states)
list(LENGTH states count)
if(count LESS 4)
  message(FATAL_ERROR "a match of only ${count} recorded moves tests too little\n${full_shown}")
endif()

math(EXPR last "${count} - 1")
foreach(k RANGE 0 ${last})
  math(EXPR mine "${k} % ${GROUPS}")
  if(NOT mine EQUAL GROUP)
    continue()
  endif()
  set(data ${DIR}/after-${k})
  run(killed ${SIM} record ${match} --data-dir ${data} --stop-after-move ${k})
  if(killed_status EQUAL 0 OR killed MATCHES "match over")
    message(FATAL_ERROR "the match was not killed after move ${k}\n${killed_shown}")
  endif()
  file(READ ${data}/match.txt record)
  if(NOT record MATCHES "\nend ${k}\n$")
    message(FATAL_ERROR "after move ${k} the record reads:\n${record}")
  endif()
  # The last kill also plays the rebuilt match to its end, which removes the record.
  set(finish)
  if(k EQUAL last)
    set(finish --finish)
  endif()
  run(resumed ${SIM} resume --data-dir ${data} --seed ${SEED} ${finish})
  list(GET states ${k} expected)
  string(REGEX REPLACE "\n.*" "" got "${resumed}")
  if(NOT resumed_status EQUAL 0 OR NOT got STREQUAL expected)
    message(FATAL_ERROR "after move ${k} the resumed match is not where it stood:\n"
      "expected: ${expected}\n${resumed_shown}")
  endif()
  if(finish AND NOT resumed MATCHES "match over; record removed")
    message(FATAL_ERROR "the resumed match did not end cleanly\n${resumed_shown}")
  endif()
  # A finished match may have moved the level on; one that only came back has not.
  file(GLOB aside ${data}/match.txt.bad*)
  file(READ ${data}/prefs.txt prefs)
  if(aside OR (NOT finish AND NOT prefs MATCHES "\ncurrentLevel ${LEVEL}\n"))
    message(FATAL_ERROR "after move ${k}: set aside '${aside}', preferences:\n${prefs}")
  endif()
endforeach()
