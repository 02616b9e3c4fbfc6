// No effect of the game flashes harmfully. Every frame of the strongest effects is drawn
// offscreen and measured: a block of the frame flashes when its relative luminance makes a pair
// of opposing changes of at least 0.1 with the darker state below 0.8; a frame flashes when
// such blocks cover more than a quarter of it; more than three flashing frames in any second
// fail, and so does any flash of saturated red. With reduced motion nothing flashes at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/LayerColor.h"
#include "game/board/JewelGame.h"
#include "game/progress/SettingController.h"
#include "tests/play/GameSceneTest.h"

namespace tessaro::testing {
namespace {

// The frame as the meter sees it: small enough to draw every frame of a whole effect.
constexpr int kFrameWidth = 240;
constexpr int kFrameHeight = 427;
constexpr int kColumns = 12;
constexpr int kRows = 20;
constexpr float kChange = 0.1f;
constexpr float kDarkerBelow = 0.8f;
constexpr float kCoverage = 0.25f;
constexpr int kFramesPerSecond = 60;
constexpr int kMostFlashesPerSecond = 3;

struct Light {
    float luminance = 0;
    bool saturatedRed = false;
};

// Relative luminance of linear sRGB, and red that is most of a block's light.
class LightOf {
  public:
    LightOf() {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            _linear[static_cast<std::size_t>(i)] =
                static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
    }
    Light block(const engine::OffscreenRenderer& frame, int column, int row) const {
        const int x0 = column * kFrameWidth / kColumns, x1 = (column + 1) * kFrameWidth / kColumns;
        const int y0 = row * kFrameHeight / kRows, y1 = (row + 1) * kFrameHeight / kRows;
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) {
                const engine::Color4B c = frame.pixelAt(x, y);
                r += _linear[c.r];
                g += _linear[c.g];
                b += _linear[c.b];
                ++n;
            }
        }
        r /= n;
        g /= n;
        b /= n;
        const double sum = r + g + b;
        return {static_cast<float>(0.2126 * r + 0.7152 * g + 0.0722 * b),
                sum > 0.05 && r / sum >= 0.8};
    }

  private:
    std::array<float, 256> _linear{};
};

// One block's changes: the light it swings from and whether the last swing rose or fell. Two
// opposing swings make one flash.
struct BlockSwing {
    float extreme = -1;
    int direction = 0;
    int swings = 0;
    bool redSwing = false;

    // True when this frame completes a flash; `red` tells whether saturated red took part.
    bool add(const Light& light, bool& red) {
        const float v = light.luminance;
        if (extreme < 0) {
            extreme = v;
            return false;
        }
        const bool extends = direction >= 0 ? v > extreme : v < extreme;
        if (direction != 0 && extends) {
            extreme = v;
            return false;
        }
        const float swing = std::fabs(v - extreme);
        if (swing < kChange || std::min(v, extreme) >= kDarkerBelow) {
            if (direction == 0) {
                // No swing yet: follow the block's light wherever it drifts.
                extreme = v;
            }
            return false;
        }
        direction = v > extreme ? 1 : -1;
        extreme = v;
        const bool pairWasRed = redSwing || light.saturatedRed;
        redSwing = light.saturatedRed;
        if (++swings % 2 != 0) {
            return false;
        }
        red = pairWasRed;
        return true;
    }
};

class FlashMeter {
  public:
    FlashMeter() : _blocks(kColumns * kRows) {}

    void addFrame(const engine::OffscreenRenderer& frame) {
        int flashing = 0, red = 0;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                bool isRed = false;
                if (_blocks[static_cast<std::size_t>(row * kColumns + column)].add(
                        _light.block(frame, column, row), isRed)) {
                    ++flashing;
                    red += isRed ? 1 : 0;
                }
            }
        }
        const float area = static_cast<float>(kColumns * kRows);
        _widest = std::max(_widest, static_cast<float>(flashing) / area);
        const bool frameFlashes = static_cast<float>(flashing) / area > kCoverage;
        _redFlashes += static_cast<float>(red) / area > kCoverage ? 1 : 0;
        _lastSecond.push_back(frameFlashes);
        if (static_cast<int>(_lastSecond.size()) > kFramesPerSecond) {
            _lastSecond.pop_front();
        }
        _worstSecond =
            std::max(_worstSecond,
                     static_cast<int>(std::count(_lastSecond.begin(), _lastSecond.end(), true)));
        ++_frames;
    }
    int worstSecond() const { return _worstSecond; }
    int redFlashes() const { return _redFlashes; }
    float widest() const { return _widest; }
    int frames() const { return _frames; }

  private:
    LightOf _light;
    std::vector<BlockSwing> _blocks;
    std::deque<bool> _lastSecond;
    int _worstSecond = 0;
    int _redFlashes = 0;
    float _widest = 0;
    int _frames = 0;
};

