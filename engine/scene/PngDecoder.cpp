#include "engine/scene/PngDecoder.h"

#include <SDL.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/scene/Texture2D.h"

namespace engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger pictures than any screen needs are left to the usual path and its checks.
constexpr std::uint32_t kLargestSide = 16384;

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// What the chunks say: the picture's size and channels, and its compressed rows.
struct Chunks {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t channels = 0;  // 3 for RGB, 4 for RGBA
    std::vector<std::uint8_t> compressed;
};

bool acceptHeader(const std::uint8_t* data, std::uint32_t length, Chunks& chunks) {
    if (length != 13) {
        return false;
    }
    chunks.width = bigEndian(data);
    chunks.height = bigEndian(data + 4);
    const std::uint8_t depth = data[8], colour = data[9], compression = data[10], filter = data[11],
                       interlace = data[12];
    if (chunks.width == 0 || chunks.height == 0 || chunks.width > kLargestSide ||
        chunks.height > kLargestSide || depth != 8 || compression != 0 || filter != 0 ||
        interlace != 0) {
        return false;
    }
    chunks.channels = colour == 2 ? 3 : colour == 6 ? 4 : 0;
    return chunks.channels != 0;
}

// Walks the chunks, checking each one's CRC; false for anything this decoder leaves alone.
bool readChunks(const std::vector<std::uint8_t>& bytes, Chunks& chunks) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        return false;
    }
    std::size_t at = sizeof kSignature;
    bool header = false;
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = bigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12) {
            return false;
        }
        const std::uint8_t* type = &bytes[at + 4];
        const std::uint8_t* data = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != bigEndian(data + length)) {
            return false;
        }
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (header || !acceptHeader(data, length, chunks)) {
                return false;
            }
            header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            chunks.compressed.insert(chunks.compressed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return header && !chunks.compressed.empty();
        } else if (std::memcmp(type, "tRNS", 4) == 0 || std::memcmp(type, "PLTE", 4) == 0) {
            return false;  // a colour key or a palette: the usual path handles those
        }
        at += 12 + std::size_t{length};
    }
    return false;  // no IEND: a cut-off file
}

// The neighbour nearest to left + up - upLeft, ties going to left, then up. Written without
// branches: the choice follows the picture, which a branch predictor cannot.
std::uint8_t paeth(int left, int up, int upLeft) {
    const int toLeft = std::abs(up - upLeft);
    const int toUp = std::abs(left - upLeft);
    const int toUpLeft = std::abs(left + up - 2 * upLeft);
    const int nearer = toUp <= toUpLeft ? up : upLeft;
    const int takeLeft = -static_cast<int>((toLeft <= toUp) & (toLeft <= toUpLeft));  // all ones
    return static_cast<std::uint8_t>((left & takeLeft) | (nearer & ~takeLeft));
}

// Undoes one row's filter from `filtered` (its filter byte first) into `row`, given the row
// above (all zero for the first). False for an unknown filter.
template <std::size_t Channels>
bool unfilter(const std::uint8_t* filtered, std::uint8_t* row, const std::uint8_t* above,
              std::size_t bytes) {
    const std::uint8_t* in = filtered + 1;
    switch (filtered[0]) {
        case 0:
            std::memcpy(row, in, bytes);
            return true;
        case 1:
            std::memcpy(row, in, Channels);
            for (std::size_t i = Channels; i < bytes; ++i) {
                row[i] = static_cast<std::uint8_t>(in[i] + row[i - Channels]);
            }
            return true;
        case 2:
            for (std::size_t i = 0; i < bytes; ++i) {
                row[i] = static_cast<std::uint8_t>(in[i] + above[i]);
            }
            return true;
        case 3:
            for (std::size_t i = 0; i < Channels; ++i) {
                row[i] = static_cast<std::uint8_t>(in[i] + (above[i] >> 1));
            }
            for (std::size_t i = Channels; i < bytes; ++i) {
                row[i] = static_cast<std::uint8_t>(in[i] + ((row[i - Channels] + above[i]) >> 1));
            }
            return true;
        case 4:
            for (std::size_t i = 0; i < Channels; ++i) {
                row[i] = static_cast<std::uint8_t>(in[i] + above[i]);
            }
            for (std::size_t i = Channels; i < bytes; ++i) {
                row[i] = static_cast<std::uint8_t>(
                    in[i] + paeth(row[i - Channels], above[i], above[i - Channels]));
            }
            return true;
        default:
            return false;
    }
}

