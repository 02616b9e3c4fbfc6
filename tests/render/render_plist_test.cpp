/*
 * Checks that property list text becomes a tree of values looked up by key, that unusable text
 * yields one empty value instead of half a tree, and that numbers too large for an int are
 * clamped. The tests parse a text in one call and then only read the returned value.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Plist.h"

namespace {

using engine::parsePlist;
using engine::PlistValue;

TEST(Plist, ReadsASheetEntryAndItsGeometry) {
    const PlistValue root = parsePlist(R"(<?xml version="1.0"?>
<!DOCTYPE plist><plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a &amp; b.png</key><dict>
      <key>frame</key><string>{{2,3},{40,50}}</string>
      <key>rotated</key><true/>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>)");
    // The text spells this key with &amp;, so the lookup also shows that entities in keys are
    // decoded.
    const PlistValue& frame = root["frames"]["a & b.png"];
    EXPECT_TRUE(frame["rotated"].asBool());
    EXPECT_EQ(engine::parsePlistRect(frame["frame"].asString()), engine::Rect(2, 3, 40, 50));
    EXPECT_EQ(root["metadata"]["format"].asInt(), 2);
    // A lookup inside an absent value is empty too, so lookups can be chained without checks
    // between them.
    EXPECT_TRUE(root["missing"]["deeper"].isNone());
}

TEST(Plist, DamagedOrHostileTextGivesAnEmptyValue) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<array>";
    }
    // No text, a dict never closed, a value without a key, and nesting deep enough to exhaust the
    // stack of a parser that recursed without a limit.
    const std::string cases[] = {"", "<dict><key>a</key>", "<dict><string>no key</string></dict>",
                                 deep};
    for (const std::string& text : cases) {
        // The last case is 700000 characters long, so a failure prints just the start.
        EXPECT_TRUE(parsePlist(text).isNone()) << text.substr(0, 40);
    }
}

TEST(Plist, NumbersOutOfRangeStopAtTheLimits) {
    const PlistValue root = parsePlist(
        "<dict><key>big</key><real>1e300</real><key>nan</key><real>nan</real>"
        "<key>low</key><integer>-99999999999</integer></dict>");
    EXPECT_EQ(root["big"].asInt(), INT_MAX);
    // NaN lies beyond neither limit, so it has a result of its own: zero.
    EXPECT_EQ(root["nan"].asInt(), 0);
    EXPECT_EQ(root["low"].asInt(), INT_MIN);
}

}  // namespace
