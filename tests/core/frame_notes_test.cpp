// What a slow frame's log line says: its phases, then what it did in the order it happened,
// with the list cut short when a screen's build does a hundred things.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameNotes.h"

namespace {

TEST(FrameNotesTest, SummaryNamesPhasesThenWorkInOrder) {
    engine::FrameNotes notes;
    notes.note("picture", "fx/a.png", 0.004);  // not recording: nothing kept
    notes.addPhase(engine::FrameNotes::Phase::Update, 0.5);
    EXPECT_EQ(notes.noteCount(), 0u);

    notes.setRecording(true);
    notes.addPhase(engine::FrameNotes::Phase::Update, 0.0012);
    notes.addPhase(engine::FrameNotes::Phase::Update, 0.0003);  // a second step in one turn
    notes.addPhase(engine::FrameNotes::Phase::Draw, 0.0051);
    notes.addPhase(engine::FrameNotes::Phase::Present, 0.0022);
    notes.note("sound", "sound/snd_a.mp3", 0.0018);
    notes.note("screen change", "", 0.0305);
    EXPECT_EQ(notes.summary(),
              "update 1.5, draw 5.1 (window 2.2); sound sound/snd_a.mp3 1.8, screen change 30.5");

    notes.clear();
    EXPECT_EQ(notes.summary(), "update 0.0, draw 0.0 (window 0.0)");
}

TEST(FrameNotesTest, AHundredNotesAreCountedNotListed) {
    engine::FrameNotes notes;
    notes.setRecording(true);
    for (int i = 0; i < 100; ++i) {
        notes.note("picture", "p" + std::to_string(i), 0.001);
    }
    EXPECT_EQ(notes.noteCount(), 100u);
    const std::string line = notes.summary();
    EXPECT_NE(line.find("picture p0 1.0, picture p1 1.0"), std::string::npos);
    EXPECT_EQ(line.find("picture p99"), std::string::npos);
    EXPECT_NE(line.find(", 88 more 88.0"), std::string::npos);
}

TEST(FrameNotesTest, TimersNoteTheirScope) {
    engine::FrameNotes notes;
    notes.setRecording(true);
    {
        engine::FrameNotes::Timer decoding(notes, "picture", "bg.png");
        engine::FrameNotes::PhaseTimer drawing(notes, engine::FrameNotes::Phase::Draw);
        engine::FrameNotes::Timer repainting(notes, "repaint", "");
        repainting.stop("12k px in 2");
    }
    EXPECT_EQ(notes.noteCount(), 2u);
    const std::string line = notes.summary();
    EXPECT_NE(line.find("; repaint 12k px in 2 "), std::string::npos) << line;
    EXPECT_NE(line.find(", picture bg.png "), std::string::npos) << line;
    EXPECT_GE(notes.phaseSeconds(engine::FrameNotes::Phase::Draw), 0.0);
}

}  // namespace
