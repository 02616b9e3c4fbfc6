/*
 * Checks the words of a script line against declared parameters and reads fitting words as
 * numbers. checkAll tests how many words there are, then hands each to its own parameter's check
 * and returns the first complaint; an empty string means that they fit. The checks and the readers
 * share the same two parsers, so both agree on what counts as a number.
 */
#include "app/desktop/ScriptParam.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tessaro::desktop {
namespace {

bool parseNumber(const std::string& word, float& out) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtof never clears errno, so an ERANGE left by an earlier call would refuse a good number.
    errno = 0;
    out = std::strtof(word.c_str(), &end);
    // The whole word must be used up: "1.5x" stops at the x and is refused. "1e99" fails on
    // ERANGE, "inf" and "nan" on isfinite.
    return end != word.c_str() && *end == '\0' && errno != ERANGE && std::isfinite(out) && out >= 0;
}

bool parseCount(const std::string& word, int& out) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so atoi cannot overflow. Signs
    // and points are refused as non-digits.
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != word.npos) {
        return false;
    }
    out = std::atoi(word.c_str());
    return true;
}

std::string quoted(const std::string& word) {
    return "\"" + escapedForTerminal(word) + "\"";
}

}  // namespace

std::string ScriptParam::check(const std::string& word) const {
    float number = 0;
    int count = 0;
    switch (_kind) {
        case Kind::Number:
            return parseNumber(word, number)
                       ? ""
                       : _name + " must be a finite number, 0 or more, not " + quoted(word);
        case Kind::Count:
            return parseCount(word, count)
                       ? ""
                       : _name + " must be a whole number, 0 or more, not " + quoted(word);
        case Kind::Word:
            return "";
        case Kind::PlainName:
            // Two dots are refused anywhere, so "a..b" fails too.
            return word.find_first_of("/\\") == std::string::npos &&
                           word.find("..") == std::string::npos
                       ? ""
                       : _name + " must be a plain name, without folders or \"..\", not " +
                             quoted(word);
        case Kind::Choice:
            for (const std::string& choice : _choices) {
                if (word == choice) {
                    return "";
                }
            }
            std::string words;
            for (const std::string& choice : _choices) {
                words += (words.empty() ? "" : ", ") + choice;
            }
            return _name + " must be one of " + words + ", not " + quoted(word);
    }
    return "";
}

float ScriptParam::toNumber(const std::string& word) {
    float number = 0;
    // parseNumber stores its result even when it refuses the word: "-3" leaves -3 in number, so
    // the answer must depend on the flag.
    return parseNumber(word, number) ? number : 0;
}

int ScriptParam::toCount(const std::string& word) {
    int count = 0;
    return parseCount(word, count) ? count : 0;
}

std::string ScriptParam::checkAll(const std::vector<ScriptParam>& params,
                                  const std::vector<std::string>& words) {
    // Counts the parameters before the first optional one. For a required and then an optional
    // parameter this gives 1, so one or two words fit.
    std::size_t required = 0;
    while (required < params.size() && !params[required].isOptional()) {
        ++required;
    }
    if (words.size() < required || words.size() > params.size()) {
        std::string shape;
        for (const ScriptParam& param : params) {
            shape += " " + (param.isOptional() ? "[" + param.name() + "]" : param.name());
        }
        return params.empty() ? "takes no words"
                              : "takes" + shape + " (" + std::to_string(words.size()) +
                                    (words.size() == 1 ? " word" : " words") + " given)";
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string why = params[i].check(words[i]);
        if (!why.empty()) {
            return why;
        }
    }
    return "";
}

std::string escapedForTerminal(const std::string& text) {
    std::string out;
    for (char byte : text) {
        // Where char is signed, byte 0xe9 would be negative and print as ffffffe9; the cast keeps
        // it at two digits.
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += byte;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace tessaro::desktop
