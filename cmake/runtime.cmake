# The engine runtime: the core on the desktop backends (SDL2 window, OpenAL
# sound and music, eSpeak NG voice, speech-dispatcher, XTest). Only the
# backends see these libraries; the core stays free of them.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)
pkg_check_modules(SPEECHD REQUIRED IMPORTED_TARGET speech-dispatcher)
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst x11)

file(GLOB DESKTOP_SOURCES CONFIGURE_DEPENDS src/platform/desktop/*.cpp)
add_library(vantorel_desktop STATIC ${DESKTOP_SOURCES})
target_link_libraries(vantorel_desktop
  PUBLIC vantorel_posix
  PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::OPENAL PkgConfig::SNDFILE
          PkgConfig::MPG123 PkgConfig::ESPEAK PkgConfig::SPEECHD PkgConfig::XTST)

add_executable(vantorel src/app/desktop_main.cpp)
target_link_libraries(vantorel PRIVATE vantorel_desktop)
