# Pictures, fonts, skeletons and particle files, generated from the recipes in content/art/.
# One custom command per recipe: it reruns only when its recipe, the builder scripts or the
# font change, and the builder's own stamp (a digest of those inputs, kept in the output tree)
# makes a rerun over finished work write nothing.

set(TESSARO_ART_FONT /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf CACHE FILEPATH
    "Rounded display face shipped as the game's font and used for every drawn word")
if(NOT EXISTS ${TESSARO_ART_FONT})
    message(FATAL_ERROR "The game's font ${TESSARO_ART_FONT} is missing: run scripts/setup")
endif()

set(_art_tools ${CMAKE_SOURCE_DIR}/tools/content/art)
set(_art_scripts
    ${_art_tools}/bmfont.py
    ${_art_tools}/board.py
    ${_art_tools}/build_art.py
    ${_art_tools}/canvas.py
    ${_art_tools}/effects.py
    ${_art_tools}/glyphs.py
    ${_art_tools}/icons.py
    ${_art_tools}/particles.py
    ${_art_tools}/pieces.py
    ${_art_tools}/shapes.py
    ${_art_tools}/skeletons.py
    ${_art_tools}/text_art.py
    ${_art_tools}/ui.py
)
set(_art_recipes pieces board effects ui text fonts skeletons)
set(_art_stamp_dir ${TESSARO_CONTENT_OUT}/.stamps)

set(_art_stamps)
foreach(recipe IN LISTS _art_recipes)
    set(_recipe ${CMAKE_CURRENT_SOURCE_DIR}/art/${recipe}.json)
    set(_stamp ${_art_stamp_dir}/art-${recipe}.stamp)
    add_custom_command(
        OUTPUT ${_stamp}
        COMMAND ${TESSARO_CONTENT_PYTHON} ${_art_tools}/build_art.py
                --recipe ${_recipe} --out ${TESSARO_CONTENT_OUT} --stamp ${_stamp}
                --font ${TESSARO_ART_FONT}
        DEPENDS ${_recipe} ${_art_scripts} ${TESSARO_ART_FONT}
        COMMENT "Art: ${recipe}"
        VERBATIM)
    list(APPEND _art_stamps ${_stamp})
endforeach()

set(_art_contact_stamp ${_art_stamp_dir}/art-contact-sheet.stamp)
add_custom_command(
    OUTPUT ${_art_contact_stamp}
    COMMAND ${TESSARO_CONTENT_PYTHON} ${_art_tools}/contact_sheet.py
            --out ${TESSARO_CONTENT_OUT} --stamp ${_art_contact_stamp}
            --font ${TESSARO_ART_FONT} ${_art_stamps}
    DEPENDS ${_art_stamps} ${_art_tools}/contact_sheet.py ${_art_tools}/glyphs.py
    COMMENT "Art: contact sheet"
    VERBATIM)

add_custom_target(content_art DEPENDS ${_art_stamps} ${_art_contact_stamp})
add_dependencies(content content_art)
