/*
 * Loads a script into checked lines and plays them frame by frame. loadText resets the play state,
 * splits each line into words and tests them against the command table, so a command must be added
 * before a script that uses it is loaded. tick then runs the current line's command, whose Status
 * says whether to call it again next frame, go on to the next line or end the script as failed.
 * _frame and _elapsed belong to the current line and return to zero when it is done.
 */
#include "app/desktop/ScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace tessaro::desktop {
namespace {

constexpr float kDeviceWidth = 800;
// Steps of 1/60 s add up to a hair less than their sum.
constexpr float kTimeSlack = 1e-4f;

using Status = ScriptRunner::Status;

void touch(engine::EventTouch::Code code, const engine::Vec2& design) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchAtDesignPoint(code, 0,
                                                                                      design);
}

Status failWith(ScriptRunner::Step& step, const std::string& why) {
    step.error = why;
    return Status::Failed;
}

}  // namespace

// The built-ins go in first, so a later addCommand can replace them. Some of them capture this, so
// the runner must stay at the address where it was built.
ScriptRunner::ScriptRunner(Environment environment) : _env(std::move(environment)) {
    addBuiltinCommands();
}

void ScriptRunner::addCommand(const std::string& name, std::vector<ScriptParam> params,
                              Command command) {
    _commands[name] = Entry{std::move(params), std::move(command)};
}

bool ScriptRunner::loadFile(const std::string& path, std::string& error) {
    std::error_code ignored;
    // The error_code overload does not throw on a failed lookup. A missing file passes both tests
    // below and is reported by the read.
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    if (std::filesystem::is_directory(status)) {
        error = "script " + escapedForTerminal(path) + " is a folder, not a file";
        return false;
    }
    // A pipe, a terminal or a device may never end (/dev/zero); a script is a file on disc.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "script " + escapedForTerminal(path) + " is not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    // Asking for one byte over the limit tells a file of exactly 4194304 bytes, which is taken,
    // from a longer one, without reading the longer one whole.
    text.resize(kMostScriptBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file shorter than the buffer sets the fail bit along with eof, so only a failure without
    // eof is a read error.
    if (!in && !in.eof()) {
        error = "cannot read script " + escapedForTerminal(path);
        return false;
    }
    if (text.size() > kMostScriptBytes) {
        error = "script " + escapedForTerminal(path) + " holds more than " +
                std::to_string(kMostScriptBytes >> 20) + " MiB";
        return false;
    }
    if (!loadText(text, error)) {
        error = "script " + escapedForTerminal(path) + " has bad lines:\n" + error;
        return false;
    }
    return true;
}

bool ScriptRunner::loadText(const std::string& text, std::string& error) {
    _lines.clear();
    _current = 0;
    _frame = 0;
    _elapsed = 0;
    _finished = false;
    _exitCode = 0;
    error.clear();
    int bad = 0;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        // The cut falls at the first "#" even inside a word. Without one, find gives npos and
        // substr keeps the whole line.
        raw = raw.substr(0, raw.find('#'));
        std::istringstream words(raw);
        Line line;
        line.number = number;
        // Blank and comment lines are not stored, yet they still advance number, so reports match
        // the file.
        if (!(words >> line.name)) {
            continue;
        }
        for (std::string word; words >> word;) {
            // Every word gets an entry here, even a name, so that numbers and args share their
            // indices.
            line.numbers.push_back(ScriptParam::toNumber(word));
            line.args.push_back(word);
        }
        const std::string why = check(line);
        // ++bad runs before the comparison, so lines past the limit are still counted: 23 bad
        // lines list 20 and then "... and 3 more".
        if (!why.empty() && ++bad <= kMostReportedLines) {
            error += "script line " + std::to_string(number) + ": " + why + "\n";
        }
        _lines.push_back(std::move(line));
    }
    if (bad > kMostReportedLines) {
        error += "... and " + std::to_string(bad - kMostReportedLines) + " more bad lines\n";
    }
    if (bad > 0) {
        // At least one bad line was listed, so error ends in a newline that can be dropped.
        error.pop_back();
        _lines.clear();
        _finished = true;
        _exitCode = 1;
        return false;
    }
    return true;
}

std::string ScriptRunner::check(const Line& line) const {
    auto command = _commands.find(line.name);
    if (command == _commands.end()) {
        return "unknown command \"" + escapedForTerminal(line.name.substr(0, 40)) + "\"";
    }
    const std::string why = ScriptParam::checkAll(command->second.params, line.args);
    return why.empty() ? "" : line.name + " " + why;
}

