// Any text as a property list (sprite sheets, particle files): the reader stays in bounds and
// on the stack, and every value it gives answers its questions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Plist.h"

namespace {

void visit(const engine::PlistValue& value) {
    (void)value.asString();
    (void)value.asInt();
    (void)value.asBool();
    for (const auto& [key, child] : value.dict()) {
        visit(child);
    }
    for (const auto& child : value.array()) {
        visit(child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    visit(engine::parsePlist(text));
    (void)engine::parsePlistRect(text);
    return 0;
}
