// The kinds of rewarded video and the moments of play the host is told about.
//
//     WHelper::getInstance()->playVideo(videoCode(VIDEO_FREE_GOLD));   // sends "2"
//     WHelper::getInstance()->actionType(ACTION_TYPE_PAUSE);
#pragma once

#include <cstdint>
#include <string>

enum VideoType : std::int32_t {
    VIDEO_FREE_GOLD = 0,  // pays special items
    VIDEO_FREE_BEAN = 1,
    VIDEO_FREE_HEALTH = 2,
};

// True for the three kinds above; the host may answer with any number.
bool isVideoType(int value);
// The code the host knows the kind by ("2", "1", "3"); "" outside the table.
std::string videoCode(int type);
// The kind a host code names ("2" is VIDEO_FREE_GOLD); -1 for a code outside the table.
int videoTypeOfCode(const std::string& code);
// "VIDEO_FREE_GOLD" and its siblings; "" outside the table.
std::string videoName(int type);

enum ActionType : std::int32_t {
    ACTION_TYPE_END_GAME = 0,      // the result dialog of a game lost
    ACTION_TYPE_END_GAME_WON = 1,  // the result dialog of a game won (the end flag set)
    ACTION_TYPE_PAUSE = 2,
    ACTION_TYPE_HOME = 3,
};
