# The game's own screenshot of a Crossy Sharks level in a window under a virtual display, the bots playing
# for a few seconds, then the check that holds the picture against a replay of the same run
# (CrossySharksScreenshotTest.cpp):
#   cmake -DXVFB_RUN=<xvfb-run> -DTIDEPOOL=<exe> -DCHECK=<tidepool_app_tests> -DWORK=<folder> -DFRAMES=<n>
#         -P ScreenshotRun.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(shot "${WORK}/crossy_sharks.png")

# Closing the X display unloads Mesa's driver before the leak checker looks, so its leaks cannot be told
# from ours: the game's run alone goes without the leak check, as the other window tests do.
set(asan "$ENV{ASAN_OPTIONS}")
set(ENV{ASAN_OPTIONS} "detect_leaks=0:abort_on_error=1")
# A screen larger than the portrait window, so that all of it is on the display.
execute_process(COMMAND "${XVFB_RUN}" -a -s "-screen 0 1080x1920x24"
                        "${TIDEPOOL}" --play Aa --autoplay --frames ${FRAMES} --screenshot "${shot}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(ENV{ASAN_OPTIONS} "${asan}")
# --play asks for one level: stopping after FRAMES frames in the middle of it ends with status 1.
if(NOT status EQUAL 1 OR NOT out MATCHES "tidepool: window, bots playing"
   OR NOT out MATCHES "screenshot of frame ${FRAMES} in ")
  message(FATAL_ERROR "exit ${status}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env TIDEPOOL_SCREENSHOT=${shot} TIDEPOOL_SCREENSHOT_FRAMES=${FRAMES}
                        "${CHECK}" --gtest_filter=CrossySharksScreenshot.*
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "PASSED  \\] 1 test")
  message(FATAL_ERROR "the screenshot check failed (the picture is ${shot})\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
