// Any text as the text table: parsing never faults and the two fixed keys are always there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/libs/WXmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WXmlReader::Table table =
        WXmlReader::parseTable(std::string(reinterpret_cast<const char*>(data), size));
    if (table.count("") != 1 || table.count(" ") != 1) {
        std::abort();
    }
    return 0;
}
