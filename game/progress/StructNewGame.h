// StructNewGame: the texts of the game the promotion box shows, as the promotion answer gave
// them. All empty until an answer arrives.
#pragma once

#include <string>

struct StructNewGame {
    std::string name;
    std::string content;
    std::string link;
    std::string image;

    bool operator==(const StructNewGame&) const = default;
};
