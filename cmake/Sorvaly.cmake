# Helpers shared by every folder's CMakeLists.txt.

include(GoogleTest)

set(SORVALY_TEST_RUNNER ${CMAKE_SOURCE_DIR}/tests/run-test.sh)
# Areas whose programs CTest runs whole, one process for all their cases: every end-to-end case starts
# the whole game, and in a process of its own each would pay that start again (about half a second a
# case, which made `make test` much slower). Empty: every case of every area separately.
set(SORVALY_WHOLE_PROGRAM_LABELS e2e CACHE STRING "Test labels whose programs CTest runs as one test")

# sorvaly_test(<name> LABEL <label> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <seconds>])
# One GoogleTest executable. CTest sees each of its cases as a test of its own, named
# <name>.<Suite>.<Case> and carrying the label of the area it tests, so a failure names its case; the
# timeout holds for each case. Programs of the SORVALY_WHOLE_PROGRAM_LABELS areas stay one test named
# <name>. The runner (the target's CROSSCOMPILING_EMULATOR, which CTest and gtest_discover_tests put
# before the program both when it lists the cases after the build and when it runs them) gives every
# process its own temporary user and runtime folders and the headless environment.
function(sorvaly_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "sorvaly_test(${name}): LABEL is required")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR ${SORVALY_TEST_RUNNER})
  set(_environment "SORVALY_DATA_DIR=${SORVALY_DATA_OUTPUT};SORVALY_SOURCE_DIR=${CMAKE_SOURCE_DIR};SORVALY_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  if(T_LABEL IN_LIST SORVALY_WHOLE_PROGRAM_LABELS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${_environment}")
    return()
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    TEST_LIST ${name}_CASES
    DISCOVERY_TIMEOUT 60)
  # The properties are set by a file CTest reads after the discovered cases: gtest_discover_tests would
  # split the ENVIRONMENT list at its semicolons.
  set(_properties ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${_properties}
    "if(${name}_CASES)\n"
    "  set_tests_properties(\${${name}_CASES} PROPERTIES\n"
    "    LABELS [==[${T_LABEL}]==] TIMEOUT ${T_TIMEOUT} ENVIRONMENT [==[${_environment}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_properties})
endfunction()

# sorvaly_bench(<name> SOURCES <files...> [LIBS <targets...>])
# One Google Benchmark executable; `make bench` runs every one and prints their BENCH lines.
function(sorvaly_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench/support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# sorvaly_plugin(<name> SOURCES <files...> [LIBS <targets...>])
# An engine plug-in: <name>.so beside the executable, loaded with dlopen by the kernel.
function(sorvaly_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    CXX_VISIBILITY_PRESET hidden)
endfunction()

# Adds every direct subfolder of the current source folder that has a CMakeLists.txt, in name order.
# tests/, bench/ and fuzz/ use it so that each area owns its own folder.
function(sorvaly_add_subfolders)
  file(GLOB _entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _entries)
  foreach(_entry IN LISTS _entries)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_entry} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_entry}/CMakeLists.txt)
      add_subdirectory(${_entry})
    endif()
  endforeach()
endfunction()
