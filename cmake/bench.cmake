# Benchmarks of bench/*.cpp, one executable; run it by hand, never from ctest.
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  message(STATUS "Google Benchmark not found: vantorel_bench is not built")
  return()
endif()
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
add_executable(vantorel_bench ${BENCH_SOURCES})
target_link_libraries(vantorel_bench PRIVATE vantorel_core vantorel_headless benchmark::benchmark
  benchmark::benchmark_main)
