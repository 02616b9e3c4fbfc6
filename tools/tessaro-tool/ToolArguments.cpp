/*
 * Sorts a command's words into positionals and options in one pass in the constructor; the queries
 * then only read that result. A bad option doesn't stop the pass but leaves a message that makes
 * ok() false.
 */
#include "tools/tessaro-tool/ToolArguments.h"

#include <cstdio>
#include <cstdlib>

namespace tool {

ToolArguments::ToolArguments(const std::vector<std::string>& words,
                             const std::set<std::string>& flags,
                             const std::set<std::string>& valued) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Words in `valued` count as options without dashes, so "-o" can be one; other single-dash
        // words stay positional.
        const bool option = word.rfind("--", 0) == 0 || valued.count(word) != 0;
        if (!option) {
            _positionals.push_back(word);
        } else if (flags.count(word) != 0) {
            _options[word] = "";
        } else if (valued.count(word) != 0 && i + 1 < words.size()) {
            // The next word is taken even if it starts with "--"; a repeated option keeps its last
            // value.
            _options[word] = words[++i];
        } else if (valued.count(word) != 0) {
            _error = word + " needs a value";
        } else {
            _error = "unknown option " + word;
        }
    }
}

std::string ToolArguments::value(const std::string& option) const {
    const auto found = _options.find(option);
    return found == _options.end() ? std::string() : found->second;
}

bool ToolArguments::wholeNumber(const std::string& option, long low, long high, long& out) const {
    if (!has(option)) {
        return true;
    }
    const std::string text = value(option);
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // For empty text `end` already points at the terminator, hence the separate test; "12x" stops
    // at 'x' and is refused, leaving `out` untouched.
    if (text.empty() || *end != '\0' || number < low || number > high) {
        return false;
    }
    out = number;
    return true;
}

void ToolArguments::explainRefusal(const char* command, const char* usage) const {
    if (!ok()) {
        std::fprintf(stderr, "%s: %s\n", command, _error.c_str());
    }
    std::fprintf(stderr, "usage: %s\n", usage);
}

}  // namespace tool
