// One entry of the local top list: a player's name and score.
#pragma once

#include <cstdint>
#include <string>

namespace libs {

struct TopUser {
    std::string name;
    std::int32_t score = 0;
};

}  // namespace libs
