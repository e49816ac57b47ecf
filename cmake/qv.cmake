# qv_library(<target> [DEPS <libs>...] [TEST_DEPS <libs>...] [TEST_LAUNCHER <command>...])
# A static library of every .cpp in the calling folder (not its sub-folders), with the
# project root on the include path, and a test program from <folder>/tests/*.cpp when
# that folder exists; TEST_LAUNCHER runs each test under that command (a private bus, say).
function(qv_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;TEST_LAUNCHER" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    qv_tests(${target}_tests DEPS ${target} ${ARG_TEST_DEPS} LAUNCHER ${ARG_TEST_LAUNCHER})
  endif()
endfunction()

# qv_tests(<target> DEPS <libs>... [LAUNCHER <command>...]): one GoogleTest program of
# tests/*.cpp, known to ctest and labelled with its target name, so that a partial build can
# run just the programs it built.
function(qv_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS;LAUNCHER" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    QV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    QV_SHIPPED_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  if(ARG_LAUNCHER)
    # Discovery and every test run go through the launcher.
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_LAUNCHER}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${target})
endfunction()

# qv_subsystem(<target>): a subsystem folder split into theme folders. Every theme folder that
# holds a CMakeLists.txt (calling qv_library(<target>_<theme> ...)) joins the build, and <target>
# links them all, so callers link the subsystem as one.
function(qv_subsystem target)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/*)
  add_library(${target} INTERFACE)
  foreach(theme IN LISTS entries)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${theme}/CMakeLists.txt)
      add_subdirectory(${theme})
      target_link_libraries(${target} INTERFACE ${target}_${theme})
    endif()
  endforeach()
endfunction()

# qv_fuzz_target(<library> <name>): with QV_FUZZ, the libFuzzer program qv_fuzz_<name> of
# fuzz/fuzz_<name>.cpp in the calling folder on <library>, which is built for coverage.
function(qv_fuzz_target library name)
  if(NOT QV_FUZZ)
    return()
  endif()
  target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(qv_fuzz_${name} fuzz/fuzz_${name}.cpp)
  target_link_libraries(qv_fuzz_${name} PRIVATE ${library})
  target_compile_options(qv_fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(qv_fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
