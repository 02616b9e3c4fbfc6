// OffscreenTest: EngineTest with the offscreen back end, so a test can draw the scene and read
// its pixels. Pictures are made in the test (a temporary folder, removed afterwards) rather than
// taken from the built content; the texture, frame and font caches start empty for every test.
//
//     TEST_F(OffscreenTest, RedSquare) {
//         auto path = writePicture("red.png", 8, 8, [](int, int) { return red; });
//         scene()->addChild(engine::Sprite::create(path));
//         EXPECT_EQ(pixel(0, 0), red);
//     }
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/OffscreenRenderer.h"
#include "tests/support/EngineTest.h"

namespace engine {
class SpriteFrame;
}

namespace tessaro::testing {

class OffscreenTest : public EngineTest {
  protected:
    using PixelFunction = std::function<engine::Color4B(int x, int y)>;  // y from the top row

    void SetUp() override;
    void TearDown() override;

    // Writes a PNG into the test's folder; returns its absolute path.
    std::string writePicture(const std::string& name, int width, int height,
                             const PixelFunction& pixels);
    std::string writeText(const std::string& name, const std::string& text);
    // An 8 x 8 frame of one colour, from a picture of that name (owned by the pool).
    engine::SpriteFrame* solidFrame(const std::string& name, engine::Color4B color);
    const std::filesystem::path& folder() const { return _folder; }

    engine::OffscreenRenderer& renderer();
    // Draws the scene now.
    void draw();
    // The drawn colour at a design point (drawing first).
    engine::Color4B pixel(float designX, float designY);
    // The drawn colour at an output pixel of the last frame.
    engine::Color4B outputPixel(int x, int y);

  private:
    std::filesystem::path _folder;
};

// Colours compare within a small tolerance: blending rounds.
bool nearColor(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3);

}  // namespace tessaro::testing

namespace engine {
// For readable failures.
void PrintTo(const Color4B& color, std::ostream* out);
}  // namespace engine
