# A ready program folder in <build>/dist: the author tool, the menu sounds
# and the sample game; with the desktop runtime, also the runtime and its
# byte copy dd.dat (runtime.cmake).
set(DIST_DIR ${CMAKE_BINARY_DIR}/dist)

add_executable(make_sounds assets/make_sounds.cpp)

set(MENU_SOUNDS arrows enter SAPI NVDA WE JAWS)
set(MENU_SOUND_FILES)
foreach(s ${MENU_SOUNDS})
  list(APPEND MENU_SOUND_FILES ${DIST_DIR}/sounds/menu/${s}.wav)
endforeach()
add_custom_command(
  OUTPUT ${MENU_SOUND_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}/sounds/menu
  COMMAND make_sounds ${DIST_DIR}/sounds/menu
  DEPENDS make_sounds
  COMMENT "Making the menu sounds")
add_custom_target(menu_sounds ALL DEPENDS ${MENU_SOUND_FILES})

# The sample game's files, and its own sounds in sounds/ (apart from the
# menu sounds).
file(GLOB_RECURSE SAMPLE_FILES LIST_DIRECTORIES false CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/assets/sample ${CMAKE_SOURCE_DIR}/assets/sample/*)
set(SAMPLE_OUT)
foreach(name ${SAMPLE_FILES})
  add_custom_command(OUTPUT ${DIST_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/sample/${name} ${DIST_DIR}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/sample/${name})
  list(APPEND SAMPLE_OUT ${DIST_DIR}/${name})
endforeach()

add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vantorel-author> ${DIST_DIR}/vantorel-author
  DEPENDS vantorel-author menu_sounds ${SAMPLE_OUT}
  COMMENT "Assembling ${DIST_DIR}")