// One effect to record: a classic board's top rows, the drag that sets it off (none when x is
// -1), further moves the board's own search makes, and whether the game ends on the result.
struct Effect {
    const char* name;
    std::vector<std::string> rows;
    int drag[4];
    int moves;
    bool result;
};

class FlashSafety : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        SettingController::getInstance()->reload();
        director().setFrameSize(kFrameWidth, kFrameHeight);
        director().setRenderer(std::make_unique<engine::OffscreenRenderer>());
    }
    void TearDown() override {
        SettingController::getInstance()->comfort().setReducedMotion(false);
        director().setRenderer(nullptr);
        GameSceneTest::TearDown();
    }
    engine::OffscreenRenderer& offscreen() {
        return static_cast<engine::OffscreenRenderer&>(*director().getRenderer());
    }
    void record(FlashMeter& meter, float seconds) {
        const int count = static_cast<int>(seconds * kFramesPerSecond);
        for (int i = 0; i < count; ++i) {
            frames(1);
            meter.addFrame(offscreen());
        }
    }

    FlashMeter play(const Effect& effect) {
        engine::setRandomSeed(20270103);
        layout(mapText(8, 8, effect.rows, "score_origin:10\nscore_add_more:10\n"));
        open(2);
        startPlaying();
        FlashMeter meter;
        record(meter, 0.5f);
        if (effect.drag[0] >= 0) {
            dragCells(effect.drag[0], effect.drag[1], effect.drag[2], effect.drag[3]);
            record(meter, 4);
            EXPECT_GT(game()->getTotalScore(), 0) << effect.name << " went off";
        }
        for (int i = 0; i < effect.moves && board()->getCanTouch(); ++i) {
            const auto swaps = board()->findSwaps();
            if (swaps.empty()) {
                break;
            }
            dragCells(swaps[0].from.x, swaps[0].from.y, swaps[0].to.x, swaps[0].to.y);
            record(meter, 3);
        }
        if (effect.result) {
            game()->_endGameNormal();
            record(meter, 5);
        }
        return meter;
    }
};

const Effect kEffects[] = {
    {"colour special", {"8 1 2 3 4 5 6 7"}, {0, 7, 1, 7}, 0, false},
    {"special on special", {"8 8 2 3 4 5 6 7"}, {0, 7, 1, 7}, 0, false},
    {"cross", {"1x 1 2 3", "4 5 1 6"}, {2, 6, 2, 7}, 0, false},
    {"long cascade", {}, {-1, 0, 0, 0}, 8, false},
    {"result dialog", {}, {-1, 0, 0, 0}, 0, true},
};

TEST_F(FlashSafety, TheMeterCatchesAStrobeAndARedFlash) {
    struct Case {
        engine::Color4B light, dark;
        bool red;
    };
    const Case cases[] = {{{255, 255, 255, 255}, {0, 0, 0, 255}, false},
                          {{255, 0, 0, 255}, {0, 0, 0, 255}, true}};
    for (const Case& c : cases) {
        auto* cover = engine::LayerColor::create(c.dark);
        scene()->addChild(cover, 1000);
        FlashMeter meter;
        // Eight changes a second over the whole frame: four flashes in every second.
        for (int frame = 0; frame < 2 * kFramesPerSecond; ++frame) {
            const engine::Color4B& shown = (frame / 8) % 2 == 0 ? c.dark : c.light;
            cover->setColor(engine::Color3B(shown.r, shown.g, shown.b));
            director().markDirty();
            frames(1);
            meter.addFrame(offscreen());
        }
        EXPECT_GT(meter.worstSecond(), kMostFlashesPerSecond);
        EXPECT_EQ(meter.redFlashes() > 0, c.red);
        cover->removeFromParent();
    }
}

TEST_F(FlashSafety, NoEffectFlashesMoreThanThreeTimesASecondOrInSaturatedRed) {
    for (bool reduced : {false, true}) {
        SettingController::getInstance()->comfort().setReducedMotion(reduced);
        for (const Effect& effect : kEffects) {
            const FlashMeter meter = play(effect);
            std::printf(
                "%s%s: worst second %d flashing frames, widest flash %.0f %% of the "
                "frame, %d red, over %d frames\n",
                effect.name, reduced ? " (reduced motion)" : "", meter.worstSecond(),
                meter.widest() * 100, meter.redFlashes(), meter.frames());
            EXPECT_LE(meter.worstSecond(), kMostFlashesPerSecond) << effect.name;
            EXPECT_EQ(meter.redFlashes(), 0) << effect.name;
            if (reduced) {
                EXPECT_EQ(meter.worstSecond(), 0) << effect.name << ": reduced motion";
            }
        }
    }
}

}  // namespace
}  // namespace tessaro::testing
