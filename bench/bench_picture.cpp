// Decoding the loading picture (800x1800 RGB), the one picture the first frame waits for: the
// usual texture decode (SDL_image, then the RGBA conversion) against the quick PNG decoder.
// Each round decodes into fresh memory, as the game's first decode does.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/scene/PngDecoder.h"

namespace {

std::vector<std::uint8_t> loadingPicture() {
    std::ifstream in(TESSARO_ASSET_DIR "/Resources_origin/bg/bg_loading.png", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void BM_DecodeLoadingPictureUsual(benchmark::State& state) {
    const auto bytes = loadingPicture();
    IMG_Init(IMG_INIT_PNG);
    for (auto _ : state) {
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SDL_Surface* decoded = IMG_Load_RW(stream, 1);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
        benchmark::DoNotOptimize(rgba->pixels);
        SDL_FreeSurface(decoded);
        SDL_FreeSurface(rgba);
    }
}

void BM_DecodeLoadingPictureQuick(benchmark::State& state) {
    const auto bytes = loadingPicture();
    for (auto _ : state) {
        SDL_Surface* rgba = engine::PngDecoder::decode(bytes);
        benchmark::DoNotOptimize(rgba->pixels);
        SDL_FreeSurface(rgba);
    }
}

}  // namespace

BENCHMARK(BM_DecodeLoadingPictureUsual)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLoadingPictureQuick)->Unit(benchmark::kMillisecond);
