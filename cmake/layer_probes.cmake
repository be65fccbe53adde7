# The layer rules as tests: one-line files compiled as if they belonged to a
# layer (they link its target and so see what its files see). An include the
# layer may use must compile; one across the lines must not.
set(VT_PROBE_DIR ${CMAKE_BINARY_DIR}/layer-probes)

# vt_layer_probe(LAYER_TARGET "INCLUDE" compiles|fails)
function(vt_layer_probe target include expect)
  string(MAKE_C_IDENTIFIER "${include}" shown)
  string(REGEX REPLACE "^_+|_+$" "" shown "${shown}")
  set(name ${target}_${shown})
  set(source ${VT_PROBE_DIR}/${name}.cpp)
  file(WRITE ${source} "#include ${include}\n")
  add_library(probe_${name} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(probe_${name} PRIVATE ${target})
  set(test layers.${target}.${shown}_${expect})
  add_test(NAME ${test}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target probe_${name})
  # One probe at a time: they all build in the one build tree.
  set_tests_properties(${test} PROPERTIES RESOURCE_LOCK build_tree)
  if(expect STREQUAL "fails")
    # Failing for the right reason: the header is out of sight (GCC, Clang, MSVC).
    set_tests_properties(${test} PROPERTIES
      PASS_REGULAR_EXPRESSION "No such file or directory|file not found|Cannot open include file")
  endif()
endfunction()

vt_layer_probe(vantorel_base "\"base/text.h\"" compiles)
vt_layer_probe(vantorel_base "\"platform/window.h\"" fails)
vt_layer_probe(vantorel_ports "\"platform/window.h\"" compiles)
vt_layer_probe(vantorel_ports "\"app/form1.h\"" fails)
vt_layer_probe(vantorel_core "\"engine/tags.h\"" compiles)
vt_layer_probe(vantorel_core "\"platform/headless/headless.h\"" fails)
vt_layer_probe(vantorel_core "\"platform/posix/paths.h\"" fails)
if(WIN32)
  vt_layer_probe(vantorel_core "\"platform/win32/win32_window.h\"" fails)
  vt_layer_probe(vantorel_win32 "\"platform/sound.h\"" compiles)
  vt_layer_probe(vantorel_win32 "\"app/form1.h\"" fails)
  vt_layer_probe(vantorel_win32 "\"platform/posix/paths.h\"" fails)
  vt_layer_probe(vantorel_headless "\"platform/win32/win32_files.h\"" compiles)
  vt_layer_probe(vantorel_headless "\"app/form1.h\"" fails)
  vt_layer_probe(vantorel_headless "\"platform/posix/paths.h\"" fails)
else()
  vt_layer_probe(vantorel_headless "\"platform/posix/files_posix.h\"" compiles)
  vt_layer_probe(vantorel_headless "\"app/form1.h\"" fails)
  vt_layer_probe(vantorel_headless "\"platform/win32/win32_window.h\"" fails)
  # The web backend builds only with emscripten; here it is out of sight.
  vt_layer_probe(vantorel_core "\"platform/web/web_platform.h\"" fails)
  vt_layer_probe(vantorel_headless "\"platform/web/web_window.h\"" fails)
endif()
if(VANTOREL_DESKTOP)
  vt_layer_probe(vantorel_core "\"platform/desktop/desktop_platform.h\"" fails)
  vt_layer_probe(vantorel_core "<SDL.h>" fails)
  vt_layer_probe(vantorel_headless "\"platform/desktop/sdl_window.h\"" fails)
  vt_layer_probe(vantorel_desktop "\"platform/sound.h\"" compiles)
  vt_layer_probe(vantorel_desktop "\"app/form1.h\"" fails)
  vt_layer_probe(vantorel_desktop "\"platform/headless/headless.h\"" fails)
  vt_layer_probe(vantorel_desktop "\"platform/web/web_window.h\"" fails)
endif()

add_test(NAME layers.portable_layers_use_only_the_standard_library
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layers/standard_headers_only.sh ${CMAKE_SOURCE_DIR})