void ScriptRunner::tick(float dt) {
    if (_finished) {
        return;
    }
    // The first call sees 0 elapsed, since that dt passed before the command began. With dt 0.5,
    // "wait 1" sees 0, 0.5 and 1.0 and is done on its third call.
    if (_frame > 0) {
        _elapsed += dt;
    }
    while (_current < _lines.size() && !_finished) {
        const Line& line = _lines[_current];
        // Step refers to the words inside _lines, so a command must not load another script while
        // it runs.
        Step step{line.args, line.numbers, _frame, _elapsed, {}};
        // at() finds the name because loading refused unknown commands and nothing removes
        // entries.
        Status status = _commands.at(line.name).run(step);
        if (status == Status::Failed) {
            fail(line, step.error);
            return;
        }
        if (status == Status::Running) {
            ++_frame;
            return;
        }
        ++_current;
        _frame = 0;
        _elapsed = 0;
    }
    _finished = true;
}

double ScriptRunner::quietSeconds() const {
    if (_finished) {
        return std::numeric_limits<double>::infinity();
    }
    // Holds for a script without commands before its first tick; 0 lets that tick come and finish
    // it.
    if (_current >= _lines.size()) {
        return 0;
    }
    const Line& line = _lines[_current];
    // Recognised by name, so a replacement for "wait" must keep its seconds as the first word.
    // After 0.5 s of "wait 2" the answer is 1.5.
    if (line.name == "wait" && _frame > 0) {
        return line.numbers.at(0) - _elapsed;
    }
    return 0;
}

void ScriptRunner::fail(const Line& line, const std::string& why) {
    std::string message = "script line " + std::to_string(line.number) + ": " + line.name +
                          " failed" + (why.empty() ? "" : ": " + why);
    if (_env.report) {
        _env.report(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    _finished = true;
    _exitCode = 1;
}

engine::Vec2 ScriptRunner::deviceToDesign(float x, float y) {
    // The scale from the widths serves both axes, so shapes keep their proportions: a design 400
    // wide gives 0.5, and (200, 100) becomes (100, 50).
    float scale = engine::Director::getInstance()->getDesignResolutionSize().width / kDeviceWidth;
    return engine::Vec2(x * scale, y * scale);
}

void ScriptRunner::addBuiltinCommands() {
    using P = ScriptParam;
    addCommand("wait", {P::number("seconds")}, [](Step& step) {
        return step.elapsed + kTimeSlack >= step.number(0) ? Status::Done : Status::Running;
    });
    addCommand("tap", {P::number("x"), P::number("y")}, [](Step& step) {
        engine::Vec2 point = deviceToDesign(step.number(0), step.number(1));
        // Down on one frame and up on the next, as a quick finger.
        touch(step.frame == 0 ? engine::EventTouch::Code::Began : engine::EventTouch::Code::Ended,
              point);
        return step.frame == 0 ? Status::Running : Status::Done;
    });
    addCommand(
        "drag",
        {P::number("x1"), P::number("y1"), P::number("x2"), P::number("y2"), P::number("seconds")},
        [](Step& step) {
            engine::Vec2 from = deviceToDesign(step.number(0), step.number(1));
            engine::Vec2 to = deviceToDesign(step.number(2), step.number(3));
            const float seconds = step.number(4);
            if (step.frame == 0) {
                touch(engine::EventTouch::Code::Began, from);
                return Status::Running;
            }
            // A drag of 0 seconds skips the division and lands on its second frame. The cap at 1
            // keeps a long frame from overshooting the end point.
            float t = seconds > 0 ? std::min(1.0f, (step.elapsed + kTimeSlack) / seconds) : 1.0f;
            touch(engine::EventTouch::Code::Moved, from + (to - from) * t);
            if (t < 1) {
                return Status::Running;
            }
            touch(engine::EventTouch::Code::Ended, to);
            return Status::Done;
        });
    addCommand("shot", {P::plainName("name")}, [this](Step& step) {
        // The folder named on the command line is made on the first shot, as a tester expects
        // of a fresh output folder; a folder that cannot be made fails as the save would.
        std::error_code ignored;
        std::filesystem::create_directories(_env.screenshotDir, ignored);
        std::string path = _env.screenshotDir + "/" + step.word(0) + ".png";
        if (!engine::Director::getInstance()->saveScreenshot(path)) {
            return failWith(step, "could not save " + path);
        }
        return Status::Done;
    });
    addCommand("background", {}, [this](Step&) {
        // Calling an empty std::function would throw, so without a callback the command simply
        // passes.
        if (_env.background) {
            _env.background();
        }
        return Status::Done;
    });
    addCommand("foreground", {}, [this](Step&) {
        if (_env.foreground) {
            _env.foreground();
        }
        return Status::Done;
    });
    addCommand("quit", {}, [this](Step&) {
        // Ends the loop in tick, so later lines do not run; the exit code stays 0.
        _finished = true;
        return Status::Done;
    });
}

}  // namespace tessaro::desktop
