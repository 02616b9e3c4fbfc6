// JewelScoring: what a destroyed piece is worth in the mode being played, read once from its
// configuration. The first piece of a move is worth `origin`, each further one `addEach` more;
// a piece a special clears adds `addSpecial`; the last piece of a two-colour-special swap carries
// `clearMap` on top. Some modes raise every piece by a bonus in percent that grows with the level.
//
//     JewelScoring scoring = JewelScoring::read(pointsFile, levelsFile);
//     int shown = scoring.worth(movePoints, GameDefine::getInstance()->getLevelGame());
#pragma once

#include <map>

struct MapConfig;

struct JewelScoring {
    int origin = 0;      // "score_origin"
    int addEach = 0;     // "score_add_more"
    int addSpecial = 0;  // "score_add_special"
    int clearMap = 0;    // "score_special_clear_map"
    // "score_add_percent_level_N" by N; a level the table leaves out has none.
    std::map<int, int> bonusPercentByLevel;

    // The points from `points`' file, the per-level bonus from `levels`' (a mission's points come
    // from the missions' file, its bonus, if any, from its map).
    static JewelScoring read(const MapConfig& points, const MapConfig& levels);

    int bonusPercent(int level) const;
    // `points` raised by the bonus of `level`, rounded down as the label shows it.
    int worth(int points, int level) const;
};
