// DemoScene: what the desktop program shows until the game exists: a board of glossy pieces
// that drop in, pop and sparkle when clicked, and swirl while the title is held on (click the
// title or press Space). At rest it draws nothing, so it doubles as the idle-cost check.
//
//     director->runWithScene(tessaro::desktop::DemoScene::create());
#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

namespace tessaro::desktop {

class DemoScene : public engine::Scene {
  public:
    static DemoScene* create();
    bool init() override;
    bool isSwirling() const { return _swirling; }
    // What the back key does (the desktop closes the program).
    void setOnBack(std::function<void()> onBack) { _onBack = std::move(onBack); }

  private:
    void buildBackdrop();
    void buildBoard();
    void buildTitle();
    void listen();
    void pop(engine::Sprite* piece);
    void sparkle(const engine::Vec2& at, const engine::Color3B& color);
    void toggleSwirl();
    engine::Sprite* pieceAt(const engine::Vec2& point) const;

    std::vector<engine::RefPtr<engine::Texture2D>> _pieceTextures;
    engine::RefPtr<engine::Texture2D> _sparkTexture;
    std::vector<engine::Sprite*> _pieces;  // children of the scene
    engine::Label* _title = nullptr;
    engine::ProgressTimer* _ring = nullptr;
    bool _swirling = false;
    std::function<void()> _onBack;
    int _pops = 0;
};

}  // namespace tessaro::desktop
