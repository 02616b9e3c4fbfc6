// ChunkCache: sounds decoded once and kept by path, for both audio players.
//
// A path is looked up through FileUtils (search paths first, absolute paths as they are) and
// read through it, so whatever FileUtils can read, the mixer can decode: WAV, OGG and MP3.
// A sound played at another pitch is resampled once and cached beside the original.
//
//     auto& cache = engine::ChunkCache::getInstance();
//     Mix_Chunk* hit = cache.load("sound/snd_button.mp3");       // nullptr when unreadable
//     Mix_Chunk* low = cache.load("sound/snd_button.mp3", 0.8f);  // a lower voice
//     cache.unload("sound/snd_button.mp3", [](Mix_Chunk* c) { stopEverythingPlaying(c); });
#pragma once

#include <SDL_mixer.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class ChunkCache {
  public:
    static ChunkCache& getInstance();
    ChunkCache(const ChunkCache&) = delete;
    ChunkCache& operator=(const ChunkCache&) = delete;

    // Main thread only. nullptr (and one log line per failed load) when the file is missing,
    // unreadable or the device is off.
    Mix_Chunk* load(const std::string& path, float pitch = 1.0f);
    bool isLoaded(const std::string& path) const;
    // What the decoded sounds take together, pitched copies included.
    std::size_t heldBytes() const;
    // Frees the sound and its pitched copies; beforeFree sees each chunk first so that nothing
    // still plays it.
    void unload(const std::string& path, const std::function<void(Mix_Chunk*)>& beforeFree);
    void clear(const std::function<void(Mix_Chunk*)>& beforeFree);
    // Frees every decoded sound (and pitched copy) that no channel plays or holds paused, as
    // when the system is short of memory; they decode again when next asked for. Answers how
    // many sounds were let go.
    std::size_t releaseIdle();
    // The same for the sounds of `paths` only (a screen's own, once it is left).
    std::size_t releaseIdle(const std::vector<std::string>& paths);

    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;

  private:
    struct FreeChunk {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, FreeChunk>;
    struct Entry {
        ChunkPtr original;
        std::unordered_map<int, ChunkPtr> pitched;  // by pitch in hundredths
    };

    ChunkCache() = default;
    static ChunkPtr decode(const std::string& path);
    std::size_t releaseIdleWhere(const std::function<bool(const std::string&)>& wanted);
    static ChunkPtr resample(const Mix_Chunk& chunk, float pitch);

    std::unordered_map<std::string, Entry> _entries;
    // Paths that failed once: a sound asked for on every move logs its trouble only once.
    std::unordered_set<std::string> _failed;
};

}  // namespace engine
