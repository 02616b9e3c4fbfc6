# tessaro_program_path(VAR TARGET): the path by which a test or a build step starts one of our
# programs. Natively that is the program itself; in a cross build it is a small script beside it
# that runs it under the emulator, so that a shell line, popen or exec starts it the same way.
function(tessaro_program_path out target)
    if(NOT CMAKE_CROSSCOMPILING OR NOT CMAKE_CROSSCOMPILING_EMULATOR)
        set(${out} $<TARGET_FILE:${target}> PARENT_SCOPE)
        return()
    endif()
    set(wrapper ${CMAKE_BINARY_DIR}/emulated/${target})
    set(${out} ${wrapper} PARENT_SCOPE)
    # One script a program, however many places ask for it.
    get_property(made GLOBAL PROPERTY TESSARO_EMULATED_PROGRAMS)
    if(target IN_LIST made)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY TESSARO_EMULATED_PROGRAMS ${target})
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "' '" emulator)
    file(GENERATE OUTPUT ${wrapper}
        CONTENT "#!/bin/sh\nexec '${emulator}' '$<TARGET_FILE:${target}>' \"$@\"\n"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                         WORLD_READ WORLD_EXECUTE)
endfunction()
