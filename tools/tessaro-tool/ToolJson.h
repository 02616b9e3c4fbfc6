// The JSON the tool's commands print: texts quoted with the escapes JSON needs.
//
//     std::printf("{%s:%d}\n", tool::jsonText("max_level").c_str(), 60);
#pragma once

#include <string>

namespace tool {

std::string jsonText(const std::string& text);

}  // namespace tool
