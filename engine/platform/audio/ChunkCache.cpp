/*
 * Decodes sound files into mixer chunks and keeps them by path, each beside its pitched copies, so
 * a repeated play costs a lookup. A load checks the failed paths, then the entries, and only then
 * runs decode() and, for a pitch other than 1, resample(). The cache owns the chunks it hands out,
 * so a returned pointer is good only until its sound is unloaded or released. unload() lets the
 * caller stop each chunk before it is freed, while releaseIdle() asks SoundChannels and frees only
 * what no channel holds.
 */
#include "engine/platform/audio/ChunkCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/SoundChannels.h"

namespace engine {

ChunkCache& ChunkCache::getInstance() {
    // Kept for the whole process: the mixer's thread may still call in while it exits.
    static ChunkCache* cache = new ChunkCache();
    return *cache;
}

Mix_Chunk* ChunkCache::load(const std::string& path, float pitch) {
    // A device that is not ready leaves no mark in _failed, so the path can still load later; a
    // path in _failed is refused until unload() or clear() forgets it.
    if (!AudioDevice::getInstance().isReady() || _failed.count(path) > 0) {
        return nullptr;
    }
    auto found = _entries.find(path);
    if (found == _entries.end()) {
        ChunkPtr chunk = decode(path);
        if (!chunk) {
            _failed.insert(path);
            return nullptr;
        }
        found = _entries.emplace(path, Entry{std::move(chunk), {}}).first;
    }
    Entry& entry = found->second;
    // Whole hundredths let close pitches share one copy: 0.804 and 0.8 both give 80, while 9.0 is
    // clamped to 4.0 and gives 400.
    const int hundredths =
        static_cast<int>(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100.0f));
    if (hundredths == 100) {
        return entry.original.get();
    }
    // A new key starts with an empty pointer and keeps it if resample() fails, so the next load at
    // this pitch tries again.
    ChunkPtr& pitched = entry.pitched[hundredths];
    if (!pitched) {
        FrameNotes::Timer resampling(Director::getInstance()->frameNotes(), "sound pitch", path);
        // The rounded pitch is used, not the caller's, so that the copy matches its key.
        pitched = resample(*entry.original, static_cast<float>(hundredths) / 100.0f);
    }
    return pitched ? pitched.get() : entry.original.get();
}

std::size_t ChunkCache::heldBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, entry] : _entries) {
        bytes += entry.original ? entry.original->alen : 0;
        for (const auto& [pitch, chunk] : entry.pitched) {
            bytes += chunk ? chunk->alen : 0;
        }
    }
    return bytes;
}

bool ChunkCache::isLoaded(const std::string& path) const {
    return _entries.count(path) > 0;
}

void ChunkCache::unload(const std::string& path,
                        const std::function<void(Mix_Chunk*)>& beforeFree) {
    // Done even when there is no entry, so a file that could not be read before gets another try.
    _failed.erase(path);
    const auto found = _entries.find(path);
    if (found == _entries.end()) {
        return;
    }
    for (auto& [hundredths, chunk] : found->second.pitched) {
        beforeFree(chunk.get());
    }
    beforeFree(found->second.original.get());
    // Destroys the original and its copies through Mix_FreeChunk, so it must follow the beforeFree
    // calls.
    _entries.erase(found);
}

void ChunkCache::clear(const std::function<void(Mix_Chunk*)>& beforeFree) {
    while (!_entries.empty()) {
        // The argument refers to the key inside the entry being removed, so unload() must not use
        // its path after the erase.
        unload(_entries.begin()->first, beforeFree);
    }
    _failed.clear();
}

std::size_t ChunkCache::releaseIdle() {
    return releaseIdleWhere([](const std::string&) { return true; });
}

std::size_t ChunkCache::releaseIdle(const std::vector<std::string>& paths) {
    return releaseIdleWhere([&paths](const std::string& path) {
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    });
}

std::size_t ChunkCache::releaseIdleWhere(const std::function<bool(const std::string&)>& wanted) {
    const SoundChannels& channels = SoundChannels::getInstance();
    const auto idle = [&channels](const ChunkPtr& chunk) {
        return !channels.isPlayingChunk(chunk.get());
    };
    std::size_t released = 0;
    for (auto entry = _entries.begin(); entry != _entries.end();) {
        if (!wanted(entry->first)) {
            ++entry;
            continue;
        }
        // Copies are judged one by one: with 80 and 120 cached and 80 playing, only 120 is freed,
        // and the entry stays because it still owns a copy.
        released += std::erase_if(entry->second.pitched,
                                  [&idle](const auto& pitched) { return idle(pitched.second); });
        if (entry->second.pitched.empty() && idle(entry->second.original)) {
            entry = _entries.erase(entry);
            ++released;
        } else {
            ++entry;
        }
    }
    return released;
}

ChunkCache::ChunkPtr ChunkCache::decode(const std::string& path) {
    FrameNotes::Timer decoding(Director::getInstance()->frameNotes(), "sound", path);
    const Data bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        log("Audio: cannot read sound '%s'", path.c_str());
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 has the mixer close the source whether or not decoding works. The chunk holds its own
    // decoded samples, so the file's bytes may go when this returns.
    ChunkPtr chunk(source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr);
    if (!chunk) {
        log("Audio: cannot decode sound '%s' (%s)", path.c_str(), Mix_GetError());
    }
    return chunk;
}

// Playing the samples as if they had been recorded at pitch times the device rate, then
// converting them to the device rate, shortens (or stretches) the sound and raises (or lowers)
// its voice together, as a faster or slower tape would.
ChunkCache::ChunkPtr ChunkCache::resample(const Mix_Chunk& chunk, float pitch) {
    const AudioDevice& device = AudioDevice::getInstance();
    const auto channels = static_cast<Uint8>(device.channelCount());
    SDL_AudioCVT cvt;
    // At a device rate of 44100, pitch 2 declares the samples as 88200 Hz and conversion halves
    // their number; pitch 0.5 declares 22050 Hz and doubles it.
    const int sourceRate =
        static_cast<int>(std::lround(static_cast<double>(device.frequency()) * pitch));
    if (SDL_BuildAudioCVT(&cvt, device.format(), channels, sourceRate, device.format(), channels,
                          device.frequency()) < 0) {
        log("Audio: cannot change a sound's pitch (%s)", SDL_GetError());
        return nullptr;
    }
    cvt.len = static_cast<int>(chunk.alen);
    // SDL converts in place, so the buffer must hold the largest intermediate stage, which can
    // exceed the final length.
    const auto capacity =
        static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult);
    cvt.buf = static_cast<Uint8*>(SDL_malloc(capacity));
    auto* result = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    // SDL_free accepts null, so this covers either allocation failing.
    if (cvt.buf == nullptr || result == nullptr) {
        SDL_free(cvt.buf);
        SDL_free(result);
        return nullptr;
    }
    std::memcpy(cvt.buf, chunk.abuf, chunk.alen);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) < 0) {
        log("Audio: cannot change a sound's pitch (%s)", SDL_GetError());
        SDL_free(cvt.buf);
        SDL_free(result);
        return nullptr;
    }
    // Mix_FreeChunk releases both blocks with SDL_free, as for the mixer's own chunks.
    result->allocated = 1;
    result->abuf = cvt.buf;
    // len_cvt is filled in by the conversion; without one the copied length stands.
    result->alen = static_cast<Uint32>(cvt.needed != 0 ? cvt.len_cvt : cvt.len);
    result->volume = chunk.volume;
    return ChunkPtr(result);
}

}  // namespace engine
