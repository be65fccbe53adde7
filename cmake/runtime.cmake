# The engine runtime. Until the desktop backends land it runs headless.
add_executable(vantorel src/app/runtime_main.cpp)
target_link_libraries(vantorel PRIVATE vantorel_author_lib)
