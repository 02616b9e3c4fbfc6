// The software window path: what it shows is what the offscreen back end draws, frame after
// frame, and only the rectangles that changed reach the window.
#include <gtest/gtest.h>

#include "engine/actions/ActionInterval.h"
#include "engine/render/SurfaceWindowRenderer.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "tests/support/OffscreenTest.h"
#include "tests/support/SurfaceWindowCheck.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using tessaro::testing::pixelsUnlikeOffscreen;
using tessaro::testing::surfaceWindow;

class SurfaceWindowTest : public tessaro::testing::OffscreenTest {
  protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        tessaro::testing::useSurfaceWindow();
    }
    // A picture with a gradient and soft edges: texel walks and blends both show in it.
    std::string picture(const std::string& name, int w, int h) {
        return writePicture(name, w, h, [=](int x, int y) {
            auto edge = static_cast<std::uint8_t>(x == 0 || y == 0 ? 90 : 255);
            return Color4B(static_cast<std::uint8_t>(x * 255 / w),
                           static_cast<std::uint8_t>(y * 255 / h), 140, edge);
        });
    }
    engine::Sprite* add(const std::string& path, Vec2 at, engine::Node* parent = nullptr) {
        auto* sprite = engine::Sprite::create(path);
        sprite->setPosition(at);
        (parent ? parent : scene())->addChild(sprite);
        return sprite;
    }
    long long changedPixels() const {
        long long total = 0;
        for (const engine::PixelRect& r : surfaceWindow().lastChange()) {
            total += static_cast<long long>(r.w) * r.h;
        }
        return total;
    }
};

TEST_F(SurfaceWindowTest, ShowsWhatTheOffscreenBackEndDrawsWhileThingsMove) {
    scene()->addChild(engine::LayerColor::create(Color4B(40, 30, 90, 255)));
    std::string tile = picture("tile.png", 37, 29);
    for (int i = 0; i < 12; ++i) {
        add(tile,
            Vec2(40.0f + 35 * static_cast<float>(i % 4), 200.0f + 31 * static_cast<float>(i / 4)));
    }
    auto* turning = add(tile, Vec2(240, 500));
    turning->runAction(engine::RotateBy::create(1, 200));
    turning->runAction(engine::ScaleTo::create(1, 1.7f, 0.6f));
    auto* fading = add(tile, Vec2(120, 240));
    fading->runAction(engine::FadeTo::create(1, 60));
    auto* glow = add(picture("glow.png", 50, 50), Vec2(100, 220));
    glow->setBlendMode(engine::BlendMode::Additive);
    glow->runAction(engine::MoveBy::create(1, Vec2(83.3f, 41.7f)));
    // A piece sliding out of a clipped box: the box's edge cuts it on every frame.
    auto* box = engine::ClippingRectangleNode::create(engine::Rect(300, 100, 120, 90));
    scene()->addChild(box);
    auto* sliding = add(tile, Vec2(360, 150), box);
    sliding->runAction(engine::MoveBy::create(1, Vec2(97.5f, -13.25f)));

    for (int checkpoint = 0; checkpoint < 6; ++checkpoint) {
        frames(7);
        EXPECT_EQ(pixelsUnlikeOffscreen(), 0) << "after " << (checkpoint + 1) * 7 << " frames";
        EXPECT_FALSE(surfaceWindow().lastChange().empty());
    }
}