using DecompressorPtr =
    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>;

}  // namespace

// The picture being decoded: its surface, its inflated rows (in the end of the surface itself
// when they fit there), and the two rows the filters read.
struct PngDecoder::State {
    Chunks chunks;
    SDL_Surface* surface = nullptr;
    std::unique_ptr<std::uint8_t[]> separate;
    std::uint8_t* filtered = nullptr;
    std::vector<std::uint8_t> rows;
    std::uint8_t* above = nullptr;
    std::uint8_t* row = nullptr;
    std::size_t next = 0;      // the next row to unfilter
    std::size_t inflated = 0;  // bytes of `filtered` inflated so far
    z_stream stream{};
    bool streaming = false;
    bool prepared = false;
    bool failed = false;
    ~State() {
        if (streaming) {
            inflateEnd(&stream);
        }
        SDL_FreeSurface(surface);
    }

    std::size_t stride() const { return std::size_t{chunks.width} * chunks.channels; }
    std::size_t filteredSize() const { return (stride() + 1) * chunks.height; }
    void prepare();
    bool inflateWhole();
    bool inflateTo(std::size_t bytes);
    template <std::size_t Channels>
    bool decodeRow();
};

void PngDecoder::State::prepare() {
    const std::size_t pixelsSize = static_cast<std::size_t>(surface->pitch) * chunks.height;
    // RGB rows, filter byte and all, are smaller than the RGBA rows they become: they are
    // inflated into the end of the surface itself, and each row's pixels land in front of
    // the rows still to be read. One buffer's pages, not two, are touched for the first time.
    if (filteredSize() > pixelsSize) {
        separate.reset(new std::uint8_t[filteredSize()]);
        filtered = separate.get();
    } else {
        filtered = static_cast<std::uint8_t*>(surface->pixels) + (pixelsSize - filteredSize());
    }
    rows.assign(2 * stride(), 0);
    above = rows.data();
    row = rows.data() + stride();
    prepared = true;
}

