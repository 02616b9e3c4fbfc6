// A Huffman file coder. A coded file is a header of 256 big-endian 32-bit counts (how often each
// byte value occurs), then the code bits of the bytes, most significant bit first, ending with a
// byte of zero fill that is always written. Coder and decoder build the same tree from the
// counts; a file of one byte value gives that byte the one-bit code "0".
//
//     WEncrypt::Huffman::encrytionFileData("level.txt", "level.huf", false);
//     WEncrypt::Huffman::decrytionFileData("level.huf", "level.txt", false);
#pragma once

#include <iostream>
#include <optional>
#include <string>

#include "engine/platform/FileUtils.h"

namespace WEncrypt::Huffman {

// With a listing stream, each byte's code is written to it, leaves left to right.
engine::Data encode(const engine::Data& source, std::ostream* listing = nullptr);
// Nothing when the header is incomplete. A bit stream that ends early gives the bytes restored
// so far. "total chars to decode:" and the count go to the report stream when one is given.
std::optional<engine::Data> decode(const engine::Data& coded, std::ostream* listing = nullptr,
                                   std::ostream* report = nullptr);

// File forms: nothing is written when the input cannot be read; false then. The print flag
// lists the codes on standard output; decoding always reports its byte count there.
bool encrytionFileData(const std::string& inputPath, const std::string& outputPath, bool print);
bool decrytionFileData(const std::string& inputPath, const std::string& outputPath, bool print);

}  // namespace WEncrypt::Huffman
