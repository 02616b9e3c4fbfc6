// The screens the root scene shows; the value is also the screen node's tag.
#pragma once

enum SceneType {
    SCENE_TYPE_SPLASH = 0,
    SCENE_TYPE_HOME = 1,
    SCENE_TYPE_CHOOSE = 2,
    SCENE_TYPE_SELECT_TARGET = 3,
    SCENE_TYPE_GAME = 4,
};

inline constexpr int kSceneTypeCount = 5;
