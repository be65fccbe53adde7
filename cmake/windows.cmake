# The Windows program and its folder in <build>/dist: vantorel.exe, its byte
# copy dd.dat for the compile command, the menu sounds and the sample game.
set(DIST_DIR ${CMAKE_BINARY_DIR}/dist)

add_executable(vantorel WIN32 src/main/win32_main.cpp)
target_link_libraries(vantorel PRIVATE vantorel_core vantorel_win32)

# The menu sounds are made at build time by a program of the build machine.
set(VT_HOST_CXX c++ CACHE STRING "The build machine's C++ compiler, for the build's own tools")
set(MAKE_SOUNDS ${CMAKE_BINARY_DIR}/host/make_sounds)
add_custom_command(OUTPUT ${MAKE_SOUNDS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${VT_HOST_CXX} -std=c++20 -O2 -o ${MAKE_SOUNDS} ${CMAKE_SOURCE_DIR}/assets/make_sounds.cpp
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/make_sounds.cpp
  COMMENT "Building make_sounds for the build machine")
include(cmake/program_folder.cmake)
vt_menu_sounds(${DIST_DIR} ${MAKE_SOUNDS} ${MAKE_SOUNDS} MENU_SOUND_FILES)
vt_sample_game(${DIST_DIR} SAMPLE_OUT)

# Without debug symbols: every compiled game carries this copy and scans it
# at each start.
add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}
  COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${DIST_DIR}/vantorel.exe $<TARGET_FILE:vantorel>
  COMMAND ${CMAKE_COMMAND} -E copy ${DIST_DIR}/vantorel.exe ${DIST_DIR}/dd.dat
  DEPENDS vantorel ${MENU_SOUND_FILES} ${SAMPLE_OUT}
  COMMENT "Assembling ${DIST_DIR}")

include(cmake/windows_tests.cmake)
