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
set(MENU_SOUNDS arrows enter SAPI NVDA WE JAWS)
set(MENU_SOUND_FILES)
foreach(s ${MENU_SOUNDS})
  list(APPEND MENU_SOUND_FILES ${DIST_DIR}/sounds/menu/${s}.wav)
endforeach()
add_custom_command(OUTPUT ${MENU_SOUND_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}/sounds/menu
  COMMAND ${MAKE_SOUNDS} ${DIST_DIR}/sounds/menu
  DEPENDS ${MAKE_SOUNDS}
  COMMENT "Making the menu sounds")

file(GLOB_RECURSE SAMPLE_FILES LIST_DIRECTORIES false CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/assets/sample ${CMAKE_SOURCE_DIR}/assets/sample/*)
set(SAMPLE_OUT)
foreach(name ${SAMPLE_FILES})
  add_custom_command(OUTPUT ${DIST_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/sample/${name} ${DIST_DIR}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/sample/${name})
  list(APPEND SAMPLE_OUT ${DIST_DIR}/${name})
endforeach()

# Without debug symbols: every compiled game carries this copy and scans it
# at each start.
add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}
  COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${DIST_DIR}/vantorel.exe $<TARGET_FILE:vantorel>
  COMMAND ${CMAKE_COMMAND} -E copy ${DIST_DIR}/vantorel.exe ${DIST_DIR}/dd.dat
  DEPENDS vantorel ${MENU_SOUND_FILES} ${SAMPLE_OUT}
  COMMENT "Assembling ${DIST_DIR}")

include(cmake/windows_tests.cmake)
