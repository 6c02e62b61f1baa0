# The executable's command line as a person meets it:
#   cmake -DTIDEPOOL=<exe> -DWORK=<folder> -P ExecutableOptions.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(expect status pattern)
  execute_process(COMMAND "${TIDEPOOL}" ${ARGN} RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT got EQUAL status)
    message(FATAL_ERROR "tidepool ${ARGN}: exit ${got}, expected ${status}\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "tidepool ${ARGN}: no '${pattern}' in\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
endfunction()

expect(0 "usage: tidepool" --help)

# A bad option or value: status 2 and a message naming it.
expect(2 "unknown option '--frobnicate'" --frobnicate)
expect(2 "--levels: '0' is not a whole number" --levels 0)
expect(2 "--levels needs a value" --headless --levels)
expect(2 "--seed: '-1' is not a seed" --seed -1)
expect(2 "--bot: 'lazy' is not a bot mode" --bot lazy)
expect(2 "--services: 'staging' is not a services set" --services staging)
expect(2 "--play: 'Zz' is not a level identifier" --play Zz)
expect(2 "--remote-config: '${WORK}/missing.json' cannot be used" --remote-config "${WORK}/missing.json")
expect(2 "--headless takes no value" --headless=yes)
expect(2 "--play keeps no progress" --play Aa --show-progress)
expect(2 "--screenshot: cannot write ${WORK}/no-folder/shot.png"
       --headless --autoplay --play Aa --screenshot "${WORK}/no-folder/shot.png")
# No OpenGL at all (glvnd finds no EGL vendor): said so, no file, no crash.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json
                        "${TIDEPOOL}" --headless --autoplay --play Aa --screenshot "${WORK}/no-gl.png"
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "--screenshot: no OpenGL to draw with" OR EXISTS "${WORK}/no-gl.png")
  message(FATAL_ERROR "--screenshot without OpenGL: exit ${status}\n${err}")
endif()
expect(2 "--screenshot-at says when to take the --screenshot" --screenshot-at level-end)

# A level that exists but whose mini-game is not built yet.
expect(2 "--play: level Ba is JumpPillow, which cannot be played yet" --play Ba)

# A data folder that cannot be made: said so, and the game plays on in memory.
file(WRITE "${WORK}/a-file" "not a folder")
expect(0 "cannot use the data folder .*playing on an in-memory store"
       --headless --autoplay --levels 1 --data-dir "${WORK}/a-file/data" --remote-config
       "${CMAKE_CURRENT_LIST_DIR}/data/crossy_sharks_only.json")

# One level alone, in memory: the data folder is left alone.
expect(0 "level 1 \\(Aa, CrossySharks\\) won" --headless --autoplay --play Aa --data-dir "${WORK}/untouched")
if(EXISTS "${WORK}/untouched")
  message(FATAL_ERROR "--play wrote into the data folder")
endif()
file(REMOVE_RECURSE "${WORK}")
