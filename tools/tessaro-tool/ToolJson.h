// The JSON the tool's commands print: texts quoted with the escapes JSON needs.
//
//     std::printf("{%s:%d}\n", tool::jsonText("max_level").c_str(), 60);
#pragma once

#include <string>

namespace tool {

// A JSON string of `text`; bytes that are not UTF-8 are escaped as the code point of the same
// number.
std::string jsonText(const std::string& text);

}  // namespace tool
