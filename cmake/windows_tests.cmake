# Tests of the Windows build: the program folder's checks on the build
# machine, and under wine (where installed) the unit tests built for Windows
# and the real vantorel.exe on a private X server. Wine starts once for all
# of them: the session fixture starts Xvfb, the prefix and a keeper window,
# the last test ends them.
enable_testing()

add_test(NAME windows.imports_only_system_dlls
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win32/imports.sh ${DIST_DIR}/vantorel.exe)
add_test(NAME windows.runtime_holds_no_marker
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win32/marker.sh ${DIST_DIR})
include(cmake/layer_probes.cmake)

set(VT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "googletest's sources, built for Windows")
if(NOT EXISTS ${VT_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  message(STATUS "No googletest sources in ${VT_GOOGLETEST_SOURCE}: no Windows unit tests")
  return()
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VT_GOOGLETEST_SOURCE}/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The core's tests on the headless backend (on the Windows file layer), and
# the win32 backend's. Left out, as they test what only POSIX has:
set(VT_POSIX_ONLY_TESTS
  # the posix file layer itself, symbolic links, modes and signals
  paths_test|file_attacks_test
  # the author tool's commands, built on the posix layer and not for Windows
  author_.*_test|compile_test|game_file_test|guide_examples_test|play_test
  runtime_marker_test|starting_deck_test|transcript_test)
list(JOIN VT_POSIX_ONLY_TESTS "|" VT_POSIX_ONLY_TESTS)
file(GLOB CORE_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
list(FILTER CORE_TEST_SOURCES EXCLUDE REGEX "/(${VT_POSIX_ONLY_TESTS})\\.cpp$")
file(GLOB WIN32_TEST_SOURCES CONFIGURE_DEPENDS tests/win32/*_test.cpp)
add_executable(vantorel_win_tests ${CORE_TEST_SOURCES} ${WIN32_TEST_SOURCES})
target_link_libraries(vantorel_win_tests PRIVATE vantorel_core vantorel_headless vantorel_win32
  gtest gtest_main)
target_include_directories(vantorel_win_tests PRIVATE tests)
target_compile_definitions(vantorel_win_tests PRIVATE UNICODE _UNICODE NOMINMAX
  VT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VT_DIST_DIR="${DIST_DIR}")
# Cases left out of the run under wine, and why:
set(VT_WINE_SKIPPED_CASES
  # they measure MP3 lengths, and the Windows build has no MP3 decoder
  Mp3Length.*:Music.*:MusicOutsideTheFolder.*:Hold.WaitsItsTimeWhileTheMusicTimerTicks
  EngineTags.MusicTagRestartsChannelZeroAtFullVolume:SampleGame.PlaysFromDuskToTheEnd
  # symbolic links, which wine cannot make
  OutsideTheFolder.DotsAreFoldedAndALinkIsFollowed)
list(JOIN VT_WINE_SKIPPED_CASES ":" VT_WINE_SKIPPED_CASES)

# A program that keeps wine's desktop alive between the programs of a test
# run: without a window of its own left, the next one stalls in start-up.
add_executable(wine_keeper WIN32 tests/wine/keeper.cpp)

# The effects and music backends driven on their own, and stand-ins for the
# SAPI voice and the JAWS object that log every call the program makes.
add_executable(win_media_driver tests/win32/media_driver.cpp)
target_link_libraries(win_media_driver PRIVATE vantorel_win32)
target_compile_definitions(win_media_driver PRIVATE UNICODE _UNICODE NOMINMAX)
add_library(speech_doubles SHARED tests/win32/speech_doubles.cpp)
set_target_properties(speech_doubles PROPERTIES PREFIX "")
# Like the programs: nothing but system DLLs to find.
target_link_options(speech_doubles PRIVATE -static)
target_link_libraries(speech_doubles PRIVATE ole32 oleaut32 uuid sapi)

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(STATUS "No wine: the tests under wine are left out")
  return()
endif()

# The Linux author tool, for compiling a Windows game from a Linux folder.
set(VT_HOST_AUTHOR "" CACHE FILEPATH "vantorel-author built for the build machine")
set(WINE_SESSION ${CMAKE_BINARY_DIR}/wine-session)
set(WINE_ENV "VT_WINE_SESSION=${WINE_SESSION};VT_DIST=${DIST_DIR};VT_HOST_AUTHOR=${VT_HOST_AUTHOR}"
  "VT_KEEPER=$<TARGET_FILE:wine_keeper>;VT_UNIT_TESTS=$<TARGET_FILE:vantorel_win_tests>"
  "VT_UNIT_TESTS_SKIPPED=${VT_WINE_SKIPPED_CASES}")
list(APPEND WINE_ENV "VT_MEDIA_DRIVER=$<TARGET_FILE:win_media_driver>"
  "VT_SPEECH_DOUBLES=$<TARGET_FILE:speech_doubles>")
add_test(NAME wine.session_start COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/session.sh start)
add_test(NAME wine.session_stop COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/session.sh stop)
set_tests_properties(wine.session_start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${WINE_ENV}"
  RESOURCE_LOCK wine TIMEOUT 120)
set_tests_properties(wine.session_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${WINE_ENV}"
  RESOURCE_LOCK wine)

file(GLOB WINE_SCRIPTS CONFIGURE_DEPENDS tests/wine/*.sh)
list(FILTER WINE_SCRIPTS EXCLUDE REGEX ".*/(common|session)\\.sh$")
foreach(script ${WINE_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME wine.${name} COMMAND bash ${script})
  # One at a time: they share the display and its keyboard focus.
  set_tests_properties(wine.${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine
    TIMEOUT 180 ENVIRONMENT "${WINE_ENV}")
endforeach()
