// ScriptRunner: plays an input script on the main thread between frames, one command a line
// ("#" starts a comment). Commands come from a table: the runner brings wait, tap, drag, shot,
// background, foreground and quit; the game adds its own (expect-scene, autoplay, ...) with
// addCommand(), declaring the words each takes. A script is checked whole when it loads: every
// line whose command is unknown or whose words do not fit is reported at once, with its line
// number, and nothing runs. A command runs for as many frames as it needs; when it fails, the
// runner reports one line naming the command and its line number and finishes with exit code 1.
// A script that reaches its end (or quit) finishes with 0.
//
//     ScriptRunner runner(environment);
//     runner.addCommand("expect-scene", {ScriptParam::count("scene")},
//                       [](ScriptRunner::Step& step) { ... step.count(0) ... });
//     if (runner.loadFile("smoke.txt", error)) director->setInputPump([&] { runner.tick(dt); });
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/desktop/ScriptParam.h"
#include "engine/base/Vec2.h"

namespace tessaro::desktop {

class ScriptRunner {
  public:
    using Args = std::vector<std::string>;  // the words after the command's name
    enum class Status { Running, Done, Failed };

    // What a command sees on each frame it runs. Its words were checked against its
    // parameters when the script loaded, so the readers below need no checks of their own.
    struct Step {
        const Args& args;
        // Each word read as a number when the script loaded (0 for a word that is none): a
        // command that waits reads its number every frame.
        const std::vector<float>& numbers;
        int frame = 0;      // 0 on the command's first frame
        float elapsed = 0;  // game seconds since its first frame
        std::string error;  // why, when the command answers Failed

        bool has(std::size_t i) const { return i < args.size(); }
        float number(std::size_t i) const { return numbers.at(i); }
        // An optional count reads as `absent` when the script left it out.
        int count(std::size_t i, int absent = 0) const {
            return has(i) ? ScriptParam::toCount(args[i]) : absent;
        }
        const std::string& word(std::size_t i) const { return args.at(i); }
    };
    using Command = std::function<Status(Step& step)>;

    struct Environment {
        std::string screenshotDir = ".";
        std::function<void()> background;
        std::function<void()> foreground;
        // Where the failure line goes (stderr when empty).
        std::function<void(const std::string&)> report;
    };

    explicit ScriptRunner(Environment environment);

    // A command of the same name replaces the one before.
    void addCommand(const std::string& name, std::vector<ScriptParam> params, Command command);
    bool hasCommand(const std::string& name) const { return _commands.contains(name); }

    // False, with the reason in `error` (one line per bad script line, each with its number),
    // when the file cannot be read or a line does not check; then nothing runs.
    bool loadFile(const std::string& path, std::string& error);
    bool loadText(const std::string& text, std::string& error);

    // The most bad lines one report lists (a binary file would otherwise fill the terminal).
    static constexpr int kMostReportedLines = 20;
    // Far more than any script a tester writes; a larger file is not a script.
    static constexpr std::size_t kMostScriptBytes = 4u << 20;

    // The script's share of one frame: the current command goes on, and the ones after it start
    // at once as long as each finishes straight away.
    void tick(float dt);
    bool isFinished() const { return _finished; }
    // Game seconds in which ticks would do nothing but count time (a wait under way); 0 when
    // the next tick may act, infinity once the script is over.
    double quietSeconds() const;
    int exitCode() const { return _exitCode; }

    // Device units (800 wide, origin bottom left) to design points.
    static engine::Vec2 deviceToDesign(float x, float y);

  private:
    struct Line {
        int number = 0;
        std::string name;
        Args args;
        std::vector<float> numbers;
    };
    struct Entry {
        std::vector<ScriptParam> params;
        Command run;
    };
    void addBuiltinCommands();
    // Empty when the line names a known command with fitting words.
    std::string check(const Line& line) const;
    void fail(const Line& line, const std::string& why);

    Environment _env;
    std::map<std::string, Entry> _commands;
    std::vector<Line> _lines;
    std::size_t _current = 0;
    int _frame = 0;
    float _elapsed = 0;
    bool _finished = false;
    int _exitCode = 0;
};

}  // namespace tessaro::desktop
