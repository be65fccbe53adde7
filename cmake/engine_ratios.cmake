# The engine's ratio figures for bench/run (load, trigger scan); run by
# bench/run, never from ctest.
add_executable(vantorel_ratios bench/ratios/engine_ratios.cpp)
target_link_libraries(vantorel_ratios PRIVATE vantorel_core vantorel_headless)
target_include_directories(vantorel_ratios PRIVATE ${CMAKE_SOURCE_DIR}/bench)
