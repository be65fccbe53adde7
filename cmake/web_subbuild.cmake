# The web pages beside the desktop program: builds of their own with
# emscripten, when emscripten is installed: <build>/web-runtime makes the
# page every browser plays, <build>/web-runtime-jspi the smaller one for
# browsers with JSPI. The sanitizer and fuzzer builds test the host program
# only.
if(VANTOREL_SANITIZE OR VANTOREL_FUZZ)
  return()
endif()
find_program(VT_EMCMAKE emcmake)
if(NOT VT_EMCMAKE)
  message(STATUS "Web page: emscripten not found, ${DIST_DIR}/web/vantorel-web.html is not built (scripts/install-deps web)")
  return()
endif()

# Debian's emcc finds its JavaScript modules there when node is not Debian's.
set(VT_EMSCRIPTEN_ENV NODE_PATH=/usr/share/nodejs)
include(ExternalProject)
function(vt_web_runtime target folder jspi)
  ExternalProject_Add(${target}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/${folder}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env ${VT_EMSCRIPTEN_ENV}
      ${VT_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
      -DCMAKE_BUILD_TYPE=MinSizeRel -DVT_WEB_DIST=${DIST_DIR}/web -DVT_WEB_JSPI=${jspi}
    BUILD_COMMAND ${CMAKE_COMMAND} -E env ${VT_EMSCRIPTEN_ENV} $(MAKE) -C <BINARY_DIR>
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD OFF)
endfunction()
vt_web_runtime(web_runtime web-runtime OFF)
vt_web_runtime(web_runtime_jspi web-runtime-jspi ON)
