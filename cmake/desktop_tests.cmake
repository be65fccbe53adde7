# Tests of the desktop backends with the real libraries: unit tests that need
# no display, and scripts that run the backends and the runtime under Xvfb
# with audio captured by OpenAL's wave writer.
file(GLOB DESKTOP_UNIT_SOURCES CONFIGURE_DEPENDS tests/desktop/*_test.cpp)
add_executable(vantorel_desktop_tests ${DESKTOP_UNIT_SOURCES})
target_link_libraries(vantorel_desktop_tests PRIVATE vantorel_desktop PkgConfig::SDL2
  GTest::gtest GTest::gtest_main)
gtest_discover_tests(vantorel_desktop_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS desktop)

add_executable(vantorel_desktop_driver tests/desktop/driver.cpp)
target_link_libraries(vantorel_desktop_driver PRIVATE vantorel_desktop)

file(GLOB DESKTOP_SCRIPTS CONFIGURE_DEPENDS tests/desktop/*.sh)
list(FILTER DESKTOP_SCRIPTS EXCLUDE REGEX ".*/common\\.sh$")
foreach(script ${DESKTOP_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME desktop.${name} COMMAND bash ${script})
  set_tests_properties(desktop.${name} PROPERTIES
    TIMEOUT 240
    LABELS desktop
    ENVIRONMENT "VT_DRIVER=$<TARGET_FILE:vantorel_desktop_driver>;VT_DIST=${DIST_DIR}")
endforeach()
