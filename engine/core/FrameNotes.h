// FrameNotes: where one turn of the frame loop spent its time, for the desktop program's
// --verbose log of slow frames. The loop times its phases (input and updates, drawing, handing
// the picture to the window); costly one-off work (a picture or a sound decoded, a text
// rendered, a screen changed) is noted with what it was. Nothing is kept until recording is
// turned on, so a game nobody watches pays one flag test per note.
//
//     auto& notes = engine::Director::getInstance()->frameNotes();
//     {
//         engine::FrameNotes::Timer timer(notes, "picture", path);  // noted when it goes
//         decode(path);
//     }
//     notes.summary();  // "update 0.4, draw 5.1 (window 2.2); picture ingame/a.png 4.0"
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameNotes {
  public:
    enum class Phase { Update, Draw, Present };

    void setRecording(bool recording) { _recording = recording; }
    bool isRecording() const { return _recording; }
    // A new turn of the loop: forgets the last one's phases and notes.
    void clear();
    void addPhase(Phase phase, double seconds);
    double phaseSeconds(Phase phase) const;
    // `what` is kept printable and at most kLongestWhat bytes long.
    void note(std::string_view kind, std::string_view what, double seconds);
    static constexpr std::size_t kLongestWhat = 60;
    std::size_t noteCount() const { return _notes.size() + _dropped; }
    // Pictures and sounds decoded in this turn.
    std::size_t decodeCount() const { return _decodes; }
    // Milliseconds, one decimal: the phases, then the notes in the order they happened.
    std::string summary() const;

    // Times a scope and notes it on the way out (when recording).
    class Timer {
      public:
        Timer(FrameNotes& notes, std::string_view kind, std::string_view what);
        ~Timer();
        // Notes it now, naming it `what` (known only at its end); the end of scope adds nothing.
        void stop(std::string_view what);
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;

      private:
        FrameNotes& _notes;
        std::string_view _kind;
        std::string _what;
        std::chrono::steady_clock::time_point _started;
        bool _stopped = false;
    };

    // Adds a scope's time to one phase (when recording).
    class PhaseTimer {
      public:
        PhaseTimer(FrameNotes& notes, Phase phase);
        ~PhaseTimer();
        PhaseTimer(const PhaseTimer&) = delete;
        PhaseTimer& operator=(const PhaseTimer&) = delete;

      private:
        FrameNotes& _notes;
        Phase _phase;
        std::chrono::steady_clock::time_point _started;
    };

  private:
    struct Note {
        std::string kind;
        std::string what;
        double seconds;
    };
    // A screen's build may decode dozens of pictures; the line names the first ones.
    static constexpr std::size_t kMostNotes = 12;

    bool _recording = false;
    std::array<double, 3> _phases{};
    std::vector<Note> _notes;
    std::size_t _dropped = 0;
    double _droppedSeconds = 0;
    std::size_t _decodes = 0;
};

}  // namespace engine
