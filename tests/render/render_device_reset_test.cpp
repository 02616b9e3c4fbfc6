// Pictures that let their pixels go and make them again from their source, and a window whose
// drawing device is lost and made again (as a phone's surface is destroyed and comes back): the
// next frame must show the same pixels as before, on the GPU path of a real X server.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/SdlEventPump.h"
#include "engine/render/WindowRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "tests/support/OffscreenTest.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Color4B;
using engine::Vec2;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::uint8_t> pixelsOf(const SDL_Surface& surface) {
    const auto* bytes = static_cast<const std::uint8_t*>(surface.pixels);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = bytes + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        out.insert(out.end(), row, row + static_cast<std::ptrdiff_t>(surface.w) * 4);
    }
    return out;
}

class PixelSourceTest : public tessaro::testing::OffscreenTest {
  protected:
    std::string gradient(const std::string& name, int w, int h) {
        return writePicture(name, w, h, [=](int x, int y) {
            return Color4B(static_cast<std::uint8_t>(x * 255 / w),
                           static_cast<std::uint8_t>(y * 255 / h), 90,
                           static_cast<std::uint8_t>(120 + (x + y) % 100));
        });
    }
    // The scene a phone might show: a backdrop, pictures from files and a painted text.
    void buildScene() {
        scene()->addChild(engine::LayerColor::create(Color4B(30, 40, 80, 255)));
        for (int i = 0; i < 3; ++i) {
            auto* sprite = engine::Sprite::create(
                gradient("tile" + std::to_string(i) + ".png", 40 + 7 * i, 30 + 5 * i));
            sprite->setPosition(Vec2(100.0f + 120.0f * static_cast<float>(i), 400));
            sprite->setRotation(12.0f * static_cast<float>(i));
            scene()->addChild(sprite);
            sprites.push_back(sprite);
        }
        label = engine::Label::createWithTTF("Level 12", kFont, 36);
        label->setPosition(Vec2(240, 600));
        label->enableOutline(Color4B(0, 0, 0, 255), 2);
        scene()->addChild(label);
    }
    // The running scene drawn now, as the renderer shows it (read back from a GPU's).
    std::vector<std::uint8_t> shownFrame() {
        const std::string path = (folder() / "frame.png").string();
        EXPECT_TRUE(director().saveScreenshot(path));
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> shot(IMG_Load(path.c_str()),
                                                                  SDL_FreeSurface);
        return shot ? pixelsOf(*shot) : std::vector<std::uint8_t>{};
    }
    std::vector<engine::Texture2D*> textures() const {
        std::vector<engine::Texture2D*> all;
        for (auto* sprite : sprites) {
            all.push_back(sprite->getTexture());
        }
        all.push_back(label->getTexture());
        return all;
    }

    std::vector<engine::Sprite*> sprites;
    engine::Label* label = nullptr;
};

TEST_F(PixelSourceTest, PicturesAndTextsLetGoComeBackTheSameAndDrawTheSame) {
    buildScene();
    const auto frameBefore = shownFrame();
    std::vector<std::vector<std::uint8_t>> before;
    for (auto* texture : textures()) {
        ASSERT_NE(texture, nullptr);
        before.push_back(pixelsOf(*texture->getSurface()));
    }
    // What the measures count as the pictures' memory follows the pixels held.
    const std::size_t held = engine::Texture2D::getHeldPixelBytes();
    std::size_t theirs = 0;
    for (auto* texture : textures()) {
        theirs += static_cast<std::size_t>(texture->getSurface()->pitch) *
                  static_cast<std::size_t>(texture->getPixelsHigh());
        EXPECT_TRUE(texture->releasePixels()) << texture->getPath();
        EXPECT_FALSE(texture->hasPixels());
    }
    EXPECT_EQ(engine::Texture2D::getHeldPixelBytes(), held - theirs);
    EXPECT_EQ(shownFrame(), frameBefore);
    for (std::size_t i = 0; i < textures().size(); ++i) {
        EXPECT_EQ(pixelsOf(*textures()[i]->getSurface()), before[i]) << textures()[i]->getPath();
    }
    EXPECT_EQ(engine::Texture2D::getHeldPixelBytes(), held);
}

