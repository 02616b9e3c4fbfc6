/*
 * Translates video kinds to host codes and names, and codes back to kinds, through one table.
 */
#include "game/bridge/BridgeTypes.h"

#include <array>

namespace {

struct VideoRow {
    const char* name;
    const char* code;
};

// Rows must stay in VideoType order, since the index is the kind. Codes do not follow it: kind 0
// has code "2", and "2" reads back as 0.
constexpr std::array<VideoRow, 3> kVideos = {{
    {"VIDEO_FREE_GOLD", "2"},
    {"VIDEO_FREE_BEAN", "1"},
    {"VIDEO_FREE_HEALTH", "3"},
}};

}  // namespace

bool isVideoType(int value) {
    return value >= 0 && value < static_cast<int>(kVideos.size());
}

std::string videoCode(int type) {
    return isVideoType(type) ? kVideos[static_cast<std::size_t>(type)].code : "";
}

std::string videoName(int type) {
    return isVideoType(type) ? kVideos[static_cast<std::size_t>(type)].name : "";
}

int videoTypeOfCode(const std::string& code) {
    for (std::size_t i = 0; i < kVideos.size(); ++i) {
        if (code == kVideos[i].code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
