/*
 * Sums seconds per phase and collects a bounded list of costly jobs for one turn of the loop, then
 * prints both as one line of milliseconds. The scoped timers read the steady clock when built and
 * hand over the difference when they end, testing the recording flag at that point. Phases add up
 * and notes pile up until clear, so the loop has to call it between turns.
 */
#include "engine/core/FrameNotes.h"

#include <cstdio>

#include "engine/base/PrintableText.h"

namespace engine {
namespace {

double secondsSince(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void appendMs(std::string& line, double seconds) {
    char number[32];
    std::snprintf(number, sizeof number, "%.1f", seconds * 1000);
    line += number;
}

}  // namespace

void FrameNotes::clear() {
    _phases.fill(0);
    _notes.clear();
    _dropped = 0;
    _droppedSeconds = 0;
    _decodes = 0;
}

void FrameNotes::addPhase(Phase phase, double seconds) {
    if (_recording) {
        _phases[static_cast<std::size_t>(phase)] += seconds;
    }
}

double FrameNotes::phaseSeconds(Phase phase) const {
    return _phases[static_cast<std::size_t>(phase)];
}

void FrameNotes::note(std::string_view kind, std::string_view what, double seconds) {
    if (!_recording) {
        return;
    }
    // Counted before the limit below, so the decode count stays whole even when the note itself is
    // dropped.
    if (kind == "picture" || kind.starts_with("sound")) {
        ++_decodes;
    }
    // Past the limit a note survives as a count and a time: two more of 2 ms and 3 ms end the line
    // with ", 2 more 5.0".
    if (_notes.size() == kMostNotes) {
        ++_dropped;
        _droppedSeconds += seconds;
        return;
    }
    // A rendered text may be a page long, span lines and hold any byte: the line shows its
    // start, printable and cut where a character ends.
    _notes.push_back({std::string(kind), printableText(what, kLongestWhat), seconds});
}

std::string FrameNotes::summary() const {
    std::string line = "update ";
    appendMs(line, phaseSeconds(Phase::Update));
    line += ", draw ";
    appendMs(line, phaseSeconds(Phase::Draw));
    line += " (window ";
    appendMs(line, phaseSeconds(Phase::Present));
    line += ")";
    for (std::size_t i = 0; i < _notes.size(); ++i) {
        line += i == 0 ? "; " : ", ";
        line += _notes[i].kind;
        line += ' ';
        if (!_notes[i].what.empty()) {
            line += _notes[i].what;
            line += ' ';
        }
        appendMs(line, _notes[i].seconds);
    }
    if (_dropped > 0) {
        line += ", " + std::to_string(_dropped) + " more ";
        appendMs(line, _droppedSeconds);
    }
    return line;
}

// `kind` is held as a view, so its text must outlive the timer; `what` is copied, and only while
// recording. If recording starts inside the scope, the note has an empty name, which the summary
// leaves out.
FrameNotes::Timer::Timer(FrameNotes& notes, std::string_view kind, std::string_view what)
    : _notes(notes), _kind(kind), _started(std::chrono::steady_clock::now()) {
    if (_notes.isRecording()) {
        _what = what;
    }
}

FrameNotes::Timer::~Timer() {
    if (!_stopped && _notes.isRecording()) {
        _notes.note(_kind, _what, secondsSince(_started));
    }
}

void FrameNotes::Timer::stop(std::string_view what) {
    if (!_stopped && _notes.isRecording()) {
        _notes.note(_kind, what, secondsSince(_started));
    }
    // Set even when not recording, so that switching recording on before the scope ends adds no
    // late note.
    _stopped = true;
}

FrameNotes::PhaseTimer::PhaseTimer(FrameNotes& notes, Phase phase)
    : _notes(notes), _phase(phase), _started(std::chrono::steady_clock::now()) {}

FrameNotes::PhaseTimer::~PhaseTimer() {
    if (_notes.isRecording()) {
        _notes.addPhase(_phase, secondsSince(_started));
    }
}

}  // namespace engine
