// ScreenTable: which class builds each screen and each hosted dialog, written once for the root
// scene's and the dialog host's factory tables (they live below the screens they build).
//
//     ScreenTable::registerAll();   // before BaseScene::getInstance()
#pragma once

namespace ScreenTable {

void registerScreens();
void registerDialogs();
inline void registerAll() {
    registerScreens();
    registerDialogs();
}

}  // namespace ScreenTable
