// The promoted game's picture: downloaded once per URL into the writable directory, shown on
// every sprite that asks, and never shown when the file is not a picture we accept.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/services/DownloadImageController.h"
#include "game/bridge/services/PictureCheck.h"
#include "game/libs/WSprite.h"
#include "game/progress/SavedKeys.h"
#include "tests/bridge/ServicesTest.h"

namespace tessaro::testing {
namespace {

// Tests compare a sprite's current image name with this to tell whether the downloaded picture has
// replaced it.
constexpr const char* kPlaceholder = "dialog/img_newsgame_demo.png";

class PromotionPictureTest : public ServicesTest {
  protected:
    static DownloadImageController& pictures() { return *DownloadImageController::getInstance(); }
    // A sprite on the stage showing the placeholder, as the promotion dialog's picture.
    WSprite* sprite() {
        WSprite* s = WSprite::create(kPlaceholder);
        scene()->addChild(s);
        return s;
    }
    // Serves a picture under a path unique to the test program (URLs stay recorded all run).
    std::string serve(const std::string& name, const std::string& bytes, bool held = false) {
        // A held answer stays back until server.release(), which lets a test look at the sprites
        // in the middle of a download.
        server.route("/" + name, TestHttpServer::okAnswer(bytes, "image/png"), held);
        return server.url("/" + name);
    }
    // Counts requests for exactly this path, to tell a fresh download from a picture reused from
    // disk.
    int downloadsOf(const std::string& name) {
        const auto asked = server.requests();
        return static_cast<int>(std::count(asked.begin(), asked.end(), "/" + name));
    }
};

TEST_F(PromotionPictureTest, TwoSpritesOnePictureOneDownload) {
    const std::string url =
        serve("shared.png", TempDir::read(picture("made.png", 64, 48)), /*held=*/true);
    WSprite* first = sprite();
    WSprite* second = sprite();
    // Both sprites ask for the same URL while its answer is held, so the second has to join the
    // running download instead of starting its own.
    pictures().downloadImage(first, 2, url);
    pictures().downloadImage(second, 2, url);
    const std::size_t waiting = pictures().getWaitingCount();
    pictures().downloadImage(first, 2, url);  // waiting already: nothing
    EXPECT_EQ(pictures().getWaitingCount(), waiting);
    auto* loading = first->getChildByTag(DownloadImageController::kLoadingTag);
    ASSERT_NE(loading, nullptr);
    // The sprite itself is hidden while it waits, and its loading child runs an animation in its
    // place.
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_GT(loading->getNumberOfRunningActions(), 0u);

    server.release();
    ASSERT_TRUE(settle([] { return idle(); }));
    // The download ends in real time but the fades run in game time, so the clock has to be moved
    // on before opacities are checked.
    advance(0.3f);
    std::string path;
    ASSERT_TRUE(pictures().isDownloaded(url, path));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // path begins with the writable directory.
    EXPECT_EQ(path.rfind(engine::FileUtils::getInstance()->getWritablePath(), 0), 0u);
    for (WSprite* s : {first, second}) {
        EXPECT_EQ(s->getimageNameNow(), path);
        EXPECT_EQ(s->getContentSize().width, 64);
        EXPECT_EQ(s->getOpacity(), 255);
    }
    // The loading child is faded out but stays attached, which is why the pointer taken earlier
    // can still be used.
    EXPECT_EQ(loading->getOpacity(), 0);

    WSprite* late = sprite();
    pictures().downloadImage(late, 2, url);
    advance(0.3f);
    EXPECT_EQ(late->getimageNameNow(), path) << "shown at once from the recorded file";
    EXPECT_EQ(downloadsOf("shared.png"), 1);
}

TEST_F(PromotionPictureTest, WhatIsNotAPictureWeAcceptKeepsThePlaceholder) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // All three are served as image/png under a .png name, so only their bytes can give them away.
    // The second is a real PNG, but at 2049 pixels it is one wider than the limit.
    const std::vector<Case> cases = {
        {"text.png", "this is not a picture at all"},
        {"huge.png", TempDir::read(picture("huge-made.png", 2049, 8))},
        {"gif.png", "GIF89a\x01\x00\x01\x00\x00\x00\x00;"},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so that a refusal logged for one file cannot satisfy the
        // check of the next.
        engine::LogCapture log;
        WSprite* s = sprite();
        pictures().downloadImage(s, 2, serve(c.name, c.bytes));
        ASSERT_TRUE(settle([] { return idle(); })) << c.name;
        advance(0.3f);
        EXPECT_EQ(s->getimageNameNow(), kPlaceholder) << c.name;
        EXPECT_EQ(s->getOpacity(), 255) << c.name;
        EXPECT_TRUE(log.contains("picture refused")) << c.name;
    }
}

TEST_F(PromotionPictureTest, AFailedDownloadLeavesNoFileAndThePlaceholderFadesIn) {
    WSprite* s = sprite();
    // No route is set for this path, so the download itself fails and no file gets as far as the
    // picture check.
    pictures().downloadImage(s, 2, server.url("/missing"));
    ASSERT_TRUE(settle([] { return idle(); }));
    advance(0.3f);
    EXPECT_EQ(s->getimageNameNow(), kPlaceholder);
    EXPECT_EQ(s->getOpacity(), 255);
    for (const auto& entry : std::filesystem::directory_iterator(_dir.path())) {
        // Looks for the name anywhere in the entry, so a half-written .tmp file would be caught as
        // well as a finished one.
        EXPECT_EQ(entry.path().filename().string().find("img_download_"), std::string::npos)
            << entry.path();
    }
}

TEST_F(PromotionPictureTest, NothingIsAskedOfflineOrWithoutAUrl) {
    host.answers["isNetworked"] = "0";
    // The controller is shared by the whole run, so the count is compared with its value before
    // the calls and not with zero.
    const std::size_t waiting = pictures().getWaitingCount();
    WSprite* s = sprite();
    // The route exists and would answer, so the empty request list at the end shows that nothing
    // was asked, not that something failed.
    pictures().downloadImage(s, 2, serve("offline.png", "x"));
    host.answers["isNetworked"] = "1";
    pictures().downloadImage(s, 2, "");
    pictures().downloadImage(nullptr, 2, serve("none.png", "x"));
    EXPECT_FALSE(pictures().isBusy());
    EXPECT_EQ(pictures().getWaitingCount(), waiting);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(PromotionPictureTest, StartUpDeletesTheLastRunsPictures) {
    auto* store = engine::UserDefault::getInstance();
    const std::string key = SavedKeys::key(SavedKeys::kImageDownloadCounter);
    // The stored count says how far to look: with 2, the files numbered 1 and 2 go, including an
    // unfinished .tmp, and number 3 stays.
    store->setIntegerForKey(key, 2);
    const std::string dir = _dir.path();
    for (const char* name :
         {"img_download_1.png", "img_download_2.png.tmp", "img_download_3.png", "keep.png"}) {
        _dir.put(name, "x");
    }
    DownloadImageController::removeLastRunPictures();
    EXPECT_FALSE(std::filesystem::exists(dir + "img_download_1.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "img_download_2.png.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir + "img_download_3.png")) << "past the stored count";
    EXPECT_TRUE(std::filesystem::exists(dir + "keep.png"));
    // The counter starts again from 0. The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(store->getIntegerForKey(key, -1), 0);
}

TEST_F(PromotionPictureTest, OnlyPngAndJpegHeadersOfAcceptedSizesPass) {
    struct Case {
        std::string path;
        bool showable;
    };
    const std::string dir = _dir.path();
    // The limit of 2048 holds for width and height separately, and 2048 itself passes. The short
    // PNG stops inside its signature and the cut JPEG ends before any size is given, so neither
    // can be measured. An empty or absent file also just counts as not showable.
    for (const Case& c : std::vector<Case>{
             {picture("ok.png", 2048, 3), true},
             {picture("ok.jpg", 40, 2048), true},
             {picture("wide.jpg", 2049, 2), false},
             {picture("tall.png", 2, 2049), false},
             {_dir.put("short.png", "\x89PNG\r\n"), false},
             {_dir.put("cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)), false},
             {_dir.put("empty.png", ""), false},
             {dir + "absent.png", false},
         }) {
        EXPECT_EQ(PictureCheck::inspect(c.path).showable(), c.showable) << c.path;
    }
}

}  // namespace
}  // namespace tessaro::testing
