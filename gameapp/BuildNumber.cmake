# Writes the build-number file: "<commits> (<abbreviated commit>)". Run with -DSOURCE_DIR and -DOUTPUT.
# Without git or outside a checkout the file is removed: the game then reports the build as "N/A".
find_package(Git QUIET)
set(_count "")
set(_commit "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-list --count HEAD
                  OUTPUT_VARIABLE _count OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _r1)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=10 HEAD
                  OUTPUT_VARIABLE _commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _r2)
  if(NOT _r1 EQUAL 0 OR NOT _r2 EQUAL 0)
    set(_count "")
  endif()
endif()
if(_count STREQUAL "")
  file(REMOVE ${OUTPUT})
else()
  # CONFIGURE rewrites the file only when its text changes, so nothing depending on it rebuilds.
  file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${_count} (${_commit})\n" @ONLY)
endif()
