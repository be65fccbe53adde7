# The engine runtime: the core on the desktop backend (SDL2 window, OpenAL
# sound and music, eSpeak NG voice, speech-dispatcher, XTest). Only the
# backend sees these libraries.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)
pkg_check_modules(SPEECHD REQUIRED IMPORTED_TARGET speech-dispatcher)
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst x11)

vt_sources(DESKTOP_SOURCES platform/desktop)
add_library(vantorel_desktop STATIC ${DESKTOP_SOURCES} ${POSIX_SOURCES})
vt_include_root(vantorel_desktop platform/desktop platform/posix)
target_link_libraries(vantorel_desktop
  PUBLIC vantorel_ports
  PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::OPENAL
          PkgConfig::MPG123 PkgConfig::ESPEAK PkgConfig::SPEECHD PkgConfig::XTST)

add_executable(vantorel src/main/desktop_main.cpp)
target_link_libraries(vantorel PRIVATE vantorel_core vantorel_desktop)

# The packaged program folder: the runtime, its byte copy dd.dat for the
# compile command, beside the author tool and the sounds.
add_custom_target(dist_runtime ALL
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vantorel> ${DIST_DIR}/vantorel
  # Without debug symbols: every compiled game carries this copy and scans it
  # at each start.
  COMMAND ${CMAKE_STRIP} --strip-unneeded ${DIST_DIR}/vantorel
  COMMAND ${CMAKE_COMMAND} -E copy ${DIST_DIR}/vantorel ${DIST_DIR}/dd.dat
  DEPENDS vantorel dist
  COMMENT "Adding the runtime to ${DIST_DIR}")

# The desktop benchmark's yardstick for start-up; built only when that
# benchmark asks for it.
add_executable(sdl_window_start EXCLUDE_FROM_ALL bench/sdl_window_start/sdl_window_start.cpp)
target_link_libraries(sdl_window_start PRIVATE PkgConfig::SDL2)
