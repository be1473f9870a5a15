# One library per source folder, and one test program per test folder.

# Both take ALONE <files...>: sources that a unity build (PENDREL_UNITY)
# compiles on their own, as their file-local names or macros clash with those
# of other sources of the folder.
function(pendrel_alone)
  foreach(file ${ARGN})
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# pendrel_library(<target> DEPS <targets...> [ALONE <files...>])
# Builds every .cpp of the calling folder into <target>; the folder's parent
# chain is the include root so that headers are included as "core/engine/json.h".
function(pendrel_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;ALONE" ${ARGN})
  pendrel_alone(${ARG_ALONE})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(PENDREL_SHARED_LIBS)
    add_library(${target} SHARED ${sources})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# pendrel_tests(<target> [QT] DEPS <targets...> [ALONE <files...>])
# Builds every *_test.cpp of the calling folder into one GoogleTest program;
# QT marks a program of the desktop application, for its precompiled header.
function(pendrel_tests target)
  cmake_parse_arguments(ARG "QT" "" "DEPS;ALONE" ${ARGN})
  pendrel_alone(${ARG_ALONE})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} pendrel_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # The bus helpers of tests/support call sd-bus directly; the programs load it only to notify.
  target_link_libraries(${target} PRIVATE PkgConfig::SYSTEMD)
  target_compile_definitions(${target} PRIVATE
    PENDREL_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    PENDREL_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(PENDREL_TEST_PCH AND ARG_QT)
    target_precompile_headers(${target} REUSE_FROM pendrel_qt_test_pch)
  elseif(PENDREL_TEST_PCH)
    target_precompile_headers(${target} REUSE_FROM pendrel_test_pch)
  endif()
  pendrel_test_suites(${target})
endfunction()

# pendrel_qt_tests(<target> DEPS <targets...>)
# A test program of the desktop application: linked like Quillfen, and with
# LeakSanitizer told of what the system libraries under Qt keep for good.
function(pendrel_qt_tests target)
  pendrel_tests(${target} QT ${ARGN})
  target_link_libraries(${target} PRIVATE pendrel_leak_suppressions)
  pendrel_shared_runtime(${target})
endfunction()
