/*
 * Checks how pictures are found, cached, strung into animations and remembered in the preload
 * list. Each test installs its own file utilities over two temporary directories, one for shipped
 * assets and one for writable data, and puts a one-pixel picture there under the names it needs.
 * WSupport loads a picture into the shared frame cache, and the tests compare frames by pointer
 * with what that cache holds. The preload list is read from a file in the writable directory and
 * written back by a function that the scheduler runs later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/actions/Animate.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/libs/WPreloadPlugins.h"
#include "game/libs/WSupport.h"
#include "game/protection/Base64.h"
#include "game/protection/CipherFileUtils.h"
#include "tests/support/TempDir.h"

namespace {

// A one-pixel PNG.
std::string onePixelPng() {
    const engine::Data bytes = WEncrypt::Base64::base64_decode(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYI"
        "I=");
    // Built from a range rather than a C string, so zero bytes inside the picture do not cut it
    // short.
    return {bytes.begin(), bytes.end()};
}

// Pictures under a fresh asset root. The frame cache and the picture statuses live for the
// process, so every test uses picture names of its own.
class PictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto files = std::make_unique<protection::CipherFileUtils>();
        files->setDefaultResourceRootPath(_assets.path());
        files->setWritablePath(_data.path());
        // Ownership moves to FileUtils, so the local pointer must not be used after this; both
        // paths are set before the handover.
        engine::FileUtils::setInstance(std::move(files));
    }
    void TearDown() override {
        // The preload state and the autoreleased objects go while this test's file utilities are
        // still installed. The temporary directories are members and outlive this call.
        WPreloadPlugins::flush();
        engine::AutoreleasePool::getInstance().clear();
        engine::FileUtils::setInstance(nullptr);
    }
    void ship(const std::string& name) {
        _assets.put(name, onePixelPng());
        // Without the purge, a lookup made before the file existed could still answer that it is
        // missing.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // The pointers are borrowed from the animation and are good only while it lives; they serve
    // for comparing identity and order.
    static std::vector<engine::SpriteFrame*> framesOf(engine::Animate* animate) {
        std::vector<engine::SpriteFrame*> frames;
        for (const auto& frame : animate->getAnimation()->getFrames()) {
            frames.push_back(frame.get());
        }
        return frames;
    }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    TempDir _assets;
    TempDir _data;
};

TEST_F(PictureTest, AnimationCountsDownAndStopsAtAMissingFrame) {
    for (const char* name :
         {"down/f_1.png", "down/f_2.png", "down/f_3.png", "gap/f_1.png", "gap/f_3.png"}) {
        ship(name);
    }
    engine::Animate* whole = WSupport::createAnimateFrom("down/f_%d.png", 3, 1, 0.1f, true);
    EXPECT_EQ(framesOf(whole),
              (std::vector<engine::SpriteFrame*>{frame("down/f_3.png"), frame("down/f_2.png"),
                                                 frame("down/f_1.png")}));
    EXPECT_FLOAT_EQ(whole->getAnimation()->getDelayPerUnit(), 0.1f);

    engine::LogCapture log;
    // Counting 3, 2, 1, the missing f_2 ends the animation after one frame. The picture f_1 exists
    // but is not reached, and both the loader and the animation builder log the name that failed.
    engine::Animate* cut = WSupport::createAnimateFrom("gap/f_%d.png", 3, 1, 0.1f, true);
    EXPECT_EQ(framesOf(cut), (std::vector<engine::SpriteFrame*>{frame("gap/f_3.png")}));
    EXPECT_TRUE(log.contains("Error 'checkTextureCache': gap/f_2.png"));
    EXPECT_TRUE(log.contains("Error 'createAnimateFrom': gap/f_2.png"));
}

TEST_F(PictureTest, FrameNamesTakeTheNumberThroughOneConversion) {
    EXPECT_EQ(WSupport::formatFrameName("fx/fire_%d.png", 7), "fx/fire_7.png");
    // The width and zero padding of the pattern are kept, so 7 becomes 07; a doubled percent sign
    // comes out as one and is not taken for a conversion.
    EXPECT_EQ(WSupport::formatFrameName("fx/%02d.png", 7), "fx/07.png");
    EXPECT_EQ(WSupport::formatFrameName("100%%_%d", -3), "100%_-3");
    // A pattern that is not exactly one integer names no frame, so nothing is looked up.
    EXPECT_EQ(WSupport::formatFrameName("100%%_%d_%d", 3), "");
    EXPECT_EQ(WSupport::formatFrameName("%s_%d", -2), "");
}

TEST_F(PictureTest, FailedPictureIsNotRetriedButADownloadIs) {
    engine::LogCapture log;
    EXPECT_FALSE(WSupport::checkTextureCache("late/star.png", false));
    ship("late/star.png");
    // The file is there by now, yet the earlier failure is remembered for this name, so the load
    // fails again.
    EXPECT_FALSE(WSupport::checkTextureCache("late/star.png", true));
    EXPECT_TRUE(log.contains("Error 'checkTextureCache': late/star.png"));

    const std::string download = _data.path() + "img_download_1.png";
    EXPECT_FALSE(WSupport::checkTextureCache(download, false));
    _data.put("img_download_1.png", onePixelPng());
    engine::FileUtils::getInstance()->purgeCachedEntries();
    // For the downloaded picture the earlier failure does not stick: once the file has arrived,
    // the same call succeeds.
    EXPECT_TRUE(WSupport::checkTextureCache(download, false));
    EXPECT_NE(frame(download), nullptr);
    EXPECT_FALSE(WSupport::checkTextureCache("", false));
}

TEST_F(PictureTest, LoadedPicturesJoinThePreloadListOnceWrittenAtTheNextFrame) {
    // The list starts with a duplicate and with a name that has no file, to show what happens to
    // each: the duplicate is folded into one entry and the missing name is kept.
    _data.put("data.txt", "list/a.png|list/missing.png|list/a.png|");
    ship("list/a.png");
    ship("list/b.png");
    ship("list/c.png");
    WPreloadPlugins::preloadWithFile(_data.path() + "data.txt");
    EXPECT_NE(frame("list/a.png"), nullptr);

    // Three requests for b, one of them through checkTextureFile, must add one entry only.
    EXPECT_TRUE(WSupport::checkTextureCache("list/b.png", false));
    EXPECT_TRUE(WSupport::checkTextureCache("list/b.png", false));
    EXPECT_TRUE(WSupport::checkTextureFile("list/b.png", false));
    EXPECT_TRUE(WSupport::checkTextureCache("list/c.png", false));
    // Written once for the frame's pictures, at the start of the next.
    EXPECT_EQ(TempDir::read(_data.path() + "data.txt"), "list/a.png|list/missing.png|list/a.png|");
    // Runs the waiting functions by hand in place of a real frame, which is when the list is
    // written.
    engine::Director::getInstance()->getScheduler()->runFunctionsToBePerformed();
    EXPECT_EQ(TempDir::read(_data.path() + "data.txt"),
              "list/a.png|list/missing.png|list/b.png|list/c.png|");
    // The four names are a, missing, b and c.
    EXPECT_EQ(WPreloadPlugins::names().size(), 4u);
}

}  // namespace
