// Deciphering a 1 MiB ".pack" asset, as a start-up read of a large enciphered file would.
#include <benchmark/benchmark.h>

#include <string>

#include "game/protection/AssetCipher.h"

namespace {

void BM_DecipherOneMebibytePack(benchmark::State& state) {
    std::string plain(1 << 20, '\0');
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // The twelve characters repeat in turn, so the index never reaches the literal's closing
        // zero byte.
        plain[i] = static_cast<char>("0123456789|\n"[i % 12]);
    }
    const engine::Data packed = AssetCipher::encipher(plain, "plume.k4r");
    // A view, not a copy: `packed` has to stay alive and unchanged while the loop runs.
    const std::string_view bytes(reinterpret_cast<const char*>(packed.data()), packed.size());
    for (auto _ : state) {
        auto result = AssetCipher::decipher(bytes, "plume.k4r");
        benchmark::DoNotOptimize(result);
    }
    // The throughput counts the enciphered bytes read, not the plain ones produced.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(packed.size()));
}
BENCHMARK(BM_DecipherOneMebibytePack)->Unit(benchmark::kMillisecond);

}  // namespace
