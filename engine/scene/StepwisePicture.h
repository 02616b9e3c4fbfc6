// StepwisePicture: one picture decoded a band of rows at a time, on the main thread, so that a
// background of several megabytes can be decoded over the frames a screen change's cover shows
// instead of inside one frame. The plain PNGs PngDecoder reads get their surface at the first
// step, then are inflated and unfiltered a band of rows a step; anything else (a palette, a
// JPEG, a damaged file) is decoded whole at its first step. The pixels are those Texture2D decodes
// itself (ABGR8888).
//
//     StepwisePicture picture(bytes);
//     while (!picture.decodeUntil(deadlineOfThisFrame)) { /* next frame */ }
//     SDL_Surface* pixels = picture.takeSurface();   // null when it was no picture
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class PngDecoder;

class StepwisePicture {
  public:
    using Clock = std::chrono::steady_clock;

    explicit StepwisePicture(std::vector<std::uint8_t> bytes);
    StepwisePicture(const StepwisePicture&) = delete;
    StepwisePicture& operator=(const StepwisePicture&) = delete;
    ~StepwisePicture();

    // Decodes until `deadline` has passed, at least one step (making the surface, or a band of
    // rows); true once the picture is complete or has failed.
    bool decodeUntil(Clock::time_point deadline);
    bool isDone() const { return _done; }
    // The whole picture, finishing it first; the caller owns it. Null when the bytes were no
    // picture, with error() saying why.
    SDL_Surface* takeSurface();
    const std::string& error() const { return _error; }

  private:
    void _decodeWhole();
    void _finish();

    std::vector<std::uint8_t> _bytes;
    std::unique_ptr<PngDecoder> _png;  // made at the first step
    SDL_Surface* _surface = nullptr;
    bool _done = false;
    std::string _error;
};

}  // namespace engine
