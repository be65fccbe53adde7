# Warnings by compiler. VANTOREL_WERROR turns them into errors (CI does).
option(VANTOREL_WERROR "Treat warnings as errors" OFF)

if(MSVC)
  add_compile_options(/W4 /permissive-)
  if(VANTOREL_WERROR)
    add_compile_options(/WX)
  endif()
  set(VT_STRICT_WARNINGS)
else()
  add_compile_options(-Wall -Wextra)
  if(VANTOREL_WERROR)
    add_compile_options(-Werror)
  endif()
  set(VT_STRICT_WARNINGS -Wshadow -Wconversion -Wpedantic)
endif()

# The layers written for every platform keep to the stricter set.
function(vt_strict_warnings target)
  target_compile_options(${target} PRIVATE ${VT_STRICT_WARNINGS})
endfunction()
