# What every program folder holds beside the program: the menu sounds, made
# at build time, and the sample game's files copied from assets/sample.

set(MENU_SOUNDS arrows enter SAPI NVDA WE JAWS)

# Makes DIST/sounds/menu/*.wav by running MAKER (a target or a path, which
# DEPENDS names); OUT names the files.
function(vt_menu_sounds dist maker depends out)
  set(files)
  foreach(s ${MENU_SOUNDS})
    list(APPEND files ${dist}/sounds/menu/${s}.wav)
  endforeach()
  add_custom_command(OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/sounds/menu
    COMMAND ${maker} ${dist}/sounds/menu
    DEPENDS ${depends}
    COMMENT "Making the menu sounds")
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Copies the sample game's files, its own sounds in sounds/ among them, into
# DIST; OUT names the copies.
function(vt_sample_game dist out)
  file(GLOB_RECURSE names LIST_DIRECTORIES false CONFIGURE_DEPENDS
    RELATIVE ${CMAKE_SOURCE_DIR}/assets/sample ${CMAKE_SOURCE_DIR}/assets/sample/*)
  set(copies)
  foreach(name ${names})
    add_custom_command(OUTPUT ${dist}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/sample/${name} ${dist}/${name}
      DEPENDS ${CMAKE_SOURCE_DIR}/assets/sample/${name})
    list(APPEND copies ${dist}/${name})
  endforeach()
  set(${out} ${copies} PARENT_SCOPE)
endfunction()
