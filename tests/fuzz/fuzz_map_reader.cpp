// Any text as a map or configuration file: parsing never faults.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/level/MapReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const MapConfig map = MapReader::getInstance()->readerMapText(text);
    (void)map.getSetting("width");
    return 0;
}
