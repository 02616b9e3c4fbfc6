/*
 * Counts the input's bytes, merges the two smallest counts again and again into a binary tree, and
 * writes each byte as its path from the root. encode stores the counts, not the tree; decode
 * rebuilds the tree with the same buildTree and walks it bit by bit. Both sides therefore depend
 * on TreeQueue ordering equal counts identically: changing the push order, the three-way layout or
 * the comparisons can make existing coded files undecodable.
 */
#include "game/protection/Huffman.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace WEncrypt::Huffman {
namespace {

constexpr std::size_t kHeaderBytes = 256 * 4;
constexpr int kNoChild = -1;

using Counts = std::array<std::uint64_t, 256>;

// Leaves carry a byte value, inner nodes the summed count of their children. Children are indexes
// into Tree::nodes; an inner node has both, so testing left alone tells a leaf.
struct TreeNode {
    std::uint64_t count = 0;
    std::uint8_t byte = 0;
    int left = kNoChild;
    int right = kNoChild;
    bool isLeaf() const { return left == kNoChild; }
};

// Trees by the count at their root in a heap with three children a slot. It grows ten slots
// at a time, as the coded files of the makers' tools expect nothing more of it.
class TreeQueue {
  public:
    // Refers to the vector itself, so nodes appended later are seen. The vector must outlive the
    // queue, and a node must be in it before its index is pushed.
    explicit TreeQueue(const std::vector<TreeNode>& nodes) : _nodes(nodes) { _slots.reserve(10); }

    std::size_t size() const { return _slots.size(); }

    void push(int tree) {
        if (_slots.size() == _slots.capacity()) {
            _slots.reserve(_slots.capacity() + 10);
        }
        _slots.push_back(tree);
        std::size_t k = _slots.size() - 1;
        // The parent of slot k is (k - 1) / 3: slot 5 climbs to slot 1, then to 0. The strict
        // comparison leaves equal counts in place, which is part of the shared tie order.
        while (k > 0 && _count(k) < _count((k - 1) / 3)) {
            std::swap(_slots[k], _slots[(k - 1) / 3]);
            k = (k - 1) / 3;
        }
    }

    // Needs a non-empty queue. The last slot fills the top, then sinks below its smallest child
    // until no child is smaller; among equal children the leftmost wins.
    int pop() {
        const int top = _slots.front();
        _slots.front() = _slots.back();
        _slots.pop_back();
        std::size_t k = 0;
        for (;;) {
            std::size_t smallest = k;
            for (std::size_t child = 3 * k + 1; child <= 3 * k + 3 && child < _slots.size();
                 ++child) {
                if (smallest == k ? _count(child) < _count(k) : _count(child) < _count(smallest)) {
                    smallest = child;
                }
            }
            if (smallest == k) {
                return top;
            }
            std::swap(_slots[k], _slots[smallest]);
            k = smallest;
        }
    }

  private:
    std::uint64_t _count(std::size_t slot) const {
        return _nodes[static_cast<std::size_t>(_slots[slot])].count;
    }

