# One libFuzzer executable per tests/fuzz/fuzz_*.cpp, named after the file.
# Configure with clang, -DVANTOREL_FUZZ=ON and -DVANTOREL_SANITIZE=address,undefined
# (scripts/test fuzz does).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VANTOREL_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
endif()

file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS tests/fuzz/fuzz_*.cpp)
set(FUZZ_TARGETS)
foreach(source ${FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE vantorel_author_lib)
  target_include_directories(${name} PRIVATE tests/fuzz)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  list(APPEND FUZZ_TARGETS ${name})
endforeach()
add_custom_target(fuzz_targets DEPENDS ${FUZZ_TARGETS})
