# Warning flags for the project's own targets (not for GoogleTest).
function(shotdater_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(SHOTDATER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
