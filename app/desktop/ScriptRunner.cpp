#include "app/desktop/ScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

ScriptRunner::ScriptRunner(Environment environment) : _env(std::move(environment)) {
    addBuiltinCommands();
}

void ScriptRunner::addCommand(const std::string& name, Command command) {
    _commands[name] = std::move(command);
}

bool ScriptRunner::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    loadText(text.str());
    return true;
}

void ScriptRunner::loadText(const std::string& text) {
    _lines.clear();
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        raw = raw.substr(0, raw.find('#'));
        std::istringstream words(raw);
        Line line;
        line.number = number;
        if (!(words >> line.name)) {
            continue;
        }
        for (std::string word; words >> word;) {
            line.args.push_back(word);
        }
        _lines.push_back(std::move(line));
    }
    _current = 0;
    _frame = 0;
    _elapsed = 0;
    _finished = false;
    _exitCode = 0;
}

void ScriptRunner::tick(float dt) {
    if (_finished) {
        return;
    }
    if (_frame > 0) {
        _elapsed += dt;
    }
    while (_current < _lines.size() && !_finished) {
        const Line& line = _lines[_current];
        auto command = _commands.find(line.name);
        if (command == _commands.end()) {
            fail(line, "unknown command");
            return;
        }
        Step step{line.args, _frame, _elapsed, {}};
        Status status = command->second(step);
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

bool ScriptRunner::numbers(const Args& args, std::size_t count, float* out) {
    if (args.size() < count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        char* end = nullptr;
        out[i] = std::strtof(args[i].c_str(), &end);
        if (end == args[i].c_str() || *end != '\0') {
            return false;
        }
    }
    return true;
}

engine::Vec2 ScriptRunner::deviceToDesign(float x, float y) {
    float scale = engine::Director::getInstance()->getDesignResolutionSize().width / kDeviceWidth;
    return engine::Vec2(x * scale, y * scale);
}

void ScriptRunner::addBuiltinCommands() {
    addCommand("wait", [](Step& step) {
        float seconds = 0;
        if (!numbers(step.args, 1, &seconds) || seconds < 0) {
            return failWith(step, "needs a number of seconds");
        }
        return step.elapsed + kTimeSlack >= seconds ? Status::Done : Status::Running;
    });
    addCommand("tap", [](Step& step) {
        float at[2];
        if (!numbers(step.args, 2, at)) {
            return failWith(step, "needs x and y");
        }
        engine::Vec2 point = deviceToDesign(at[0], at[1]);
        // Down on one frame and up on the next, as a quick finger.
        touch(step.frame == 0 ? engine::EventTouch::Code::Began : engine::EventTouch::Code::Ended,
              point);
        return step.frame == 0 ? Status::Running : Status::Done;
    });
    addCommand("drag", [](Step& step) {
        float v[5];
        if (!numbers(step.args, 5, v) || v[4] < 0) {
            return failWith(step, "needs x1 y1 x2 y2 seconds");
        }
        engine::Vec2 from = deviceToDesign(v[0], v[1]), to = deviceToDesign(v[2], v[3]);
        if (step.frame == 0) {
            touch(engine::EventTouch::Code::Began, from);
            return Status::Running;
        }
        float t = v[4] > 0 ? std::min(1.0f, (step.elapsed + kTimeSlack) / v[4]) : 1.0f;
        touch(engine::EventTouch::Code::Moved, from + (to - from) * t);
        if (t < 1) {
            return Status::Running;
        }
        touch(engine::EventTouch::Code::Ended, to);
        return Status::Done;
    });
    addCommand("shot", [this](Step& step) {
        if (step.args.empty()) {
            return failWith(step, "needs a name");
        }
        std::string path = _env.screenshotDir + "/" + step.args[0] + ".png";
        if (!engine::Director::getInstance()->saveScreenshot(path)) {
            return failWith(step, "could not save " + path);
        }
        return Status::Done;
    });
    addCommand("background", [this](Step&) {
        if (_env.background) {
            _env.background();
        }
        return Status::Done;
    });
    addCommand("foreground", [this](Step&) {
        if (_env.foreground) {
            _env.foreground();
        }
        return Status::Done;
    });
    addCommand("quit", [this](Step&) {
        _finished = true;
        return Status::Done;
    });
}

}  // namespace tessaro::desktop
