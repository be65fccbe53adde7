find_package(GTest REQUIRED)
include(GoogleTest)

# Unit tests: the core, the headless backend and the author tool. They need
# the menu sounds, not the packaged desktop program.
file(GLOB TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
add_executable(vantorel_tests ${TEST_SOURCES})
target_link_libraries(vantorel_tests PRIVATE vantorel_author_lib GTest::gtest GTest::gtest_main)
target_include_directories(vantorel_tests PRIVATE tests)
target_compile_definitions(vantorel_tests PRIVATE
  VT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VT_DIST_DIR="${DIST_DIR}"
  VT_AUTHOR_TOOL="$<TARGET_FILE:vantorel-author>")
add_dependencies(vantorel_tests menu_sounds vantorel-author)
gtest_discover_tests(vantorel_tests DISCOVERY_TIMEOUT 60)

include(cmake/layer_probes.cmake)