// All the rows at once, the quickest way.
bool PngDecoder::State::inflateWhole() {
    DecompressorPtr decompressor(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    std::size_t produced = 0;
    if (!decompressor ||
        libdeflate_zlib_decompress(decompressor.get(), chunks.compressed.data(),
                                   chunks.compressed.size(), filtered, filteredSize(),
                                   &produced) != LIBDEFLATE_SUCCESS ||
        produced != filteredSize()) {
        return false;
    }
    inflated = produced;
    chunks.compressed = {};
    return true;
}

// The rows up to `bytes` of them inflated, a stretch at a time; as strict as the whole inflate:
// the stream must end, checksum and all, exactly with the last row.
bool PngDecoder::State::inflateTo(std::size_t bytes) {
    if (!streaming) {
        if (inflateInit(&stream) != Z_OK) {
            return false;
        }
        streaming = true;
        stream.next_in = chunks.compressed.data();
        stream.avail_in = static_cast<uInt>(chunks.compressed.size());
    }
    while (inflated < bytes) {
        stream.next_out = filtered + inflated;
        stream.avail_out = static_cast<uInt>(bytes - inflated);
        const int result = ::inflate(&stream, Z_NO_FLUSH);
        inflated = static_cast<std::size_t>(stream.next_out - filtered);
        if (result == Z_STREAM_END) {
            break;
        }
        if (result != Z_OK) {
            return false;
        }
    }
    if (inflated < filteredSize()) {
        return inflated == bytes;
    }
    // Every row is in: the stream must end here, with nothing after the last row.
    std::uint8_t beyond = 0;
    stream.next_out = &beyond;
    stream.avail_out = 1;
    const int result = ::inflate(&stream, Z_FINISH);
    const bool ended = result == Z_STREAM_END && stream.avail_out == 1;
    inflateEnd(&stream);
    streaming = false;
    chunks.compressed = {};
    return ended;
}

template <std::size_t Channels>
bool PngDecoder::State::decodeRow() {
    const std::size_t width = chunks.width;
    if (!unfilter<Channels>(filtered + next * (stride() + 1), row, above, stride())) {
        return false;
    }
    std::uint8_t* out = static_cast<std::uint8_t*>(surface->pixels) +
                        next * static_cast<std::size_t>(surface->pitch);
    if constexpr (Channels == 4) {
        std::memcpy(out, row, stride());
    } else {
        for (std::size_t x = 0; x < width; ++x) {
            out[4 * x] = row[3 * x];
            out[4 * x + 1] = row[3 * x + 1];
            out[4 * x + 2] = row[3 * x + 2];
            out[4 * x + 3] = 0xff;
        }
    }
    std::swap(above, row);
    ++next;
    return true;
}

PngDecoder::PngDecoder(const std::vector<std::uint8_t>& bytes) : _state(std::make_unique<State>()) {
    State& state = *_state;
    if (!readChunks(bytes, state.chunks)) {
        state.failed = true;
        return;
    }
    state.surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(state.chunks.width),
                                                   static_cast<int>(state.chunks.height), 32,
                                                   SDL_PIXELFORMAT_ABGR8888);
    state.failed = !state.surface || static_cast<std::size_t>(state.surface->pitch) <
                                         std::size_t{state.chunks.width} * 4;
}

PngDecoder::~PngDecoder() = default;

bool PngDecoder::isReadable() const {
    return !_state->failed;
}

bool PngDecoder::isComplete() const {
    return !_state->failed && _state->next == _state->chunks.height;
}

bool PngDecoder::decodeRows(std::size_t count) {
    State& state = *_state;
    if (state.failed) {
        return false;
    }
    if (!state.prepared) {
        state.prepare();
    }
    // A call for every row left, with none inflated yet, inflates them all at once; otherwise
    // only as far as the rows asked for, so that a band costs its own share.
    const std::size_t end = std::min<std::size_t>(state.chunks.height, state.next + count);
    const std::size_t needed = end * (state.stride() + 1);
    if (state.inflated < needed) {
        const bool whole = state.inflated == 0 && !state.streaming && end == state.chunks.height;
        if (!(whole ? state.inflateWhole() : state.inflateTo(needed))) {
            state.failed = true;
            return false;
        }
    }
    for (std::size_t i = 0; i < count && state.next < state.chunks.height; ++i) {
        const bool decoded =
            state.chunks.channels == 4 ? state.decodeRow<4>() : state.decodeRow<3>();
        if (!decoded) {
            state.failed = true;
            return false;
        }
    }
    return true;
}

SDL_Surface* PngDecoder::takeSurface() {
    if (!isComplete()) {
        return nullptr;
    }
    return std::exchange(_state->surface, nullptr);
}

SDL_Surface* PngDecoder::decode(const std::vector<std::uint8_t>& bytes) {
    PngDecoder decoder(bytes);
    decoder.decodeRows(std::size_t{decoder._state->chunks.height});
    return decoder.takeSurface();
}

Texture2D* PngDecoder::createTexture(const std::vector<std::uint8_t>& bytes,
                                     const std::string& path) {
    SDL_Surface* surface = decode(bytes);
    return surface ? Texture2D::createWithSurface(surface, path) : nullptr;
}

}  // namespace engine
