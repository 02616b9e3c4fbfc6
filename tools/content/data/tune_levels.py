#!/usr/bin/env python3
"""Tunes the level table against the bot: for every mission it finds the number of moves at
which `tessaro-tool playtest` wins about as often as the difficulty curve asks (95 % at level 1
falling evenly to 35 % at level 60), sets the star thresholds from the moves the bot has left
when it wins, and writes the measured curve as a table.

    tune_levels.py --tool build/release/bin/tessaro-tool --assets build/release/assets \\
        [--games 30] [--levels 1-60] [--write] [--table docs/levels-curve.md]
    tune_levels.py --tool ... --assets ... --measure   (only measures the table as it stands)

Without --write the table file is left alone and the proposals are printed. The bot plays the
game's own board, so rerun this after every change to the rules, the layouts or the quests.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levels  # noqa: E402

FIRST_RATE, LAST_RATE = 0.95, 0.35
FEWEST_MOVES, MOST_MOVES = 12, 40
# Quests whose count can be raised or lowered; firing one special stays one special.
SCALABLE = {1, 2, 3, 4, 5, 6, 7, 10, 21, 31, 32, 33}
SLACK = 0.05


def target(number, count):
    return FIRST_RATE - (FIRST_RATE - LAST_RATE) * (number - 1) / max(1, count - 1)


def stars_for(moves, moves_left):
    """Three stars for finishing with what the bot has left when it wins, two for half that."""
    star3 = max(2, round(moves_left))
    star2 = max(1, round(moves_left / 2))
    if star2 >= star3:
        star3 = star2 + 1
    return min(star2, moves - 2), min(star3, moves - 1)


class Bot:
    def __init__(self, tool, assets, games, seed, folder):
        self.tool, self.assets, self.games, self.seed = tool, assets, games, seed
        self.folder = folder

    def play(self, mission, moves, stars=(1, 2)):
        """(win rate, moves left, stars) of the mission played with `moves` moves."""
        mission.moves = moves
        mission.star2, mission.star3 = stars
        path = os.path.join(self.folder, f"map{mission.number}-{moves}.txt")
        with open(path, "w") as f:
            f.write(levels.map_text(mission))
        out = subprocess.run([self.tool, "playtest", path, "--games", str(self.games),
                              "--seed", str(self.seed)], capture_output=True, text=True,
                             env=dict(os.environ, TESSARO_ASSETS=self.assets), check=True)
        line = json.loads(out.stdout.splitlines()[0])
        return line["win_rate"], line["moves_left"], line["stars"]


def bisect_moves(bot, mission, goal):
    """The moves whose win rate lies closest to the goal, found by bisection: more moves never
    make a mission harder. Returns (moves, win rate, moves left)."""
    seen = {}

    def rate(moves):
        if moves not in seen:
            seen[moves] = bot.play(mission, moves)
        return seen[moves][0]

    low, high = FEWEST_MOVES, MOST_MOVES
    if rate(high) < goal:
        low = high
    while low < high:
        middle = (low + high) // 2
        if rate(middle) >= goal:
            high = middle
        else:
            low = middle + 1
    best = low
    if best > FEWEST_MOVES and abs(rate(best - 1) - goal) < abs(rate(best) - goal):
        best -= 1
    won, left, _ = seen[best]
    return best, won, left


def scale_quests(mission, factor):
    """Raises or lowers what the mission asks for; False when nothing could change."""
    changed = False
    for code, count in mission.quests.items():
        if code not in SCALABLE:
            continue
        wanted = max(1, round(count * factor))
        if code == 10:
            wanted = max(100, round(count * factor / 100) * 100)
        for overlay, values in levels.OVERLAY_QUESTS.items():
            if code == overlay:
                wanted = min(wanted, mission.layout.count(values))
        if wanted != count:
            mission.quests[code] = wanted
            changed = True
    return changed


def tune(bot, mission, goal):
    """Moves first; a mission still too hard at the most moves asks for less, one already easy
    enough at the fewest asks for more."""
    lowered = 0
    for _ in range(6):
        moves, won, left = bisect_moves(bot, mission, goal)
        # Asking for less twice at most: past that the mission's idea is lost, and a designer
        # should change its quests instead (the run prints such missions' rate below the aim).
        if moves >= MOST_MOVES - 1 and won < goal - SLACK and lowered < 2 and \
                scale_quests(mission, 0.75):
            lowered += 1
            continue
        if moves <= FEWEST_MOVES + 1 and won > goal + SLACK and scale_quests(mission, 1.3):
            continue
        break
    return moves, won, left


def parse_range(text, count):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1) if text else range(1, count + 1)


def rewrite(table_path, tuned):
    with open(table_path) as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        words = line.split()
        if len(words) > 8 and words[0] == "level" and int(words[1]) in tuned:
            moves, star2, star3, quests = tuned[int(words[1])]
            words[4:7] = [str(moves), str(star2), str(star3)]
            words[8:] = [f"{code}:{count}" for code, count in quests.items()]
            lines[i] = (f"level {words[1]:<2} {words[2]:<12} {words[3]:<8} {words[4]:<5} "
                        f"{words[5]:<5} {words[6]:<5} " + " ".join(words[7:]))
    with open(table_path, "w") as f:
        f.write("\n".join(lines))


def curve_table(missions, measured, games):
    rows = ["| level | layout | moves | stars at (2, 3) | bot wins | moves left | bot stars |",
            "|---:|---|---:|---|---:|---:|---:|"]
    for m in missions:
        won, left, stars = measured[m.number]
        rows.append(f"| {m.number} | {m.layout.name} | {m.moves} | {m.star2}, {m.star3} | "
                    f"{won * 100:.0f} % | {left:.1f} | {stars:.2f} |")
    blocks = ["| levels | bot wins | moves left (games won) |", "|---|---:|---:|"]
    for start in range(1, len(missions) + 1, 10):
        block = [measured[n] for n in range(start, min(start + 10, len(missions) + 1))]
        wins = sum(b[0] for b in block) / len(block)
        lefts = [b[1] for b in block if b[0] > 0]
        blocks.append(f"| {start}-{start + len(block) - 1} | {wins * 100:.0f} % | "
                      f"{sum(lefts) / max(1, len(lefts)):.1f} |")
    return ("# The missions' difficulty curve\n\n"
            f"Measured by `tessaro-tool playtest` ({games} games a mission, seeds 1-{games}); "
            "rebuild it with `tools/content/data/tune_levels.py --measure`. The curve aims at "
            "95 % bot wins at level 1 falling evenly to 35 % at level 60; stars are set from the "
            "moves the bot has left when it wins (three stars for as many, two for half).\n\n"
            + "\n".join(blocks) + "\n\n" + "\n".join(rows) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--src", default=os.path.join(os.path.dirname(__file__), "..", "..", "..",
                                                      "content", "data", "levels.txt"))
    parser.add_argument("--games", type=int, default=30)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--levels", default="")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--write", action="store_true")
    parser.add_argument("--measure", action="store_true")
    parser.add_argument("--table", default="")
    args = parser.parse_args()

    missions = levels.read_levels(args.src)
    chosen = [m for m in missions if m.number in parse_range(args.levels, len(missions))]
    with tempfile.TemporaryDirectory() as folder:
        bot = Bot(os.path.abspath(args.tool), os.path.abspath(args.assets), args.games,
                  args.seed, folder)
        tuned, measured = {}, {}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            if args.measure:
                jobs = {m.number: pool.submit(bot.play, m, m.moves, (m.star2, m.star3))
                        for m in chosen}
                for m in chosen:
                    measured[m.number] = jobs[m.number].result()
            else:
                jobs = {m.number: pool.submit(tune, bot, m, target(m.number, len(missions)))
                        for m in chosen}
                for m in chosen:
                    moves, won, left = jobs[m.number].result()
                    star2, star3 = stars_for(moves, left)
                    m.moves, m.star2, m.star3 = moves, star2, star3
                    tuned[m.number] = (moves, star2, star3, dict(m.quests))
                    measured[m.number] = bot.play(m, moves, (star2, star3))
                    print(f"level {m.number}: {moves} moves, stars {star2}/{star3}, bot wins "
                          f"{won * 100:.0f} % (aim {target(m.number, len(missions)) * 100:.0f} %)"
                          f", {left:.1f} left, quests {m.quests}", flush=True)
    if args.write and tuned:
        rewrite(args.src, tuned)
    if args.table and len(measured) == len(missions):
        with open(args.table, "w") as f:
            f.write(curve_table(missions, measured, args.games))
    if args.measure:
        for m in chosen:
            won, left, _ = measured[m.number]
            print(f"level {m.number}: {m.moves} moves, bot wins {won * 100:.0f} %, "
                  f"{left:.1f} left")


if __name__ == "__main__":
    main()
