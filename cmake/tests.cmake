find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
add_executable(vantorel_tests ${TEST_SOURCES})
target_link_libraries(vantorel_tests PRIVATE vantorel_author_lib GTest::gtest GTest::gtest_main)
target_compile_definitions(vantorel_tests PRIVATE
  VT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VT_DIST_DIR="${DIST_DIR}")
add_dependencies(vantorel_tests dist)
gtest_discover_tests(vantorel_tests DISCOVERY_TIMEOUT 60)
