# Each folder of sources becomes one static library. Sources are gathered
# by pattern so that adding a file needs no edit here:
#   foo.cc            library source
#   foo_unittest.cc   unit test, gathered into the suite's test executable
#   test/*.cc         test support, built into <name>_test_support
#   *_fuzzer.cc, *_bench.cc are never part of a library.

define_property(GLOBAL PROPERTY HALVEX_TEST_SOURCES_platform
  BRIEF_DOCS "platform unit tests" FULL_DOCS "platform unit tests")
define_property(GLOBAL PROPERTY HALVEX_TEST_SOURCES_halvex
  BRIEF_DOCS "halvex unit tests" FULL_DOCS "halvex unit tests")
define_property(GLOBAL PROPERTY HALVEX_TEST_LIBS_platform
  BRIEF_DOCS "platform test libs" FULL_DOCS "platform test libs")
define_property(GLOBAL PROPERTY HALVEX_TEST_LIBS_halvex
  BRIEF_DOCS "halvex test libs" FULL_DOCS "halvex test libs")

# halvex_component(<name> SUITE <platform|halvex> DIR <dir>
#                  [EXCLUDE <regex>...] [DEPS <targets>...] [TEST_DEPS <targets>...])
function(halvex_component name)
  cmake_parse_arguments(ARG "" "SUITE;DIR" "EXCLUDE;DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS
       ${ARG_DIR}/*.cc ${ARG_DIR}/*.c ${ARG_DIR}/*.h)
  set(lib_sources "")
  set(support_sources "")
  set(test_sources "")
  foreach(src IN LISTS all_sources)
    file(RELATIVE_PATH rel ${ARG_DIR} ${src})
    set(skip FALSE)
    foreach(pattern IN LISTS ARG_EXCLUDE)
      if(rel MATCHES "${pattern}")
        set(skip TRUE)
      endif()
    endforeach()
    if(skip OR rel MATCHES "_fuzzer\\.cc$" OR rel MATCHES "_bench\\.cc$")
      continue()
    endif()
    if(rel MATCHES "_unittest\\.cc$")
      list(APPEND test_sources ${src})
    elseif(rel MATCHES "(^|/)test/")
      list(APPEND support_sources ${src})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()

  set(has_objects FALSE)
  foreach(src IN LISTS lib_sources)
    if(src MATCHES "\\.cc?$")
      set(has_objects TRUE)
    endif()
  endforeach()
  if(has_objects)
    add_library(${name} STATIC ${lib_sources})
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR}/platform
                                              ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} ${scope} ${ARG_DEPS})
  endif()

  set(test_libs ${name})
  # Test support links GoogleTest, which is only looked for when tests or
  # benchmarks are built.
  if(support_sources AND (HALVEX_BUILD_TESTS OR HALVEX_BUILD_BENCH))
    add_library(${name}_test_support STATIC ${support_sources})
    target_link_libraries(${name}_test_support PUBLIC ${name} ${ARG_TEST_DEPS}
                          GTest::gtest GTest::gmock)
    list(APPEND test_libs ${name}_test_support)
  endif()
  if(ARG_TEST_DEPS)
    list(APPEND test_libs ${ARG_TEST_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY HALVEX_TEST_SOURCES_${ARG_SUITE} ${test_sources})
  set_property(GLOBAL APPEND PROPERTY HALVEX_TEST_LIBS_${ARG_SUITE} ${test_libs})
endfunction()

function(halvex_add_test_executables)
  foreach(suite platform halvex)
    get_property(sources GLOBAL PROPERTY HALVEX_TEST_SOURCES_${suite})
    get_property(libs GLOBAL PROPERTY HALVEX_TEST_LIBS_${suite})
    if(NOT sources)
      continue()
    endif()
    set(exe ${suite}_unittests)
    # Both suites start as the browser does: the content client and its
    # schemes are registered before any test runs.
    add_executable(${exe} ${sources}
                   ${CMAKE_SOURCE_DIR}/platform/chrome/test/base/run_all_unittests.cc)
    target_link_libraries(${exe} PRIVATE ${libs} base_test_support GTest::gtest GTest::gmock)
    halvex_link_fixed_address(${exe})
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR})
    # Nearly every test includes these; parsing them once per executable
    # cuts the cold build.
    target_precompile_headers(${exe} PRIVATE
      <algorithm> <functional> <map> <memory> <optional> <set> <string>
      <vector> <gmock/gmock.h> <gtest/gtest.h> <base/functional/bind.h>
      <base/values.h> <base/test/task_environment.h>
      <chrome/browser/ui/browser.h>)
    halvex_add_ctest_entries(${exe})
  endforeach()
endfunction()

# Registers the CTest entries of a test executable: one process per test
# suite (large suites in several parts), tests that start the browser one
# process each, and sliced tests in slices (tools/ctest_entries/ctest_entries.py). The
# entries are listed from the built executable, as test discovery does.
function(halvex_add_ctest_entries exe)
  set(entries ${CMAKE_CURRENT_BINARY_DIR}/${exe}_entries.cmake)
  set(alone ${CMAKE_SOURCE_DIR}/cmake/test_alone.txt)
  set(slices ${CMAKE_SOURCE_DIR}/cmake/test_slices.txt)
  set(script ${CMAKE_SOURCE_DIR}/tools/ctest_entries/ctest_entries.py)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(
    OUTPUT ${entries}
    COMMAND ${Python3_EXECUTABLE} ${script} --exe $<TARGET_FILE:${exe}>
            --out ${entries} --alone ${alone} --slices ${slices}
            --env HALVEX_TEST_DATA_DIR=${CMAKE_SOURCE_DIR}
    DEPENDS ${exe} ${script} ${alone} ${slices}
    COMMENT "Listing the CTest entries of ${exe}"
    VERBATIM)
  add_custom_target(${exe}_ctest_entries ALL DEPENDS ${entries})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake)
  file(WRITE ${include_file}
       "if(EXISTS \"${entries}\")\n"
       "  include(\"${entries}\")\n"
       "else()\n"
       "  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Links an executable that starts many times (once per CTest entry) at a
# fixed address: a sanitized position-independent executable spends half of
# its start applying millions of relative relocations to the sanitizers'
# static data; a fixed-address one has them resolved by the linker.
function(halvex_link_fixed_address target)
  target_link_options(${target} PRIVATE -no-pie)
endfunction()
