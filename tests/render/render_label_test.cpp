// Labels: TrueType sizes, wrapping, outline and shadow; bitmap fonts by their advances.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "tests/support/OffscreenTest.h"

namespace {

using engine::Color4B;
using engine::Label;

// A font of the system rather than of the game: the TrueType tests need DejaVu Sans installed at
// this path.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public tessaro::testing::OffscreenTest {
  protected:
    // Letters A (advance 10), B (advance 12) and a blank (advance 6), A then B kerned by −2.
    std::string writeBitmapFont() {
        // The first 8 columns, where A's glyph lies, are red and the rest, with B's, blue, so a
        // pixel's colour tells which letter was drawn there.
        writePicture("digits.png", 32, 16, [](int x, int) {
            return x < 8 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
        });
        // The page line names the picture without a folder, so the description and the picture
        // belong side by side.
        return writeText(
            "digits.fnt",
            "info face=\"test\" size=16\n"
            "common lineHeight=18 base=14 scaleW=32 scaleH=16 pages=1\n"
            "page id=0 file=\"digits.png\"\n"
            "chars count=3\n"
            "char id=65 x=0 y=0 width=8 height=16 xoffset=1 yoffset=2 xadvance=10 page=0\n"
            "char id=66 x=8 y=0 width=10 height=16 xoffset=1 yoffset=2 xadvance=12 page=0\n"
            "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0\n"
            "kernings count=1\n"
            "kerning first=65 second=66 amount=-2\n");
    }
};

TEST_F(LabelTest, OutlineAndShadowWidenTheText) {
    auto* plain = Label::createWithTTF("Level", kFont, 24);
    auto* outlined = Label::createWithTTF("Level", kFont, 24);
    outlined->enableOutline(Color4B(0, 0, 0, 255), 3);
    auto* shadowed = Label::createWithTTF("Level", kFont, 24);
    shadowed->enableShadow(Color4B(0, 0, 0, 128), engine::Size(4, -4));

    engine::Size base = plain->getContentSize();
    // A font that failed to load gives an empty label; this stops the size comparisons from
    // passing on one.
    ASSERT_GT(base.width, 40);
    // An outline of 3 adds to both sides, 2 × 3 = 6, while a shadow moved by 4 sticks out on one
    // side only.
    EXPECT_EQ(outlined->getContentSize().width, base.width + 6);
    EXPECT_EQ(outlined->getContentSize().height, base.height + 6);
    EXPECT_EQ(shadowed->getContentSize().width, base.width + 4);
}

TEST_F(LabelTest, DrawsItsTextWithItsOutline) {
    auto* label = Label::createWithTTF("IIII", kFont, 40);
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->enableOutline(Color4B(255, 0, 0, 255), 3);
    label->setPosition(240, 400);
    scene()->addChild(label);
    draw();
    // Along the middle row: the fill is white and the outline around it red.
    int whites = 0, reds = 0;
    // The label is centred on x 240, so half its width to the left is where the text begins;
    // convertToUI turns that design point into the window's coordinates, which outputPixel reads.
    engine::Vec2 left =
        director().convertToUI(engine::Vec2(240 - label->getContentSize().width / 2, 400));
    for (int x = 0; x < static_cast<int>(label->getContentSize().width); ++x) {
        Color4B c = outputPixel(static_cast<int>(left.x) + x, static_cast<int>(left.y));
        // Only exact matches count. Pixels softened between the fill, the outline and the ground
        // are neither white nor red, which is why the limits below are low.
        whites += c == Color4B(255, 255, 255, 255);
        reds += c == Color4B(255, 0, 0, 255);
    }
    EXPECT_GT(whites, 8);
    EXPECT_GT(reds, 8);
}

TEST_F(LabelTest, WrapsAndAlignsInsideItsDimensions) {
    auto* oneLine = Label::createWithTTF("one two three", kFont, 20);
    // A height of 0 leaves the label free to grow downwards with its lines, while the width stays
    // at the given 70 however short the lines turn out.
    auto* wrapped = Label::createWithTTF("one two three", kFont, 20, engine::Size(70, 0));
    scene()->addChild(oneLine);  // kept past the frames drawn below
    EXPECT_EQ(wrapped->getContentSize().width, 70);
    // Three words on three lines; the factor of 2.5 leaves room for line spacing that is not
    // exactly one label height.
    EXPECT_GE(wrapped->getContentSize().height, 2.5f * oneLine->getContentSize().height);

    auto* boxed =
        Label::createWithTTF("x", kFont, 20, engine::Size(100, 80), engine::TextHAlignment::Center,
                             engine::TextVAlignment::Center);
    EXPECT_EQ(boxed->getContentSize(), engine::Size(100, 80));
    boxed->setTextColor(Color4B(0, 255, 0, 255));
    boxed->setPosition(240, 400);
    scene()->addChild(boxed);
    // The box spans x 190 to 290 and y 360 to 440, so this point is 10 in from its top left
    // corner, far from the centred letter.
    EXPECT_EQ(pixel(200, 430), Color4B(0, 0, 0, 255));  // the corners of the box are empty

    oneLine->setLineHeight(50);
    oneLine->setString("a\nb");
    // Two lines of 50 each, whatever the font's own line height is.
    EXPECT_EQ(oneLine->getContentSize().height, 100);
}

