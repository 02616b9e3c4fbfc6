// ProgressTest: saved progress on a real store file of its own, with the host calls recorded
// where the platform's game service would receive them. The level count is 20 unless a test
// sets another. ProgressFixture is the same for fixtures that also need the engine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "game/board/GameDefine.h"
#include "game/bridge/HostCall.h"
#include "game/bridge/WHelperAndroid.h"
#include "game/progress/DatabaseController.h"
#include "game/protection/AssetCipher.h"
#include "game/protection/CipherStore.h"
#include "tests/support/TempDir.h"

namespace tessaro::testing {

// The host as the bridge sees it: every call kept, answers from a table (none: "").
struct RecordingHost : HostChannel {
    std::string invoke(const HostCall& call) override {
        calls->push_back(call);
        return call.method == "isNetworked" ? *networked : "";
    }
    std::shared_ptr<std::vector<HostCall>> calls;
    std::shared_ptr<std::string> networked;
};

class ProgressFixture {
  protected:
    static constexpr int kLevels = 20;

    void setUpProgress() {
        AssetCipher::setKeyResources("plume.k4r");
        reopenStore();
        GameDefine::getInstance()->setLevelMax(kLevels);
        auto host = std::make_unique<RecordingHost>();
        host->calls = _calls;
        host->networked = _networked;
        WHelperAndroid::getInstance()->setChannel(std::move(host));
    }
    void tearDownProgress() {
        WHelperAndroid::getInstance()->setChannel(nullptr);
        db().setSpecialAddedHook(nullptr);
        engine::UserDefault::setInstance(nullptr);
    }

    // Closes the store and opens the file again, as the next run of the game would.
    void reopenStore() {
        engine::UserDefault::setInstance(nullptr);
        engine::UserDefault::setInstance(std::make_unique<protection::CipherStore>(storePath()));
        db().reload();
    }
    std::string storePath() const { return _dir.path() + "UserDefault.sqlite"; }

    DatabaseController& db() { return *DatabaseController::getInstance(); }
    engine::UserDefault& store() { return *engine::UserDefault::getInstance(); }

    // The host calls of one method, as the log shows them.
    std::vector<std::string> callsTo(const std::string& method) const {
        std::vector<std::string> found;
        for (const HostCall& call : *_calls) {
            if (call.method == method) {
                found.push_back(call.describe());
            }
        }
        return found;
    }
    void setNetworked(bool on) { *_networked = on ? "1" : "0"; }

    TempDir _dir;
    std::shared_ptr<std::vector<HostCall>> _calls = std::make_shared<std::vector<HostCall>>();
    std::shared_ptr<std::string> _networked = std::make_shared<std::string>("1");
};

class ProgressTest : public ::testing::Test, protected ProgressFixture {
  protected:
    void SetUp() override { setUpProgress(); }
    void TearDown() override { tearDownProgress(); }
};

}  // namespace tessaro::testing