    const std::vector<TreeNode>& _nodes;
    std::vector<int> _slots;
};

struct Tree {
    std::vector<TreeNode> nodes;
    int root = kNoChild;
};

Tree buildTree(const Counts& counts) {
    Tree tree;
    // At most 256 leaves and 255 merges make 511 nodes, so the vector never has to grow.
    tree.nodes.reserve(512);
    TreeQueue queue(tree.nodes);
    for (std::size_t value = 0; value < 256; ++value) {
        if (counts[value] != 0) {
            tree.nodes.push_back({counts[value], static_cast<std::uint8_t>(value)});
            queue.push(static_cast<int>(tree.nodes.size() - 1));
        }
    }
    while (queue.size() > 1) {
        // The tree popped first becomes the left child, bit 0. With counts a = 2 and b = 1, b is
        // popped first, so b gets the code "0" and a gets "1".
        const int first = queue.pop();
        const int second = queue.pop();
        const std::uint64_t sum = tree.nodes[static_cast<std::size_t>(first)].count +
                                  tree.nodes[static_cast<std::size_t>(second)].count;
        tree.nodes.push_back({sum, 0, first, second});
        queue.push(static_cast<int>(tree.nodes.size() - 1));
    }
    if (queue.size() == 1) {
        tree.root = queue.pop();
    }
    return tree;
}

const TreeNode& node(const Tree& tree, int index) {
    return tree.nodes[static_cast<std::size_t>(index)];
}

// Codes of every leaf, visited left to right; a lone leaf takes the code "0".
void collectCodes(const Tree& tree, int index, std::string& path,
                  std::array<std::string, 256>& codes, std::vector<std::uint8_t>& order) {
    const TreeNode& here = node(tree, index);
    if (here.isLeaf()) {
        codes[here.byte] = path.empty() ? "0" : path;
        order.push_back(here.byte);
        return;
    }
    // One path string serves the whole walk: a digit is added on the way down, changed for the
    // right side and removed on return, so the caller finds its path unchanged.
    path += '0';
    collectCodes(tree, here.left, path, codes, order);
    path.back() = '1';
    collectCodes(tree, here.right, path, codes, order);
    path.pop_back();
}

void listCodes(const std::array<std::string, 256>& codes, const std::vector<std::uint8_t>& order,
               std::ostream& out) {
    for (std::uint8_t byte : order) {
        // Control characters, the space and DEL would be unreadable in the listing, so they appear
        // in octal: a newline is shown as /012.
        if (byte <= 32 || byte == 127) {
            char octal[8];
            std::snprintf(octal, sizeof(octal), "/%03o", byte);
            out << octal;
        } else {
            out << static_cast<char>(byte);
        }
        out << ' ' << codes[byte] << '\n';
    }
}

std::array<std::string, 256> codesOf(const Tree& tree, std::ostream* listing) {
    std::array<std::string, 256> codes;
    std::vector<std::uint8_t> order;
    if (tree.root != kNoChild) {
        std::string path;
        collectCodes(tree, tree.root, path, codes, order);
    }
    if (listing != nullptr) {
        listCodes(codes, order, *listing);
    }
    return codes;
}

std::optional<engine::Data> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return engine::Data(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A failed open leaves the stream in a failed state: the write does nothing and the result is
// false.
bool writeFile(const std::string& path, const engine::Data& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

engine::Data encode(const engine::Data& source, std::ostream* listing) {
    Counts counts{};
    for (std::uint8_t byte : source) {
        ++counts[byte];
    }
    engine::Data coded;
    coded.reserve(kHeaderBytes + source.size() / 2 + 1);
    for (std::uint64_t count : counts) {
        // The header holds 32 bits a count; larger inputs are beyond what the format carries.
        const auto word = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
        // Most significant byte first: a count of 258 is written as 0, 0, 1, 2.
        for (int shift = 24; shift >= 0; shift -= 8) {
            coded.push_back(static_cast<std::uint8_t>(word >> shift));
        }
    }
    const std::array<std::string, 256> codes = codesOf(buildTree(counts), listing);
    std::uint8_t current = 0;
    int used = 0;
    // With "aab", a is "1" and b is "0": the bits 110 leave current at 6 and used at 3, and the
    // final shift by 5 writes 192.
    for (std::uint8_t byte : source) {
        for (char bit : codes[byte]) {
            current = static_cast<std::uint8_t>(current << 1 | (bit == '1' ? 1 : 0));
            if (++used == 8) {
                coded.push_back(current);
                current = 0;
                used = 0;
            }
        }
    }
    // The last byte goes out even when empty, so a reader always finds at least one.
    coded.push_back(static_cast<std::uint8_t>(current << (8 - used)));
    return coded;
}

std::optional<engine::Data> decode(const engine::Data& coded, std::ostream* listing,
                                   std::ostream* report) {
    if (coded.size() < kHeaderBytes) {
        return std::nullopt;
    }
    Counts counts{};
    for (std::size_t value = 0; value < 256; ++value) {
        for (std::size_t i = 0; i < 4; ++i) {
            counts[value] = counts[value] << 8 | coded[4 * value + i];
        }
    }
    const Tree tree = buildTree(counts);
    // Called for its listing alone; the decoding below walks the tree and needs no codes.
    codesOf(tree, listing);
    // The root's count is the sum of all leaves, hence the length of the original.
    const std::uint64_t total = tree.root == kNoChild ? 0 : node(tree, tree.root).count;
    if (report != nullptr) {
        *report << "total chars to decode:" << total << '\n';
    }
    engine::Data restored;
    // Without counts there is no root, so this return must come before node() is given tree.root.
    if (total == 0) {
        return restored;
    }
    // A lone leaf has no children to step to, so each bit simply yields its byte.
    const bool loneLeaf = node(tree, tree.root).isLeaf();
    int at = tree.root;
    // Both loops stop at total; otherwise the fill bits of the last byte could decode into extra
    // bytes.
    for (std::size_t i = kHeaderBytes; i < coded.size() && restored.size() < total; ++i) {
        for (int bit = 7; bit >= 0 && restored.size() < total; --bit) {
            if (!loneLeaf) {
                const TreeNode& inner = node(tree, at);
                at = ((coded[i] >> bit) & 1) != 0 ? inner.right : inner.left;
            }
            if (node(tree, at).isLeaf()) {
                restored.push_back(node(tree, at).byte);
                at = tree.root;
            }
        }
    }
    return restored;
}

bool encrytionFileData(const std::string& inputPath, const std::string& outputPath, bool print) {
    const std::optional<engine::Data> source = readFile(inputPath);
    return source && writeFile(outputPath, encode(*source, print ? &std::cout : nullptr));
}

bool decrytionFileData(const std::string& inputPath, const std::string& outputPath, bool print) {
    const std::optional<engine::Data> coded = readFile(inputPath);
    if (!coded) {
        return false;
    }
    const std::optional<engine::Data> restored =
        decode(*coded, print ? &std::cout : nullptr, &std::cout);
    // An incomplete header ends here, before the output file is opened and truncated.
    return restored && writeFile(outputPath, *restored);
}

}  // namespace WEncrypt::Huffman