TEST_F(PixelSourceTest, ATextureWithoutSourceOrWithAChangedOneKeepsWhatItCan) {
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(made, nullptr, 0xff3366cc);
    engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::createWithSurface(made, "made"));
    // Nothing could make these pixels again: they stay.
    EXPECT_FALSE(texture->releasePixels());
    ASSERT_NE(texture->getSurface(), nullptr);

    // A picture whose file changed its size while its pixels were let go: what was laid out for
    // the old size must not draw the new one, and the file is not read on every frame.
    int asked = 0;
    texture->setPixelSource([&asked] {
        ++asked;
        return SDL_CreateRGBSurfaceWithFormat(0, 9, 6, 32, SDL_PIXELFORMAT_ABGR8888);
    });
    EXPECT_TRUE(texture->releasePixels());
    EXPECT_EQ(texture->getSurface(), nullptr);
    EXPECT_EQ(texture->getSurface(), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(texture->getPixelsWide(), 8);
}

// The GPU path: a real window on an X server of the test's own, drawn by SDL's OpenGL renderer.
// SDL's video stays up until the process ends: closing it unloads the OpenGL driver, whose
// allocations the leak checker would then count as ours.
class DeviceResetTest : public PixelSourceTest {
  protected:
    static tessaro::testing::Xvfb& server() {
        static tessaro::testing::Xvfb running;
        return running;
    }
    void SetUp() override {
        PixelSourceTest::SetUp();
        if (!server().running()) {
            GTEST_SKIP() << "no Xvfb to start";
        }
        setenv("DISPLAY", server().display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // No session bus: libdbus would start one through the X server for SDL's screen saver.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        engine::SdlWindow sdlWindow;
        ASSERT_TRUE(sdlWindow.open("reset", static_cast<int>(kDesignWidth),
                                   static_cast<int>(kDesignHeight)));
        auto made = std::make_unique<engine::WindowRenderer>(std::move(sdlWindow));
        ASSERT_TRUE(made->start());
        ASSERT_EQ(made->drawingWith().rfind("opengl", 0), 0u) << made->drawingWith();
        window = made.get();
        director().setRenderer(std::move(made));
        pump.setHooks({.quit = nullptr,
                       .toggleFullscreen = nullptr,
                       .resized = nullptr,
                       .exposed = nullptr,
                       .renderReset = [this](bool lost) { window->renderReset(lost); }});
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        PixelSourceTest::TearDown();
    }
    void send(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        pump.pollAll();
    }

    engine::WindowRenderer* window = nullptr;
    engine::SdlEventPump pump;
};

TEST_F(DeviceResetTest, ALostDeviceIsMadeAgainAndTheNextFrameShowsTheSamePixels) {
    buildScene();
    const auto before = shownFrame();
    ASSERT_FALSE(before.empty());
    // Uploaded pictures and texts hold their pixels only on the GPU: they must come back from
    // their files and texts.
    for (auto* texture : textures()) {
        EXPECT_FALSE(texture->hasPixels()) << texture->getPath() << " kept after its upload";
        ASSERT_TRUE(texture->canRemakePixels());
    }
    std::weak_ptr<SDL_Renderer> lost = window->sdlRenderer();
    send(SDL_RENDER_DEVICE_RESET);
    EXPECT_TRUE(lost.expired()) << "the lost renderer was kept";
    ASSERT_NE(window->sdlRenderer(), nullptr);
    EXPECT_TRUE(director().isDirty());
    EXPECT_EQ(shownFrame(), before);
    for (auto* texture : textures()) {
        EXPECT_FALSE(texture->hasPixels()) << texture->getPath() << " kept its pixels again";
    }

    // Lost targets only: the device and its uploads stay, the frame is drawn whole again.
    std::weak_ptr<SDL_Renderer> kept = window->sdlRenderer();
    send(SDL_RENDER_TARGETS_RESET);
    EXPECT_FALSE(kept.expired());
    EXPECT_TRUE(director().isDirty());
    EXPECT_EQ(shownFrame(), before);
}

}  // namespace
