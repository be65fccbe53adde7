# A ready program folder in <build>/dist: the author tool, the menu sounds
# and the sample game; with the desktop runtime, also the runtime and its
# byte copy dd.dat (runtime.cmake).
set(DIST_DIR ${CMAKE_BINARY_DIR}/dist)

add_executable(make_sounds assets/make_sounds.cpp)

include(cmake/program_folder.cmake)
vt_menu_sounds(${DIST_DIR} make_sounds make_sounds MENU_SOUND_FILES)
add_custom_target(menu_sounds ALL DEPENDS ${MENU_SOUND_FILES})
vt_sample_game(${DIST_DIR} SAMPLE_OUT)

add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vantorel-author> ${DIST_DIR}/vantorel-author
  DEPENDS vantorel-author menu_sounds ${SAMPLE_OUT}
  COMMENT "Assembling ${DIST_DIR}")
