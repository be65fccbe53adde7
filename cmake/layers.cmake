# The layers and what each may see. Every layer compiles against an include
# root of its own, made in the build tree from links to just the source
# folders it may use, so a wrong include fails to compile instead of
# slipping through review:
#
#   base     text helpers, UTF-8, Status, limits        sees base
#   ports    the port headers, the timer table           sees base, ports
#   core     app gamefile engine ui speech audio         sees base, ports, core
#   backends posix headless desktop win32 web            see base, ports, their own
#            folder; headless, desktop and web also compile the posix files
#   main     the program's start, wiring one backend to Form1
#
# "ports" stands for the headers directly in src/platform, without the
# backend folders beside them.
set(VT_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)
file(GLOB VT_PORT_HEADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.h)

# vt_include_root(TARGET FOLDER...): FOLDER is a folder below src/, or ports.
function(vt_include_root target)
  set(root ${VT_INCLUDE_ROOTS}/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/platform)
  foreach(folder ${ARGN})
    if(folder STREQUAL "ports")
      foreach(header ${VT_PORT_HEADERS})
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${root}/platform/${name} SYMBOLIC)
      endforeach()
    else()
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# vt_sources(VAR FOLDER...): the .cpp files of the folders below src/.
function(vt_sources var)
  set(globs)
  foreach(folder ${ARGN})
    list(APPEND globs ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  endforeach()
  file(GLOB found CONFIGURE_DEPENDS ${globs})
  set(${var} ${found} PARENT_SCOPE)
endfunction()

vt_sources(BASE_SOURCES base)
add_library(vantorel_base STATIC ${BASE_SOURCES})
vt_include_root(vantorel_base base)
vt_strict_warnings(vantorel_base)

vt_sources(PORT_SOURCES platform)
add_library(vantorel_ports STATIC ${PORT_SOURCES})
vt_include_root(vantorel_ports ports)
target_link_libraries(vantorel_ports PUBLIC vantorel_base)
vt_strict_warnings(vantorel_ports)

set(CORE_FOLDERS app gamefile engine ui speech audio)
vt_sources(CORE_SOURCES ${CORE_FOLDERS})
add_library(vantorel_core STATIC ${CORE_SOURCES})
vt_include_root(vantorel_core ${CORE_FOLDERS})
target_link_libraries(vantorel_core PUBLIC vantorel_ports)
vt_strict_warnings(vantorel_core)

if(WIN32)
  # The Windows program's backend, on the Windows API alone. The system
  # libraries are import libraries of DLLs every Windows has.
  vt_sources(WIN32_SOURCES platform/win32)
  add_library(vantorel_win32 STATIC ${WIN32_SOURCES})
  vt_include_root(vantorel_win32 platform/win32)
  target_link_libraries(vantorel_win32
    PUBLIC vantorel_ports
    PRIVATE gdi32 user32 ole32 oleaut32 uuid sapi dsound dxguid winmm strmiids)
  # Unicode API names by default; text crosses as UTF-16 from the ANSI code page.
  target_compile_definitions(vantorel_win32 PRIVATE UNICODE _UNICODE NOMINMAX)

  # The recording backend for the unit tests built for Windows, on the
  # Windows file layer compiled in as files (as the Linux backends compile
  # the posix ones). No MP3 decoder here: MP3 lengths are not measured.
  vt_sources(HEADLESS_SOURCES platform/headless)
  list(FILTER HEADLESS_SOURCES EXCLUDE REGEX "/mp3_length\\.cpp$")
  add_library(vantorel_headless STATIC ${HEADLESS_SOURCES}
    ${CMAKE_SOURCE_DIR}/src/platform/win32/win32_files.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/win32/ansi_text.cpp)
  vt_include_root(vantorel_headless platform/headless platform/win32)
  target_link_libraries(vantorel_headless PUBLIC vantorel_ports)
  target_compile_definitions(vantorel_headless PRIVATE UNICODE _UNICODE NOMINMAX)
  return()
endif()

# Real files on a POSIX file system: compiled into each Linux backend, so no
# backend links another.
vt_sources(POSIX_SOURCES platform/posix)

if(EMSCRIPTEN)
  # The page's backend, on browser APIs, over the in-memory file system.
  vt_sources(WEB_SOURCES platform/web)
  # Objects, not an archive: the page calls (EM_JS) are referenced by nothing
  # the linker could see, and an archive would drop them.
  add_library(vantorel_web OBJECT ${WEB_SOURCES} ${POSIX_SOURCES})
  vt_include_root(vantorel_web platform/web platform/posix)
  target_link_libraries(vantorel_web PUBLIC vantorel_ports)
  return()
endif()

# The recording backend of tests and the scripted player.
vt_sources(HEADLESS_SOURCES platform/headless)
list(FILTER HEADLESS_SOURCES EXCLUDE REGEX "/mp3_length_undecoded\\.cpp$")
add_library(vantorel_headless STATIC ${HEADLESS_SOURCES} ${POSIX_SOURCES})
vt_include_root(vantorel_headless platform/headless platform/posix)
target_link_libraries(vantorel_headless PUBLIC vantorel_ports
  PRIVATE PkgConfig::MPG123)
