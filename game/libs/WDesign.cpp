/*
 * Holds the design and device sizes in one shared static and derives the layout scale from their
 * widths; heights play no part in it.
 */
#include "game/libs/WDesign.h"

namespace {

struct Sizes {
    engine::Size design;
    engine::Size device;
};

// Set once at start-up and read by every screen afterwards.
Sizes& sizes() {
    static Sizes held;
    return held;
}

}  // namespace

void WDesign::setDesignSize(const engine::Size& size) {
    sizes().design = size;
}

void WDesign::setDeviceSize(const engine::Size& size) {
    sizes().device = size;
}

engine::Size WDesign::getDesignSize() {
    return sizes().design;
}

engine::Size WDesign::getDeviceSize() {
    return sizes().device;
}

float WDesign::getScale() {
    const Sizes& held = sizes();
    // Guards the division before both sizes are set; with widths 480 and 800 the result is 0.6.
    if (held.design.width == 0 || held.device.width == 0) {
        return 1.0f;
    }
    return held.design.width / held.device.width;
}
