# Helpers every component uses to declare its tests, fuzz targets, benchmarks and bundles.
include(GoogleTest)

set(SUITE_BUNDLE_DIR ${CMAKE_BINARY_DIR}/bundles CACHE INTERNAL "Where bundles are laid out")

# suite_add_test(NAME SOURCES a.cpp ... LIBS lib ... [TIMEOUT seconds])
# One GoogleTest executable; each test case becomes a CTest test. TIMEOUT (default 300) only guards
# against a hang: give the long runs across deliverables room on a busy machine.
function(suite_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testing_support GTest::gtest GTest::gmock GTest::gtest_main
    Threads::Threads)
  target_compile_definitions(${name} PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SUITE_BINARY_DIR="${CMAKE_BINARY_DIR}" SUITE_BUNDLE_DIR="${SUITE_BUNDLE_DIR}")
  # Each test carries its program's name as a label, so a preset can pick the tests of the programs it builds.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS ${name})
endfunction()

# suite_add_window_manager_runs(NAME FILTER gtest-filter [TIMEOUT seconds])
# The windowed tests of NAME that the filter picks run once more with a window manager on their display
# (SUITE_WINDOW_MANAGER=1, which their windowed environment reads), each its own test, suffixed
# "/UnderAWindowManager".
function(suite_add_window_manager_runs name)
  cmake_parse_arguments(W "" "FILTER;TIMEOUT" "" ${ARGN})
  if(NOT W_TIMEOUT)
    set(W_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${W_FILTER}" TEST_SUFFIX "/UnderAWindowManager"
    PROPERTIES TIMEOUT ${W_TIMEOUT} LABELS ${name} ENVIRONMENT SUITE_WINDOW_MANAGER=1)
endfunction()

# suite_add_fuzz(NAME SOURCES a.cpp ... LIBS lib ... CORPUS dir)
# Builds a libFuzzer entry point (LLVMFuzzerTestOneInput) and a CTest test that runs it
# briefly over its corpus.
function(suite_add_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS} testing_support Threads::Threads)
  if(SUITE_LIBFUZZER)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME ${name} COMMAND ${name} -runs=2000 -max_total_time=20 ${F_CORPUS})
    # scripts/fuzz reads the list of targets and their corpora from the build folder.
    set_property(GLOBAL APPEND PROPERTY SUITE_FUZZ_TARGETS "${name}\t$<TARGET_FILE:${name}>\t${F_CORPUS}")
  else()
    target_link_libraries(${name} PRIVATE suite_fuzz_replay)
    add_test(NAME ${name} COMMAND ${name} --mutations=200 ${F_CORPUS})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()

# Writes fuzz-targets.txt in the build folder: one line per fuzz target, its name, program and corpus
# folder separated by tabs. Called once, after every component has declared its targets.
function(suite_write_fuzz_manifest)
  get_property(targets GLOBAL PROPERTY SUITE_FUZZ_TARGETS)
  list(JOIN targets "\n" lines)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets.txt CONTENT "${lines}\n")
endfunction()

# suite_add_bench(NAME SOURCES a.cpp ... LIBS lib ...)
# Benchmarks are built but not run by CTest; scripts/bench runs them.
function(suite_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  # testing_support: ThreadTime.h, so that every ratio is taken on the thread's own processor time, and the
  # helpers the benchmarks share with the tests.
  target_link_libraries(${name} PRIVATE ${B_LIBS} testing_support benchmark::benchmark benchmark::benchmark_main
    Threads::Threads)
  set_property(GLOBAL APPEND PROPERTY SUITE_BENCHMARKS ${name})
endfunction()

# suite_add_bundle(TARGET NAME name EXTENSION bundle|framework|plugin|app IDENTIFIER id
#                  [PRINCIPAL_CLASS cls] [VERSION v] [RESOURCES file-or-dir ...] [INFO_PLIST template])
# Lays a module or shared library target out as NAME.EXTENSION/Contents/{Info.plist,MacOS/NAME.so,Resources/},
# an executable target (an application) as NAME.EXTENSION/Contents/MacOS/NAME.
# A folder given in RESOURCES is copied with its inner folders (so "en.lproj/..." lands in Resources/en.lproj).
function(suite_add_bundle target)
  cmake_parse_arguments(B "" "NAME;EXTENSION;IDENTIFIER;PRINCIPAL_CLASS;VERSION;INFO_PLIST;DESTINATION" "RESOURCES" ${ARGN})
  if(NOT B_NAME)
    set(B_NAME ${target})
  endif()
  if(NOT B_EXTENSION)
    set(B_EXTENSION bundle)
  endif()
  if(NOT B_VERSION)
    set(B_VERSION 1.0.0)
  endif()
  if(NOT B_DESTINATION)
    set(B_DESTINATION ${SUITE_BUNDLE_DIR})
  endif()
  set(contents ${B_DESTINATION}/${B_NAME}.${B_EXTENSION}/Contents)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    # An application's program: Contents/MacOS/NAME.
    set_target_properties(${target} PROPERTIES
      OUTPUT_NAME ${B_NAME} RUNTIME_OUTPUT_DIRECTORY ${contents}/MacOS)
    set(BUNDLE_EXECUTABLE ${B_NAME})
  else()
    set_target_properties(${target} PROPERTIES
      PREFIX "" OUTPUT_NAME ${B_NAME} SUFFIX ".so"
      LIBRARY_OUTPUT_DIRECTORY ${contents}/MacOS)
    set(BUNDLE_EXECUTABLE ${B_NAME}.so)
  endif()
  set(BUNDLE_NAME ${B_NAME})
  set(BUNDLE_IDENTIFIER ${B_IDENTIFIER})
  set(BUNDLE_PRINCIPAL_CLASS ${B_PRINCIPAL_CLASS})
  set(BUNDLE_VERSION ${B_VERSION})
  if(B_EXTENSION STREQUAL "app")
    set(BUNDLE_PACKAGE_TYPE APPL)
  elseif(B_EXTENSION STREQUAL "framework")
    set(BUNDLE_PACKAGE_TYPE FMWK)
  else()
    set(BUNDLE_PACKAGE_TYPE BNDL)
  endif()
  if(NOT B_INFO_PLIST)
    set(B_INFO_PLIST ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Info.plist.in)
  endif()
  configure_file(${B_INFO_PLIST} ${contents}/Info.plist @ONLY)
  # Resources are copied when CMake runs and again whenever one changes (configure_file tracks its input;
  # the glob notices files that come or go), so a bundle never carries stale resources.
  foreach(res IN LISTS B_RESOURCES)
    if(IS_DIRECTORY ${res})
      file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${res} ${res}/*)
      foreach(file IN LISTS files)
        configure_file(${res}/${file} ${contents}/Resources/${file} COPYONLY)
      endforeach()
    elseif(EXISTS ${res})
      get_filename_component(file ${res} NAME)
      configure_file(${res} ${contents}/Resources/${file} COPYONLY)
    else()
      # Made by the build itself: copied after the target is built.
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${contents}/Resources
        COMMAND ${CMAKE_COMMAND} -E copy ${res} ${contents}/Resources/)
    endif()
  endforeach()
endfunction()
