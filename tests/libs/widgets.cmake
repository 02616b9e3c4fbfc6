# The widgets' tests: the pool's rules, the audio facade on the real mixer, touch on sprites and
# buttons, and the effect widgets.
tessaro_test(test_widgets
    SOURCES
        pool_test.cpp
        audio_control_test.cpp
        button_test.cpp
        widgets_test.cpp
        picture_release_test.cpp
    LIBS game_libs tessaro_test_support)
# The audio tests' sound helpers name their data folder.
target_compile_definitions(test_widgets PRIVATE
    TESSARO_AUDIO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/audio/data/")
