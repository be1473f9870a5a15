# pendrel_test_suites(<target> [TIMEOUT <seconds per test>] [ENVIRONMENT <var=value>])
# Registers each GoogleTest suite of <target> as one CTest test that runs the
# suite's tests in one process. A test program under the sanitizers takes
# about a second of CPU to start, which one process per test would pay three
# thousand times; scripts/run-test-suite.sh runs a test that fails there again
# alone. The suites are listed after each build, as gtest_discover_tests
# lists tests.
function(pendrel_test_suites target)
  cmake_parse_arguments(ARG "" "TIMEOUT;ENVIRONMENT" "" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>" -D "CTEST_FILE=${ctest_file}"
            -D "TIMEOUT=${ARG_TIMEOUT}" -D "ENVIRONMENT=${ARG_ENVIRONMENT}"
            -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}"
            -D "RUNNER=${PROJECT_SOURCE_DIR}/scripts/run-test-suite.sh"
            -P "${PROJECT_SOURCE_DIR}/cmake/GTestSuitesAdd.cmake"
    BYPRODUCTS "${ctest_file}"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${ctest_file}")
endfunction()
