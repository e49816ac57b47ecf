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
  set_property(GLOBAL APPEND PROPERTY QV_PCH_USERS ${target})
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
  set_property(GLOBAL APPEND PROPERTY QV_PCH_USERS ${target})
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

# qv_fuzz_target(<library> <name> [<reached>...] [LINKS <helper>...]): with QV_FUZZ, the
# libFuzzer program qv_fuzz_<name> of fuzz/fuzz_<name>.cpp in the calling folder on <library>,
# which is built for coverage, as are the further libraries whose readers the program reaches.
# Helpers (a stand-in server, say) are linked but not covered, so that they do not steer it.
function(qv_fuzz_target library name)
  if(NOT QV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 fuzz "" "" "LINKS")
  # At the end of the configuration, as the folder of a reached library may come later (a
  # deferred call reads its arguments only then, so each is written out now).
  foreach(covered IN ITEMS ${library} ${fuzz_UNPARSED_ARGUMENTS})
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
      CALL target_compile_options [[${covered}]] PRIVATE -fsanitize=fuzzer-no-link)")
  endforeach()
  add_executable(qv_fuzz_${name} fuzz/fuzz_${name}.cpp)
  target_link_libraries(qv_fuzz_${name} PRIVATE ${library} ${fuzz_UNPARSED_ARGUMENTS} ${fuzz_LINKS})
  target_compile_options(qv_fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(qv_fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# Precompiled headers. Nearly every source includes the same standard, GoogleTest and Qt headers;
# parsing them once per build instead of once per source saves much of a cold build. There are
# a few kinds, so that code without Qt never sees a Qt header: libraries and test programs, each
# with or without Qt Widgets in what they link. Each kind is compiled once, by a small target of its own,
# and reused by every library and test program of that kind. Only GCC: clang refuses a header
# compiled with other definitions, and every test program defines its own data folders.
set(QV_PCH_STANDARD <algorithm> <array> <atomic> <chrono> <cstdint> <cstring> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <stdexcept> <string>
  <string_view> <thread> <vector>)
set(QV_PCH_QT <QAction> <QApplication> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMenu>
  <QMouseEvent> <QPainter> <QPushButton> <QTimer> <QWidget>)
set(QV_PCH_TEST <gmock/gmock.h> <gtest/gtest.h>)

# Sets <out> to TRUE when <target> links a library whose name matches <pattern>, directly or
# through the libraries it links; <key> names the pattern in the results kept for later calls.
function(qv_links target key pattern out)
  get_property(known GLOBAL PROPERTY QV_LINKS_${key}_${target} SET)
  if(known)
    get_property(result GLOBAL PROPERTY QV_LINKS_${key}_${target})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set(result FALSE)
  set_property(GLOBAL PROPERTY QV_LINKS_${key}_${target} FALSE)
  get_target_property(type ${target} TYPE)
  set(links)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link MATCHES "${pattern}")
      set(result TRUE)
      break()
    endif()
    if(TARGET ${link})
      get_target_property(imported ${link} IMPORTED)
      if(NOT imported)
        qv_links(${link} ${key} "${pattern}" linked)
        if(linked)
          set(result TRUE)
          break()
        endif()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY QV_LINKS_${key}_${target} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# qv_precompiled_headers(): called once every folder has joined the build.
function(qv_precompiled_headers)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  set(donor_source ${CMAKE_BINARY_DIR}/qv_pch_donor.cpp)
  file(CONFIGURE OUTPUT ${donor_source} CONTENT "int main() { return 0; }\n")
  add_library(qv_pch_library STATIC ${donor_source})
  target_precompile_headers(qv_pch_library PRIVATE ${QV_PCH_STANDARD})
  add_library(qv_pch_qt_library STATIC ${donor_source})
  target_link_libraries(qv_pch_qt_library PRIVATE Qt6::Widgets)
  target_precompile_headers(qv_pch_qt_library PRIVATE ${QV_PCH_STANDARD} ${QV_PCH_QT})
  add_executable(qv_pch_tests ${donor_source})
  target_link_libraries(qv_pch_tests PRIVATE GTest::gmock)
  target_precompile_headers(qv_pch_tests PRIVATE ${QV_PCH_STANDARD} ${QV_PCH_TEST})
  # Qt makes the code of every program that links it position-independent as a library's.
  add_executable(qv_pch_qt_core_tests ${donor_source})
  target_link_libraries(qv_pch_qt_core_tests PRIVATE Qt6::Core GTest::gmock)
  target_precompile_headers(qv_pch_qt_core_tests PRIVATE ${QV_PCH_STANDARD} ${QV_PCH_TEST})
  add_executable(qv_pch_qt_tests ${donor_source})
  target_link_libraries(qv_pch_qt_tests PRIVATE Qt6::Widgets GTest::gmock)
  target_precompile_headers(qv_pch_qt_tests PRIVATE ${QV_PCH_STANDARD} ${QV_PCH_QT} ${QV_PCH_TEST})
  get_property(users GLOBAL PROPERTY QV_PCH_USERS)
  foreach(user IN LISTS users)
    qv_links(${user} WIDGETS "^Qt6::Widgets$" widgets)
    qv_links(${user} QT "^Qt6::" qt)
    get_target_property(type ${user} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      set(donor qv_pch_library)
      if(widgets)
        set(donor qv_pch_qt_library)
      endif()
    elseif(widgets)
      set(donor qv_pch_qt_tests)
    elseif(qt)
      set(donor qv_pch_qt_core_tests)
    else()
      set(donor qv_pch_tests)
    endif()
    set_target_properties(${user} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${donor})
  endforeach()
endfunction()
