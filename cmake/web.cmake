# The web runtime: one self-contained page (the wasm inlined) that plays the
# game put in its JSON element. The core's blocking waits suspend in the
# window's wait: through ASYNCIFY, which every browser plays and which needs
# exceptions as JavaScript ones; or, with VT_WEB_JSPI, through the browser's
# own suspension of WebAssembly (JSPI), which leaves the code as it is and
# takes WebAssembly's exceptions.
set(VT_WEB_DIST ${CMAKE_BINARY_DIR}/dist/web CACHE PATH "Where the template page goes")
option(VT_WEB_JSPI "The smaller page for browsers with JSPI" OFF)
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
if(VT_WEB_JSPI)
  set(WEB_EXCEPTIONS -fwasm-exceptions)
  set(WEB_PAGE vantorel-web-jspi)
  # jspi.js finds the suspending import and main by their names: exports
  # declared at run time keep the wasm's names unminified (2.5 KB more).
  set(WEB_SUSPENSION "SHELL:--pre-js ${WEB_DIR}/jspi.js" -sDECLARE_ASM_MODULE_EXPORTS=0)
else()
  set(WEB_EXCEPTIONS -fexceptions)
  set(WEB_PAGE vantorel-web)
  set(WEB_SUSPENSION
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    # Only the core's calls reach the wait: the standard library needs no
    # unwinding code, but for std::function, through which a menu step runs.
    "-sASYNCIFY_REMOVE=[\"std::*\"]" "-sASYNCIFY_ADD=[\"std::__2::__function::*\"]")
endif()
add_compile_options(${WEB_EXCEPTIONS})
# As GCC means -Wconversion: clang's adds the sign changes of every index.
list(APPEND VT_STRICT_WARNINGS -Wno-sign-conversion)
include(cmake/layers.cmake)

add_executable(vantorel-web src/main/web_main.cpp)
target_link_libraries(vantorel-web PRIVATE vantorel_core vantorel_web)
set_target_properties(vantorel-web PROPERTIES
  OUTPUT_NAME ${WEB_PAGE}
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${VT_WEB_DIST}
  LINK_DEPENDS "${WEB_DIR}/page.js;${WEB_DIR}/jspi.js;${WEB_DIR}/shell.html")
target_link_options(vantorel-web PRIVATE
  ${WEB_EXCEPTIONS} -Os
  # MINIFY_HTML off: Debian's emcc fails calling its minifier, and the page
  # stays as the shell has it, for the export to fill in.
  -sSINGLE_FILE=1 -sMINIFY_HTML=0 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  "SHELL:--pre-js ${WEB_DIR}/page.js" ${WEB_SUSPENSION} --shell-file ${WEB_DIR}/shell.html)
