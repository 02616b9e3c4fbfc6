// The local top list of names and scores, highest first, saved in the store under
// "TOP_NAME_n" and "TOP_SCORE_n" for n = 1 … N (5 unless changed). The name texts are
// enciphered by the store like every saved text.
//
//     WTop::getInstance()->insertScore("Ada", 1200);
//     int place = WTop::getInstance()->getPositionByName("Ada");   // 1-based, 0 if absent
//     WTop::getInstance()->saveUserData();
#pragma once

#include <string>
#include <vector>

#include "game/libs/TopUser.h"

class WTop {
  public:
    // Created on first use, reading the saved list.
    static WTop* getInstance();

    // Adds the entry; the list may grow beyond N, only the first N are saved.
    void insertScore(const std::string& name, int score);
    // The 1-based position of the name, searching from the lowest score up; 0 when absent or
    // for the empty name.
    int getPositionByName(const std::string& name);
    int getScoreByName(const std::string& name);
    // "" outside 1 … list length.
    std::string getNameByPosition(int position);
    // Writes positions 1 … N, with an empty name and 0 where the list is shorter.
    void saveUserData();
    // A different N reads the saved list again.
    void setTopNumber(int number);
    int getTopNumber() const { return _topNumber; }
    // Replaces the list with what the store holds now.
    void reloadUserData();

  private:
    WTop();
    void _sort();
    // The index of the name's entry from the lowest score up, or -1.
    int _indexOf(const std::string& name);

    int _topNumber = 5;
    std::vector<libs::TopUser> _users;
};
