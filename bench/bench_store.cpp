// What a saved value and an asset lookup cost: a durable store write, a store read, and a
// file lookup answered from the cache or searched on disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// One directory for the whole run, removed when the program ends.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        // mkdtemp replaces the six X characters in place with a unique ending, so the pattern must
        // be a writable string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX");
        _path = std::string(mkdtemp(pattern.data())) + "/";
    }
    ~ScratchDirectory() { std::filesystem::remove_all(_path); }
    const std::string& path() const { return _path; }

  private:
    std::string _path;
};

// The directory is made on the first call and shared by every later one, so each benchmark uses a
// file name of its own in it. Being static, it goes at program exit, after the stores local to the
// benchmarks are closed.
std::string scratchDirectory() {
    static const ScratchDirectory dir;
    return dir.path();
}

// A file lookup over a tiny asset tree: the one file lies under the second search path, so a
// search has to go past the first.
class BenchFileUtils : public engine::FileUtils {
  public:
    BenchFileUtils() {
        const std::string root = scratchDirectory() + "assets/";
        std::filesystem::create_directories(root + "Resources_en/map");
        std::ofstream(root + "Resources_en/map/map1.txt") << "x";
        setDefaultResourceRootPath(root);
        setSearchPaths({"Resources_origin//", "Resources_en//"});
    }
};

void BM_StoreSetInteger(benchmark::State& state) {
    auto store = engine::UserDefault::open(scratchDirectory() + "set.sqlite");
    int value = 0;
    for (auto _ : state) {
        // The value grows each time, so no write repeats what is already stored.
        store->setIntegerForKey("level", ++value);
    }
}
BENCHMARK(BM_StoreSetInteger);

void BM_StoreGetInteger(benchmark::State& state) {
    auto store = engine::UserDefault::open(scratchDirectory() + "get.sqlite");
    store->setIntegerForKey("level", 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getIntegerForKey("level"));
    }
}
BENCHMARK(BM_StoreGetInteger);

void BM_LookupCachedHit(benchmark::State& state) {
    BenchFileUtils files;
    for (auto _ : state) {
        // Only the first pass can need the disk; the cache answers the rest.
        benchmark::DoNotOptimize(files.fullPathForFilename("map/map1.txt"));
    }
}
BENCHMARK(BM_LookupCachedHit);

void BM_LookupSearched(benchmark::State& state) {
    BenchFileUtils files;
    for (auto _ : state) {
        // Forgetting the entries before each lookup forces a new search; the purge itself is timed
        // too.
        files.purgeCachedEntries();
        benchmark::DoNotOptimize(files.fullPathForFilename("map/map1.txt"));
    }
}
BENCHMARK(BM_LookupSearched);

}  // namespace
