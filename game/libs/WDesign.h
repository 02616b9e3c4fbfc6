// The two sizes every screen is laid out with: the design size (the engine's design resolution,
// 480 wide) and the device size (800 wide, the units screens and dialogs are laid out in).
//
//     WDesign::setDeviceSize({800, 1422});
//     panel->setScale(WDesign::getScale());   // device layout drawn at design size
#pragma once

#include "engine/base/Size.h"

class WDesign {
  public:
    static void setDesignSize(const engine::Size& size);
    static void setDeviceSize(const engine::Size& size);
    static engine::Size getDesignSize();
    static engine::Size getDeviceSize();
    // Design width over device width; 1 while either width is 0.
    static float getScale();
};
