// ServicesTest: the engine with the built content, a store and a writable directory of the
// test's own, the host calls recorded, and an HTTP server on 127.0.0.1 with short timeouts for
// every transfer, so no test waits long on the wall clock.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/services/DownloadImageController.h"
#include "game/bridge/services/RequestController.h"
#include "game/protection/AssetCipher.h"
#include "game/protection/CipherStore.h"
#include "game/shell/startup/AssetSearchPaths.h"
#include "tests/bridge/RecordingHost.h"
#include "tests/network/TestHttpServer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace tessaro::testing {

class ServicesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetCipher::setKeyResources("plume.k4r");
        auto* files = engine::FileUtils::getInstance();
        _searchPaths = files->getSearchPaths();
        _writable = files->getWritablePath();
        files->setSearchPaths(assetSearchPaths());
        files->setWritablePath(_dir.path());
        engine::UserDefault::setInstance(
            std::make_unique<protection::CipherStore>(_dir.path() + "UserDefault.sqlite"));
        engine::network::DownloaderHints quick;
        quick.timeoutInSeconds = 2;
        quick.lowSpeedTimeSeconds = 1;
        quick.maxBodyBytes = RequestController::kMaxAnswerBytes;
        RequestController::getInstance()->setDownloaderHints(quick);
        quick.maxBodyBytes = DownloadImageController::kMaxPictureBytes;
        DownloadImageController::getInstance()->setDownloaderHints(quick);
    }
    void TearDown() override {
        // Whatever a test left in flight ends before the store and the directory go.
        settle([] { return idle(); });
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths(_searchPaths);
        files->setWritablePath(_writable);
        engine::UserDefault::setInstance(nullptr);
        EngineTest::TearDown();
    }

    static bool idle() {
        return !RequestController::getInstance()->isBusy() &&
               !DownloadImageController::getInstance()->isBusy();
    }
    // Runs frames until `done` holds, for at most the transfers' own timeout and a little.
    bool settle(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frames(1);
        }
        frames(1);
        return true;
    }

    // A picture file of the test's making, in the format the name says (.png or .jpg).
    std::string picture(const std::string& name, int width, int height) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
        const std::string path = _dir.path() + name;
        if (name.ends_with(".jpg")) {
            IMG_SaveJPG(surface, path.c_str(), 80);
        } else {
            IMG_SavePNG(surface, path.c_str());
        }
        SDL_FreeSurface(surface);
        return path;
    }

    TempDir _dir;
    RecordingHost host;
    TestHttpServer server;
    std::vector<std::string> _searchPaths;
    std::string _writable;
};

}  // namespace tessaro::testing
