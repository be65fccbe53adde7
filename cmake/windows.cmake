# The Windows program and its folder in <build>/dist: vantorel.exe, its byte
# copy dd.dat for the compile command, the menu sounds and the sample game.
set(DIST_DIR ${CMAKE_BINARY_DIR}/dist)

add_executable(vantorel WIN32 src/main/win32_main.cpp)
target_link_libraries(vantorel PRIVATE vantorel_core vantorel_win32)
