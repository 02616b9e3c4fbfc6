// Any bytes as the promotion server's answer: reading it never faults, and the record it
// leaves is either the one before or one read from the answer's first object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/UserDefault.h"
#include "game/progress/DatabaseController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        // The controller reads the saved level when it is made; nothing here is kept.
        engine::UserDefault::setInstance(engine::UserDefault::open(":memory:"));
        return true;
    }();
    (void)ready;
    auto* db = DatabaseController::getInstance();
    db->_endRequestNewGame(R"([{"newgame_name":"before"}])");
    db->_endRequestNewGame(std::string(reinterpret_cast<const char*>(data), size));
    if (db->isRequesting() || (!db->isLoaded() && db->getNewGame().name != "before")) {
        std::abort();
    }
    return 0;
}
