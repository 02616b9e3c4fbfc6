# One place decides how strict the compiler is with our own code. System headers stay quiet
# because they come in through -isystem (imported targets and pkg-config include dirs).
function(tessaro_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
endfunction()
