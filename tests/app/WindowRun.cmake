# The game in a window under a virtual display, the bots playing for two seconds of real time:
#   cmake -DXVFB_RUN=<xvfb-run> -DTIDEPOOL=<exe> -DWORK=<folder> -P WindowRun.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${XVFB_RUN}" -a "${TIDEPOOL}" --autoplay --frames 120 --data-dir "${WORK}/data"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "tidepool: window, bots playing")
  message(FATAL_ERROR "exit ${status}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
