# The randomtest benchmark: turns a second on bench/story300. Run it by hand
# (build/randomtest_bench), never from ctest.
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  message(STATUS "Google Benchmark not found: randomtest_bench is not built")
  return()
endif()
add_executable(randomtest_bench bench/randomtest_bench/randomtest_bench.cpp)
target_link_libraries(randomtest_bench PRIVATE vantorel_author_lib benchmark::benchmark
  benchmark::benchmark_main)
target_compile_definitions(randomtest_bench PRIVATE VT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
