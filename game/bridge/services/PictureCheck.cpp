#include "game/bridge/services/PictureCheck.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace {

using Bytes = std::array<unsigned char, 24>;

int bigEndian(const unsigned char* at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | at[i];
    }
    // A side past an int's range is simply too large.
    return value > 0x7fffffffu ? 0x7fffffff : static_cast<int>(value);
}

bool readExactly(std::ifstream& file, unsigned char* into, std::size_t count) {
    file.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(file.gcount()) == count;
}

PictureCheck::Result png(const Bytes& head) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (std::size_t i = 0; i < sizeof(kSignature); ++i) {
        if (head[i] != kSignature[i]) {
            return {};
        }
    }
    // The first chunk is always the header: its length, "IHDR", then width and height.
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') {
        return {};
    }
    return {PictureCheck::Kind::Png, bigEndian(&head[16], 4), bigEndian(&head[20], 4)};
}

// Walks the segments up to the first frame header, which holds the size. A file that ends or
// breaks the segment rules first is no picture.
PictureCheck::Result jpeg(std::ifstream& file) {
    file.clear();
    file.seekg(2);
    for (int segments = 0; segments < 512; ++segments) {
        unsigned char marker[2];
        if (!readExactly(file, marker, 2) || marker[0] != 0xFF) {
            return {};
        }
        const unsigned char type = marker[1];
        if (type == 0xFF) {  // fill bytes before a marker
            file.seekg(-1, std::ios::cur);
            continue;
        }
        if (type == 0x01 || (type >= 0xD0 && type <= 0xD7)) {
            continue;  // markers without a length
        }
        if (type == 0xD9 || type == 0xDA) {
            return {};  // the image data or its end before any frame header
        }
        unsigned char length[2];
        if (!readExactly(file, length, 2)) {
            return {};
        }
        const int size = bigEndian(length, 2);
        if (size < 2) {
            return {};
        }
        const bool frame =
            type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
        if (frame) {
            unsigned char header[5];
            if (size < 7 || !readExactly(file, header, 5)) {
                return {};
            }
            return {PictureCheck::Kind::Jpeg, bigEndian(&header[3], 2), bigEndian(&header[1], 2)};
        }
        file.seekg(size - 2, std::ios::cur);
    }
    return {};
}

}  // namespace

namespace PictureCheck {

Result inspect(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    Bytes head{};
    if (!file || !readExactly(file, head.data(), 4)) {
        return {};
    }
    if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        return jpeg(file);
    }
    if (!readExactly(file, head.data() + 4, head.size() - 4)) {
        return {};
    }
    return png(head);
}

}  // namespace PictureCheck
