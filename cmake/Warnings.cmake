# One place decides how strict the compiler is with our own code. System headers stay quiet
# because they come in through -isystem (imported targets and pkg-config include dirs).
function(tessaro_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Woverloaded-virtual -Werror
        # GCC 12 reports impossible overlaps inside std::string at -O3 (a known false alarm).
        $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
    if(TESSARO_SANITIZED)
        # Sanitizer instrumentation confuses GCC's flow analysis into "may be used
        # uninitialized" on std::variant and friends; the plain builds keep the warning.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
    endif()
endfunction()
