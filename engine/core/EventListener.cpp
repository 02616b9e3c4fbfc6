/*
 * Creates the four kinds of listener as autoreleased objects, so a new one must be registered or
 * retained before the pool is drained at the end of the frame.
 */
#include "engine/core/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return makeAutoreleased<EventListenerTouchAllAtOnce>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return makeAutoreleased<EventListenerKeyboard>();
}

EventListenerCustom* EventListenerCustom::create(const std::string& name,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = makeAutoreleased<EventListenerCustom>();
    // Set before the listener is returned, since the class has no setter for its name.
    listener->_name = name;
    listener->onEvent = std::move(callback);
    return listener;
}

}  // namespace engine
