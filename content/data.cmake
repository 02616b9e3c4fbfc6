# Sounds, music, mission maps, configuration files and text tables, built from content/sound/
# and content/data/. Each recipe file has one custom command; the builders keep their own
# stamps (a digest of the recipe and the builder) in the output tree, so a rerun over finished
# work, or a second build tree that shares the output, writes nothing.

set(_sound_tools ${CMAKE_SOURCE_DIR}/tools/content/sound)
set(_data_tools ${CMAKE_SOURCE_DIR}/tools/content/data)
set(_sound_scripts
    ${_sound_tools}/build_sounds.py
    ${_sound_tools}/effects.py
    ${_sound_tools}/music.py
    ${_sound_tools}/synth.py
    ${_data_tools}/stamp.py
)

set(_sound_stamps)
foreach(recipe effects voices music)
    set(_recipe ${CMAKE_CURRENT_SOURCE_DIR}/sound/${recipe}.json)
    set(_stamp ${TESSARO_CONTENT_OUT}/.stamps/sound-${recipe}.stamp)
    add_custom_command(
        OUTPUT ${_stamp}
        COMMAND ${TESSARO_CONTENT_PYTHON} ${_sound_tools}/build_sounds.py
                --recipe ${_recipe} --out ${TESSARO_CONTENT_OUT} --stamp ${_stamp}
        DEPENDS ${_recipe} ${_sound_scripts}
        COMMENT "Sound: ${recipe}"
        VERBATIM)
    list(APPEND _sound_stamps ${_stamp})
endforeach()
add_custom_target(content_sound DEPENDS ${_sound_stamps})
add_dependencies(content content_sound)

# Release builds ship the maps and configuration files enciphered, and one of them under its
# digest name only, so that every way the game finds an asset runs in play. A build that
# reuses another build's content (the sanitizer build reuses release) keeps its form.
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR TESSARO_REUSE_CONTENT_FROM)
    set(TESSARO_PACK_DATA ON CACHE INTERNAL "Ship maps and configuration files enciphered")
else()
    set(TESSARO_PACK_DATA OFF CACHE INTERNAL "Ship maps and configuration files enciphered")
endif()

set(_data_sources
    ${CMAKE_CURRENT_SOURCE_DIR}/data/levels.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/data/achievements.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/data/credit.data
    ${CMAKE_CURRENT_SOURCE_DIR}/data/data.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/data/config/config.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/data/config/config_classic.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/data/config/config_chronos.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/data/config/config_quest.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/data/config/config_special.txt
)
# The packing tool is defined in tools/, which joins the build after content/, so the data rule
# is made once every folder has been read, in the root folder, with this folder's values handed
# over as arguments.
function(tessaro_data_rules out python src)
    set(_stamp ${out}/.stamps/data.stamp)
    set(_tools ${src}/tools/content/data)
    set(_command ${python} ${_tools}/build_data.py --src ${src}/content/data --out ${out}
                 --stamp ${_stamp})
    set(_depends ${ARGN} ${_tools}/build_data.py ${_tools}/levels.py ${_tools}/stamp.py)
    if(TESSARO_PACK_DATA AND TARGET tessaro-tool)
        tessaro_program_path(_tool tessaro-tool)
        list(APPEND _command --pack ${_tool} --key ${TESSARO_ASSET_KEY}
                             --digest config/config_quest.txt)
        list(APPEND _depends tessaro-tool)
    elseif(TESSARO_PACK_DATA)
        message(STATUS "tessaro-tool is not part of this build: maps and configuration files ship plain")
    endif()
    add_custom_command(
        OUTPUT ${_stamp}
        COMMAND ${_command}
        DEPENDS ${_depends}
        COMMENT "Data: maps, configuration files and text tables"
        VERBATIM)
    add_custom_target(content_data DEPENDS ${_stamp})
    add_dependencies(content content_data)
endfunction()
list(JOIN _data_sources "]] [[" _data_source_args)
cmake_language(EVAL CODE "
    cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL tessaro_data_rules
        [[${TESSARO_CONTENT_OUT}]] [[${TESSARO_CONTENT_PYTHON}]] [[${CMAKE_SOURCE_DIR}]]
        [[${_data_source_args}]])")
