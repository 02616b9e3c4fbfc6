// ScriptParam: one word a script command takes after its name, and how to check it. Every
// command declares its words when it joins the runner's table, so a script is checked whole
// when it loads, new commands included, before anything runs.
//
//     runner.addCommand("press", {ScriptParam::word("picture"),
//     ScriptParam::count("nth").optional()},
//                       [](ScriptRunner::Step& step) { ... step.word(0) ... step.count(1, 1) ...
//                       });
#pragma once

#include <string>
#include <vector>

namespace tessaro::desktop {

class ScriptParam {
  public:
    enum class Kind { Number, Count, Word, PlainName, Choice };

    // A finite number, zero or more (seconds, device units).
    static ScriptParam number(std::string name) { return {Kind::Number, std::move(name), {}}; }
    // A whole number, zero or more (moves, a scene code, the nth button).
    static ScriptParam count(std::string name) { return {Kind::Count, std::move(name), {}}; }
    // Any word (a picture name, a screenshot name).
    static ScriptParam word(std::string name) { return {Kind::Word, std::move(name), {}}; }
    // A file's own name, to be put inside a folder the runner owns: no folder separators and
    // no "..", so that no script writes outside it.
    static ScriptParam plainName(std::string name) {
        return {Kind::PlainName, std::move(name), {}};
    }
    // One of a few words ("back", or a dialog's name).
    static ScriptParam oneOf(std::string name, std::vector<std::string> words) {
        return {Kind::Choice, std::move(name), std::move(words)};
    }
    // This word and the ones after it may be left out.
    ScriptParam optional() const {
        ScriptParam copy = *this;
        copy._optional = true;
        return copy;
    }

    Kind kind() const { return _kind; }
    const std::string& name() const { return _name; }
    bool isOptional() const { return _optional; }

    // Empty when `word` fits; otherwise why not, for the script's author.
    std::string check(const std::string& word) const;

    // Reads a word already checked as a number or a count.
    static float toNumber(const std::string& word);
    static int toCount(const std::string& word);

    // The words of a command line against its parameters: empty when they fit.
    static std::string checkAll(const std::vector<ScriptParam>& params,
                                const std::vector<std::string>& words);

  private:
    ScriptParam(Kind kind, std::string name, std::vector<std::string> choices)
        : _kind(kind), _name(std::move(name)), _choices(std::move(choices)) {}

    Kind _kind;
    std::string _name;
    std::vector<std::string> _choices;
    bool _optional = false;
};

// Bytes a terminal would take as control codes or that are not plain text, as \xNN, so that a
// binary file named as a script never writes raw bytes to the terminal.
std::string escapedForTerminal(const std::string& text);

}  // namespace tessaro::desktop
