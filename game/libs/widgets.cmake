# The widgets of the library: the node pool, the audio facade, touchable sprites and buttons,
# and the effect widgets.
target_sources(game_libs PRIVATE
    WPoolManager.cpp
    WPoolObject.cpp
    WTouchListeners.cpp
    WSprite.cpp
    WButtonSprite.cpp
    WLabel.cpp
    WProgressTimer.cpp
    WScene.cpp
    WAudioControl.cpp
    WNameFormat.cpp
    WNumberSprite.cpp
    WLoadding.cpp
    WScale9Sprite.cpp
    WNodeCutted.cpp
    WParallax.cpp
    RippleSprite.cpp
    BlurSprite.cpp
)
target_link_libraries(game_libs PUBLIC engine_render engine_audio)
