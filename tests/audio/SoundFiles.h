// Sounds for the audio tests: WAV files written on the spot (any length), and OGG and MP3 files
// made with sox and lame that live in tests/audio/data/. Also a pump that lets real time pass:
// the mixer plays in real time even on the dummy driver.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace tessaro::testing {

// One 16-bit mono tone of `seconds` at 22050 Hz, as a WAV file.
inline std::string writeTone(const TempDir& dir, const std::string& name, double seconds) {
    constexpr std::uint32_t kRate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * kRate);
    std::string bytes;
    auto put32 = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto put16 = [&bytes](std::uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xff));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    bytes += "RIFF";
    put32(36 + samples * 2);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    bytes += "data";
    put32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double wave = std::sin(2.0 * 3.14159265358979 * 440.0 * i / kRate);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(wave * 8000)));
    }
    return dir.put(name, bytes);
}

inline std::string fixture(const std::string& name) {
    return TESSARO_AUDIO_TEST_DATA + name;
}

// Runs `step` every few milliseconds until `done` holds or `seconds` of real time are over.
inline bool pumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        step();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

inline void pumpFor(const std::function<void()>& step, double seconds) {
    pumpUntil(
        step, [] { return false; }, seconds);
}

}  // namespace tessaro::testing
