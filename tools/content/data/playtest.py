#!/usr/bin/env python3
"""A rough stand-in player for tuning: plays plain pieces greedily on a board and reports how
many pieces of each colour, how many points and how many long moves it gets, and how many moves
a board lasts before no move is left.

It knows lines, gravity and refill only (no specials, overlays count as free cells), so what it
reports is a floor: real play with specials clears more. Used by hand while tuning the
configuration files and the level table, and by build_data.py --check to keep every mission's
quests within reach of its moves.

    playtest.py classic            how long an endless 8 x 8 board lasts with 5, 6 and 7 colours
    playtest.py moves              points and pieces per move on an 8 x 8 board
"""
import random
import sys


class Board:
    def __init__(self, width, height, colours, blocked=(), seed=1):
        self.w, self.h = width, height
        self.colours = list(colours)
        self.blocked = set(blocked)
        self.rng = random.Random(seed)
        self.cells = {}
        for y in range(height):
            for x in range(width):
                if (x, y) in self.blocked:
                    continue
                while True:
                    self.cells[(x, y)] = self.rng.choice(self.colours)
                    if not self._line_through(x, y):
                        break

    def _run(self, x, y, dx, dy):
        c = self.cells.get((x, y))
        n = 0
        while c is not None and self.cells.get((x + dx * (n + 1), y + dy * (n + 1))) == c:
            n += 1
        return n

    def _line_through(self, x, y):
        horizontal = 1 + self._run(x, y, -1, 0) + self._run(x, y, 1, 0)
        vertical = 1 + self._run(x, y, 0, -1) + self._run(x, y, 0, 1)
        return horizontal >= 3 or vertical >= 3

    def _lines_at(self, cell):
        x, y = cell
        found = set()
        for dx, dy in ((1, 0), (0, 1)):
            back, ahead = self._run(x, y, -dx, -dy), self._run(x, y, dx, dy)
            if back + ahead >= 2:
                found.update((x + dx * i, y + dy * i) for i in range(-back, ahead + 1))
        return found

    def matched(self):
        found = set()
        for (x, y) in self.cells:
            if self.cells[(x, y)] is None:
                continue
            for dx, dy in ((1, 0), (0, 1)):
                n = 1 + self._run(x, y, dx, dy)
                if n >= 3 and self.cells.get((x - dx, y - dy)) != self.cells[(x, y)]:
                    found.update((x + dx * i, y + dy * i) for i in range(n))
        return found

    def _swap(self, a, b):
        self.cells[a], self.cells[b] = self.cells[b], self.cells[a]

    def moves(self):
        result = []
        for (x, y) in list(self.cells):
            for b in ((x + 1, y), (x, y + 1)):
                if b not in self.cells:
                    continue
                self._swap((x, y), b)
                gain = len(self._lines_at((x, y)) | self._lines_at(b))
                self._swap((x, y), b)
                if gain:
                    result.append((gain, (x, y), b))
        return result

    def play(self, move, origin=10, add=10):
        """Plays one move with its whole cascade; answers (pieces by colour, points)."""
        _, a, b = move
        self._swap(a, b)
        pieces, points, value = {}, 0, origin
        while True:
            gone = self.matched()
            if not gone:
                return pieces, points
            for cell in gone:
                colour = self.cells[cell]
                pieces[colour] = pieces.get(colour, 0) + 1
                points += value
                value += add
                self.cells[cell] = None
            self._fall()

    def _fall(self):
        for x in range(self.w):
            column = [y for y in range(self.h) if (x, y) in self.cells]
            stack = [self.cells[(x, y)] for y in column if self.cells[(x, y)] is not None]
            stack += [self.rng.choice(self.colours) for _ in range(len(column) - len(stack))]
            for y, colour in zip(column, stack):
                self.cells[(x, y)] = colour


def greedy(board):
    moves = board.moves()
    if not moves:
        return None
    best = max(m[0] for m in moves)
    return board.rng.choice([m for m in moves if m[0] == best])


def average_game(width, height, colours, blocked, turns, runs=30, origin=10, add=5):
    """Average pieces per colour and points of `turns` greedy moves (a dead board is reshuffled
    by starting again, as the missions do)."""
    total_pieces, total_points = {}, 0
    for run in range(runs):
        board = Board(width, height, colours, blocked, seed=run + 1)
        for _ in range(turns):
            move = greedy(board)
            if move is None:
                board = Board(width, height, colours, blocked, seed=board.rng.random())
                move = greedy(board)
                if move is None:
                    break
            pieces, points = board.play(move, origin, add)
            total_points += points
            for c, n in pieces.items():
                total_pieces[c] = total_pieces.get(c, 0) + n
    return {c: n / runs for c, n in total_pieces.items()}, total_points / runs


def classic_length(colours, runs=20):
    lengths = []
    for run in range(runs):
        board = Board(8, 8, colours, seed=run + 100)
        n = 0
        while n < 400 and (move := greedy(board)) is not None:
            board.play(move)
            n += 1
        lengths.append(n)
    lengths.sort()
    return lengths[len(lengths) // 2]


def move_points(colours, moves=1500):
    board = Board(8, 8, colours, seed=7)
    points = []
    for _ in range(moves):
        move = greedy(board)
        if move is None:
            board = Board(8, 8, colours, seed=len(points))
            continue
        points.append(board.play(move)[1])
    points.sort()
    return points


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else "classic"
    if what == "classic":
        for k in (5, 6, 7):
            print(f"{k} colours: median {classic_length(range(1, k + 1))} moves until stuck")
    elif what == "moves":
        for k in (5, 6, 7):
            p = move_points(range(1, k + 1))
            share = {t: sum(1 for v in p if v >= t) / len(p) for t in (200, 250, 400, 500, 700, 900, 1200, 1500)}
            print(f"{k} colours: median {p[len(p) // 2]}, share at or above", share)
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
