// Any bytes as a coded file: decoding never faults; any bytes coded decode back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/protection/Huffman.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::Data bytes(data, data + size);
    (void)WEncrypt::Huffman::decode(bytes);
    const auto back = WEncrypt::Huffman::decode(WEncrypt::Huffman::encode(bytes));
    if (!back || *back != bytes) {
        std::abort();
    }
    return 0;
}
