// WidgetTest: the engine fixture plus a directory of small pictures made by the test and put on
// the search path, and a way to start a kind's pool list empty.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "game/libs/WPoolManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace tessaro::testing {

class WidgetTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        _searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(_pictures.path(), true);
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(_searchPaths);
        EngineTest::TearDown();
    }

    static WPoolManager& pool() { return *WPoolManager::getInstance(); }

    // A PNG of one colour; names are unique per test program because the frame cache lives for
    // the whole run.
    std::string picture(const std::string& name, int width, int height,
                        SDL_Color color = {255, 255, 255, 255}) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_FillRect(surface, nullptr,
                     SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
        std::string path = _pictures.path() + name;
        IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
        engine::FileUtils::getInstance()->purgeCachedEntries();
        return name;
    }
    const std::string& pictureDir() const { return _pictures.path(); }

    // Takes every waiting object of a kind, so that the test sees only its own.
    void drain(const std::string& kind) {
        while (pool().getWaitingCount(kind) > 0) {
            _drained.emplace_back(pool().getObject(kind));
        }
    }

    void touchAt(engine::EventTouch::Code code, const engine::Vec2& designPoint, int id = 0) {
        director().getEventDispatcher()->dispatchTouchAtDesignPoint(code, id, designPoint);
    }
    void downAt(const engine::Vec2& p) { touchAt(engine::EventTouch::Code::Began, p); }
    void moveTo(const engine::Vec2& p) { touchAt(engine::EventTouch::Code::Moved, p); }
    void upAt(const engine::Vec2& p) { touchAt(engine::EventTouch::Code::Ended, p); }

  private:
    TempDir _pictures;
    std::vector<std::string> _searchPaths;
    std::vector<engine::RefPtr<engine::Node>> _drained;
};

}  // namespace tessaro::testing
