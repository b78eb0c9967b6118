# cmake -DPROGRAM=… -DARGS=a;b -DEXIT_CODE=N -DMESSAGE=text -P ExpectExit.cmake
# Passes only when PROGRAM exits with EXIT_CODE and its stderr holds MESSAGE.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT code STREQUAL "${EXIT_CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXIT_CODE}; stderr:\n${err}")
endif()
string(FIND "${err}" "${MESSAGE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "stderr lacks \"${MESSAGE}\":\n${err}")
endif()
