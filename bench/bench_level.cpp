// Parsing a 10 x 10 mission map with quests, as the game does when a level starts.
#include <benchmark/benchmark.h>

#include <string>

#include "game/level/MapReader.h"

namespace {

std::string tenByTenMap() {
    std::string text =
        "//MAP-MODE\r\nwidth:10\r\nheight:10\r\nturn_play:25\r\nstar_2:5\r\nstar_3:10\r\n"
        "item_1:1\r\nitem_2:1\r\nitem_3:1\r\nitem_4:1\r\nitem_5:1\r\ndrop_enable:0\r\n"
        "//MAP-QUEST\r\n1:20\r\n2:20\r\n21:5\r\n30:3\r\n";
    // Both sections get the same grid. A cell is row times column modulo 3, so row 2 reads
    // 0|2|1|0|2|1|0|2|1|0| and every row ends in CRLF like the header lines.
    for (const char* section : {"//MAP-DROP\r\n", "//MAP-BREAK\r\n"}) {
        text += section;
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 10; ++column) {
                text += std::to_string((row * column) % 3) + "|";
            }
            text += "\r\n";
        }
    }
    return text;
}

void BM_ParseTenByTenMapWithQuests(benchmark::State& state) {
    // The text is built once, before the loop, so only the parsing is timed, with no file reading
    // in it.
    const std::string text = tenByTenMap();
    for (auto _ : state) {
        MapConfig map = MapReader::getInstance()->readerMapText(text);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_ParseTenByTenMapWithQuests)->Unit(benchmark::kMicrosecond);

}  // namespace
