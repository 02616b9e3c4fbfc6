// PrintableText: a text made safe for one log line. Bytes that are not printable UTF-8 (control
// characters, stray or broken sequences, a damaged file's binary) are written as \xNN, and a
// text longer than asked is cut where a character ends, never inside one.
//
//     engine::log("TextureCache: no picture %s", engine::printableText(name).c_str());
//     engine::printableText(text, 40);  // at most 40 bytes of it, then "..."
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

std::string printableText(std::string_view text, std::size_t mostBytes = std::string::npos);

}  // namespace engine
