// JewelGrid: one value per cell of the board, addressed by column then row.
//
// Every per-cell table of the board is one of these. Reading a cell outside the board, or one
// never written, yields the empty value, so the rules can look one step past an edge or into a
// hole without checking first; writes outside the board are dropped. The boards are tiny
// (at most 8 x 10), so the cells live in one flat array.
//
//     JewelGrid<int> marks(8, 8);
//     marks.set(3, 4, 1);
//     int left = marks.get(-1, 4);   // 0: outside the board
#pragma once

#include <type_traits>
#include <vector>

template <typename T>
class JewelGrid {
    static_assert(!std::is_same_v<T, bool>, "vector<bool> hands out proxies; use int marks");

  public:
    JewelGrid() = default;
    JewelGrid(int width, int height) { reset(width, height); }

    // Resizes and empties every cell.
    void reset(int width, int height) {
        _width = width > 0 ? width : 0;
        _height = height > 0 ? height : 0;
        _cells.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), T{});
    }
    void fill(const T& value) { _cells.assign(_cells.size(), value); }

    int width() const { return _width; }
    int height() const { return _height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    const T& get(int x, int y) const { return contains(x, y) ? _cells[index(x, y)] : empty(); }
    void set(int x, int y, const T& value) {
        if (contains(x, y)) {
            _cells[index(x, y)] = value;
        }
    }
    void erase(int x, int y) { set(x, y, T{}); }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(_height) +
               static_cast<std::size_t>(y);
    }
    static const T& empty() {
        static const T kEmpty{};
        return kEmpty;
    }

    int _width = 0;
    int _height = 0;
    std::vector<T> _cells;
};