TEST_F(SurfaceWindowTest, OnlyWhatChangedReachesTheWindow) {
    scene()->addChild(engine::LayerColor::create(Color4B(40, 30, 90, 255)));
    std::string tile = picture("tile.png", 20, 10);
    // The same size, other pixels: only the picture tells the two batches apart.
    std::string other =
        writePicture("other.png", 20, 10, [](int, int) { return Color4B(200, 40, 40, 255); });
    auto* under = add(tile, Vec2(100, 100));
    auto* over = add(tile, Vec2(108, 104));
    auto* mover = add(tile, Vec2(300, 600));
    frames(1);
    EXPECT_EQ(changedPixels(), 480LL * 853);  // the first frame is shown whole
    const auto shown = surfaceWindow().changedFrames();

    // Setting what is already there wakes the frame but changes no pixel.
    mover->setPosition(Vec2(300, 600));
    frames(1);
    EXPECT_TRUE(surfaceWindow().lastChange().empty());
    EXPECT_EQ(surfaceWindow().changedFrames(), shown);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a move", [&] { mover->setPosition(Vec2(303, 598)); }},
        {"a fade", [&] { mover->setOpacity(100); }},
        {"a swap of drawing order", [&] { under->setLocalZOrder(2); }},
        {"another picture of the same size", [&] { mover->setTexture(other); }},
        {"a piece taken away", [&] { over->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        c.change();
        frames(1);
        EXPECT_FALSE(surfaceWindow().lastChange().empty()) << c.what;
        // Two small pictures' squares (before and after), never the frame.
        EXPECT_LE(changedPixels(), 2 * 60 * 60) << c.what;
        EXPECT_EQ(pixelsUnlikeOffscreen(), 0) << c.what;
    }
}

// A picture that moves under one that stays put: where the cover is opaque nothing below can
// show, so those rows are never repainted; where it is clear or soft the frame still equals a
// whole offscreen one, and a cover that changes is drawn again at once.
TEST_F(SurfaceWindowTest, ACoverThatStaysPutHidesWhatMovesUnderIt) {
    scene()->addChild(engine::LayerColor::create(Color4B(40, 30, 90, 255)));
    auto* mover = add(picture("tile.png", 37, 29), Vec2(240, 400));
    mover->runAction(engine::RotateBy::create(4, 300));
    mover->runAction(engine::ScaleTo::create(4, 1.5f, 1.2f));
    mover->runAction(engine::MoveBy::create(4, Vec2(20, -30)));
    // 160 × 120: clear on top, soft in the middle, opaque in its lower half.
    auto* cover = add(writePicture("cover.png", 160, 120,
                                   [](int x, int y) {
                                       auto alpha = y < 30 ? 0 : y < 60 ? 60 + 3 * (y - 30) : 255;
                                       return Color4B(200, static_cast<std::uint8_t>(x), 60,
                                                      static_cast<std::uint8_t>(alpha));
                                   }),
                      Vec2(240, 400));
    auto* glow = add(picture("glow.png", 30, 30), Vec2(60, 700));  // on top, steady, far away
    glow->setBlendMode(engine::BlendMode::Additive);

    // Window rows 453-512 lie under the cover's opaque half; the tiles wholly inside it.
    const engine::PixelRect opaque{160, 464, 160, 48};
    auto overlaps = [](const engine::PixelRect& a, const engine::PixelRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    frames(70);  // the layers above and below the mover come to rest
    for (int frame = 0; frame < 120; ++frame) {
        frames(1);
        ASSERT_FALSE(surfaceWindow().lastChange().empty()) << "frame " << frame;
        for (const engine::PixelRect& r : surfaceWindow().lastChange()) {
            EXPECT_FALSE(overlaps(r, opaque))
                << "frame " << frame << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        if (frame % 30 == 0) {
            EXPECT_EQ(pixelsUnlikeOffscreen(), 0) << "frame " << frame;
        }
    }
    cover->setOpacity(180);
    frames(1);
    EXPECT_EQ(pixelsUnlikeOffscreen(), 0) << "the cover faded";
    frames(40);
    EXPECT_EQ(pixelsUnlikeOffscreen(), 0) << "the faded cover at rest";
}

// A large background under things that move is held once, as the frame's pixels: its own are let
// go once a layer holds it, and only a change to it makes them again.
TEST_F(SurfaceWindowTest, ABackgroundUnderWhatMovesLetsItsPixelsGo) {
    auto* background = add(picture("background.png", 400, 400), Vec2(240, 420));
    auto* tile = add(picture("tile.png", 37, 29), Vec2(240, 400));
    tile->runAction(engine::RotateBy::create(4, 300));
    tile->runAction(engine::MoveBy::create(4, Vec2(60, -90)));
    const engine::Texture2D* pixels = background->getTexture();
    ASSERT_GE(pixels->getPixelBytes(), engine::Texture2D::kLargePixelBytes);
    frames(70);  // the background comes to rest under the mover
    EXPECT_FALSE(pixels->hasPixels());
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        ASSERT_FALSE(pixels->hasPixels()) << "made again on frame " << frame;
    }
    // The comparison draws the scene offscreen, which makes the pixels again.
    EXPECT_EQ(pixelsUnlikeOffscreen(), 0);
    background->setOpacity(200);
    frames(1);
    EXPECT_EQ(pixelsUnlikeOffscreen(), 0) << "the background changed";
    frames(70);
    EXPECT_FALSE(pixels->hasPixels()) << "let go again once at rest";
    EXPECT_EQ(pixelsUnlikeOffscreen(), 0);
}

// A button that turns beside a board, drawn before the board's panel, is painted into the layer
// under the board where it lies, so a piece's repaint can start from the panel and cells: the
// window shows what the offscreen back end draws while the button's glow comes and goes (the
// batches above it move along the list) and pieces change in and above the layer, and the
// background stays let go.
TEST_F(SurfaceWindowTest, AButtonTurningBesideABoardIsPaintedIntoTheLayer) {
    auto* background = add(picture("background.png", 400, 400), Vec2(240, 420));
    auto* button = add(picture("button.png", 40, 40), Vec2(240, 290));
    button->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 360)));
    auto* glow = add(picture("glow.png", 50, 50), Vec2(240, 290));
    glow->setBlendMode(engine::BlendMode::Additive);
    add(picture("panel.png", 330, 220), Vec2(240, 450));
    std::string cell = picture("cell.png", 40, 40), piece = picture("piece.png", 30, 30);
    std::vector<engine::Sprite*> pieces;
    for (int i = 0; i < 12; ++i) {
        Vec2 at(140.0f + 40 * static_cast<float>(i % 6), 450);
        if (i < 6) {
            add(cell, at);
        } else {
            pieces.push_back(add(piece, at));
        }
    }
    const engine::Texture2D* pixels = background->getTexture();
    // As on a board at rest, a piece changes in every frame and the glow now and then; over the
    // first frames the layer grows over the panel and cells.
    auto step = [&](int frame) {
        glow->setVisible(frame % 3 != 0);
        const auto turn = static_cast<std::size_t>(frame);
        pieces[turn % pieces.size()]->setOpacity(turn / pieces.size() % 2 ? 255 : 150);
        frames(1);
    };
    for (int frame = 0; frame < 130; ++frame) {
        step(frame);
        ASSERT_TRUE(frame < 70 || !pixels->hasPixels()) << "made again on frame " << frame;
    }
    for (int frame = 0; frame < 12; ++frame) {
        step(frame);
        ASSERT_EQ(pixelsUnlikeOffscreen(), 0) << "on frame " << frame;
    }
    // A large change among the layer's batches drops it; what shows stays right.
    background->setOpacity(200);
    frames(1);
    EXPECT_EQ(pixelsUnlikeOffscreen(), 0) << "the background changed";
}

}  // namespace
