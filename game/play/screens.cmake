# The screens that lead into a game: the mode choice and the level select.
target_sources(game_play PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ChooseScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SelectTargetScene.cpp
)
