# Replays one automation script through the real binary on a fresh data folder.
# A script may name its expected exit status in a first-line comment "# expect-exit N"
# and a text its output must contain in "# expect-output TEXT".
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} header LIMIT_COUNT 5)
set(want_exit 0)
set(want_output "")
foreach(line ${header})
  if(line MATCHES "^# expect-exit ([0-9]+)")
    set(want_exit ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# expect-output (.*)$")
    set(want_output "${CMAKE_MATCH_1}")
  endif()
endforeach()
execute_process(
  COMMAND ${BINARY} --headless --data-dir ${WORK}/data --assets ${ASSETS} --seed 1 --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 280)
message("${out}${err}")
if(NOT rc EQUAL want_exit)
  message(FATAL_ERROR "exit status ${rc}, wanted ${want_exit}")
endif()
if(want_output AND NOT "${out}${err}" MATCHES "${want_output}")
  message(FATAL_ERROR "output lacks '${want_output}'")
endif()
