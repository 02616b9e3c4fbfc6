// ScriptRunner: plays an input script on the main thread between frames, one command a line
// ("#" starts a comment). Commands come from a table: the runner brings wait, tap, drag, shot,
// background, foreground and quit; the game adds its own (expect-scene, autoplay, ...) with
// addCommand(). A command runs for as many frames as it needs; when it fails, the runner
// reports one line naming the command and its line number and finishes with exit code 1. A
// script that reaches its end (or quit) finishes with 0.
//
//     ScriptRunner runner(environment);
//     runner.addCommand("expect-scene", [](ScriptRunner::Step& step) { ... });
//     if (runner.loadFile("smoke.txt", error)) director->setInputPump([&] { runner.tick(dt); });
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace tessaro::desktop {

class ScriptRunner {
  public:
    using Args = std::vector<std::string>;  // the words after the command's name
    enum class Status { Running, Done, Failed };

    // What a command sees on each frame it runs.
    struct Step {
        const Args& args;
        int frame = 0;      // 0 on the command's first frame
        float elapsed = 0;  // game seconds since its first frame
        std::string error;  // why, when the command answers Failed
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

    void addCommand(const std::string& name, Command command);
    bool hasCommand(const std::string& name) const { return _commands.contains(name); }

    // False, with the reason in `error`, when the file cannot be read.
    bool loadFile(const std::string& path, std::string& error);
    void loadText(const std::string& text);

    // The script's share of one frame: the current command goes on, and the ones after it start
    // at once as long as each finishes straight away.
    void tick(float dt);
    bool isFinished() const { return _finished; }
    int exitCode() const { return _exitCode; }

    // Parses the numbers of a command's words; false when there are too few or one is no number.
    static bool numbers(const Args& args, std::size_t count, float* out);
    // Device units (800 wide, origin bottom left) to design points.
    static engine::Vec2 deviceToDesign(float x, float y);

  private:
    struct Line {
        int number = 0;
        std::string name;
        Args args;
    };
    void addBuiltinCommands();
    void fail(const Line& line, const std::string& why);

    Environment _env;
    std::map<std::string, Command> _commands;
    std::vector<Line> _lines;
    std::size_t _current = 0;
    int _frame = 0;
    float _elapsed = 0;
    bool _finished = false;
    int _exitCode = 0;
};

}  // namespace tessaro::desktop