TEST_F(LabelTest, BitmapFontStringIsAsWideAsItsAdvances) {
    std::string fnt = writeBitmapFont();
    auto* label = Label::createWithBMFont(fnt, "");
    struct Case {
        const char* text;
        // Widths are sums of advances plus kerning: AB is 10 + 12 - 2 = 20, but BA is 22 because
        // the pair is kerned in that order only. ABBA holds one such pair, so 44 - 2 = 42, and the
        // blank makes A A 10 + 6 + 10 = 26.
        float width;
    } cases[] = {{"A", 10}, {"AB", 20}, {"BA", 22}, {"ABBA", 42}, {"A A", 26}, {"", 0}};
    for (const auto& c : cases) {
        label->setString(c.text);
        EXPECT_EQ(label->getContentSize().width, c.width) << c.text;
    }
    label->setString("A\nBB");
    // The widest line counts, BB with 2 × 12 = 24, and two lines of 18 make 36.
    EXPECT_EQ(label->getContentSize(), engine::Size(24, 36));
}

TEST_F(LabelTest, BitmapFontDrawsItsLettersFromThePage) {
    auto* label = Label::createWithBMFont(writeBitmapFont(), "AB");
    label->setAnchorPoint(engine::Vec2(0, 0));
    label->setPosition(100, 100);  // A spans x 101..109, B 109..119 (after kerning), y 100..116
    scene()->addChild(label);
    EXPECT_EQ(pixel(104, 108), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(114, 108), Color4B(0, 0, 255, 255));
    // The line is 18 high and the glyph starts 2 below its top, so the rows from 116 to 118 stay
    // empty.
    EXPECT_EQ(pixel(104, 117), Color4B(0, 0, 0, 255));
}

// The game's own score font: digits of different widths ("1" narrow, "4" wide) stand apart, each
// outline clear of the next, however the font sets their advances and bearings.
TEST_F(LabelTest, TheScoreFontKeepsEveryDigitClearOfTheNext) {
    // The variable must name the asset folder; without it the test fails rather than being
    // skipped.
    const char* assets = std::getenv("TESSARO_ASSETS");
    ASSERT_NE(assets, nullptr);
    // One opaque colour lies behind everything, so any pixel that differs from it belongs to a
    // digit.
    const Color4B ground(90, 160, 90, 255);
    auto* backdrop = engine::LayerColor::create(ground);
    scene()->addChild(backdrop);
    for (const char* font : {"number/font_1.fnt", "number/font_2.fnt", "number/font_4.fnt"}) {
        SCOPED_TRACE(font);
        auto* label =
            Label::createWithBMFont(std::string(assets) + "/Resources_origin/" + font, "1734021");
        ASSERT_GT(label->getContentSize().width, 0);
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(10, 400);
        scene()->addChild(label);
        draw();
        // Columns with any ink from top to bottom of the label, as runs: one run per digit.
        const engine::Vec2 corner = director().convertToUI(engine::Vec2(10, 400));
        const int left = static_cast<int>(corner.x), bottom = static_cast<int>(corner.y);
        // The scan starts 10 columns before the label and ends 20 past its width, so ink that
        // sticks out of the label's box is seen too.
        const int width = static_cast<int>(label->getContentSize().width) + 20;
        const int height = static_cast<int>(label->getContentSize().height);
        std::vector<std::pair<int, int>> runs;
        bool inked = false;
        for (int x = left - 10; x < left + width; ++x) {
            bool any = false;
            for (int y = bottom - height; y < bottom && !any; ++y) {
                any = outputPixel(x, y) != ground;
            }
            // A run opens at the first inked column after a clear one, and its end moves along
            // with the ink. Ink in columns 12 to 15 and 18 to 20 gives (12, 15) and (18, 20), a
            // gap of 18 - 15 - 1 = 2.
            if (any && !inked) {
                runs.emplace_back(x, x);
            }
            if (any) {
                runs.back().second = x;
            }
            inked = any;
        }
        // Two digits that touch would merge into one run and make the count fall short of the
        // seven in the text.
        ASSERT_EQ(runs.size(), 7u) << "digits run into each other";
        for (std::size_t i = 1; i < runs.size(); ++i) {
            const int gap = runs[i].first - runs[i - 1].second - 1;
            EXPECT_GE(gap, 1) << "before digit " << i;
            // The upper limit catches the opposite fault, a digit set so far off that the number
            // falls apart.
            EXPECT_LE(gap, 9) << "before digit " << i;
        }
        // Each font is measured alone; a label left behind would put its ink into the next scan.
        label->removeFromParent();
    }
}

TEST_F(LabelTest, MissingFontGivesAnEmptyLabelAndOneLogLine) {
    struct Case {
        const char* file;
        bool bitmap;
    } cases[] = {{"font/none.ttf", false}, {"number/none.fnt", true}};
    for (const auto& c : cases) {
        // A fresh capture for each case starts its count at zero. It stays open through setString
        // and draw, so a label that reported its missing font again on either would fail the count
        // of one.
        engine::LogCapture capture;
        Label* label = c.bitmap ? Label::createWithBMFont(c.file, "12")
                                : Label::createWithTTF("12", c.file, 20);
        ASSERT_NE(label, nullptr);
        label->setString("34");
        scene()->addChild(label);
        draw();
        EXPECT_TRUE(label->getContentSize().isEmpty()) << c.file;
        EXPECT_EQ(capture.count(c.file), 1) << c.file;
    }
}

}  // namespace
