/*
 * Checks the WSupport helpers for text, numbers, node trees and directions, all called as static
 * functions without a fixture. The text and number tests walk a table and add the input to the
 * failure message, so a failing row can be recognised while the remaining rows still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/libs/WSupport.h"

namespace {

using Pieces = std::vector<std::string>;

// Every separator closes a piece, even an empty one; what follows the last separator counts only
// if it is not empty. So "||" gives two empty pieces and "a|b|" gives two, not three.
TEST(WSupport, SplitKeepsInnerEmptyPiecesButNotAnEmptyLastOne) {
    const struct {
        std::string text;
        char separator;
        Pieces pieces;
    } cases[] = {
        {"a,,b,", ',', {"a", "", "b"}},
        {"a|b|", '|', {"a", "b"}},
        {"|a", '|', {"", "a"}},
        {"", '|', {}},
        {"|", '|', {""}},
        {"||", '|', {"", ""}},
        {"one", '|', {"one"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WSupport::split(c.text, c.separator), c.pieces) << '"' << c.text << '"';
    }
}

// A count of -1 replaces everything and 0 nothing. With a count of 2, "a" becomes "ba", then the a
// inside that is found again, giving "bba". An empty search text leaves the input alone.
TEST(WSupport, ReplaceStringCountsFromTheLeft) {
    const struct {
        std::string text, what, by;
        int count;
        std::string expected;
    } cases[] = {
        {"a-b-c", "-", "+", -1, "a+b+c"},
        {"a-b-c", "-", "+", 1, "a+b-c"},
        {"a-b-c", "-", "+", 0, "a-b-c"},
        // Replacing all searches on after each replacement, so it ends.
        {"aa", "a", "aa", -1, "aaaa"},
        // A count takes the first remaining occurrence each time, even inside a replacement.
        {"a", "a", "ba", 2, "bba"},
        {"abc", "", "x", -1, "abc"},
        {"%d of %d", "%d", "12", -1, "12 of 12"},
    };
    for (const auto& c : cases) {
        // The replacement works in place, so each row's text is copied first.
        std::string text = c.text;
        WSupport::replaceString(text, c.what, c.by, c.count);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.what << " / " << c.count;
    }
}

// Reading stops at the first character that does not fit, and no digits give 0. Values beyond int
// are held at its limits instead of wrapping.
TEST(WSupport, ToIntReadsLikeAtoiAndStopsAtTheLimits) {
    const struct {
        std::string text;
        int value;
    } cases[] = {
        {"12", 12},
        {"  -7", -7},
        {"+3x", 3},
        {"x3", 0},
        {"", 0},
        {"-", 0},
        {"\t 9", 9},
        {"4 5", 4},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WSupport::toInt(c.text), c.value) << '"' << c.text << '"';
    }
}

// The sign does not count as a digit: -999 stays without a comma.
TEST(WSupport, GroupDigitsPutsACommaBetweenThousands) {
    const struct {
        long long number;
        const char* text;
    } cases[] = {
        {0, "0"},          {999, "999"},   {1000, "1,000"},     {25300, "25,300"},
        {-1000, "-1,000"}, {-999, "-999"}, {200000, "200,000"}, {1234567, "1,234,567"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WSupport::groupDigits(c.number), c.text) << c.number;
    }
}

TEST(WSupport, AllChildrenDepthFirstParentBeforeChildren) {
    engine::RefPtr<engine::Node> root = engine::Node::create();
    auto* a = engine::Node::create();
    auto* a1 = engine::Node::create();
    auto* b = engine::Node::create();
    root->addChild(a);
    a->addChild(a1);
    root->addChild(b);
    // The root itself is left out, and the whole branch of a comes before its sibling b.
    EXPECT_EQ(WSupport::getAllChildren(root.get()), (std::vector<engine::Node*>{a, a1, b}));
    EXPECT_TRUE(WSupport::getAllChildren(a1).empty());
    engine::AutoreleasePool::getInstance().clear();
}

TEST(WSupport, DirectionIsZeroUpAndClockwise) {
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate({0, 0}, {0, 5}), 0.0f);
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate({0, 0}, {5, 0}), 90.0f);
    // The offset is (-1, 0), straight left, which reads as -90 and not 270.
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate({1, 1}, {0, 1}), -90.0f);
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate({0, 0}, {0, -2}), 180.0f);
}

}  // namespace
