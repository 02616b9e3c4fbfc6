#!/usr/bin/env python3
"""Tunes the level table against the playtest bot and writes the missions' master sheet.

The plan is a rising sawtooth: the basic player's win rate falls from TREND_FIRST at mission 1 to
TREND_LAST at the last, a teaching mission (an element's first) and the relief after a hard one
lie above that line, a hard one (every five to eight missions) below it; the mission's kind in
the level table says which. For every mission the tuner finds the moves, and then the quest
counts, at which the basic player wins as often as the plan asks, on the fitting seeds; it then
plays every mission again on report seeds it never fitted on, with the basic and the greedy
player, and those are the figures the sheet gives. Stars are set from the moves the basic player
has left when it wins on the report seeds (three for as many, two for half).

    tune_levels.py --tool build/release/bin/tessaro-tool --assets build/release/assets \\
        [--fit-games 600] [--report-games 400] [--levels 1-60] [--jobs 6] [--write]
    tune_levels.py --tool ... --assets ... --measure   (only the report, of the table as it is)

--write rewrites content/data/levels.txt, docs/levels-curve.md and the pictures in docs/levels/.
The bot plays the game's own board, so rerun this after every change to the rules, the layouts
or the quests.
"""
import argparse
import concurrent.futures
import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levels  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
TREND_FIRST, TREND_LAST = 0.93, 0.68
KIND_OFFSET = {"teaching": 0.06, "relief": 0.07, "ordinary": 0.0, "hard": -0.09}
HIGHEST_PLAN = 0.96
FEWEST_MOVES, MOST_MOVES = 10, 40
FIT_SEED, REPORT_SEED = 1, 1_000_001
# Close enough: the fitting seeds' own noise at 600 games is about two points.
CLOSE = 0.012
# Quests whose count can be raised or lowered; firing one special stays one special, one scient
# one scient. The step is the smallest change of each.
STEPS = {1: 1, 2: 1, 3: 1, 4: 1, 5: 1, 6: 1, 7: 1, 10: 100, 24: 1, 31: 1, 32: 1, 33: 1}
ELEMENT_NAMES = {
    "swap": "swapping two pieces into a line", "points": "a points quest",
    "holes": "holes in the board", "column": "a four in a row makes a column special",
    "cover": "covers", "stone": "stones", "ice": "ice", "row":
    "a four in a column makes a row special", "scient": "the scient, brought down to the arrows",
    "double_ice": "double ice", "lock": "locks", "cross": "an L or T makes a cross special",
    "seven": "seven colours", "boomber": "boombers", "colour": "five in a line makes a colour special",
}
QUEST_NAMES = {1: "blue", 2: "green", 3: "orange", 4: "purple", 5: "red", 6: "white", 7: "yellow",
               10: "points", 11: "row specials", 12: "column specials", 13: "cross specials",
               14: "colour specials", 21: "scient", 24: "boombers", 31: "covers", 32: "ice",
               33: "locks"}


def plan(mission, count):
    trend = TREND_FIRST - (TREND_FIRST - TREND_LAST) * (mission.number - 1) / max(1, count - 1)
    return min(HIGHEST_PLAN, trend + KIND_OFFSET[mission.kind])


def stars_for(moves, moves_left):
    """Three stars for finishing with what the bot has left when it wins, two for half that."""
    star3 = max(2, round(moves_left))
    star2 = max(1, round(moves_left / 2))
    if star2 >= star3:
        star3 = star2 + 1
    return min(star2, moves - 2), min(star3, moves - 1)


class Bot:
    def __init__(self, tool, assets, folder):
        self.tool, self.assets, self.folder = tool, assets, folder

    def play(self, mission, games, seed, player="basic"):
        """The playtest line of the mission as it stands, as a dict."""
        path = os.path.join(self.folder, f"map{mission.number}-{mission.moves}-"
                            f"{'-'.join(f'{c}_{n}' for c, n in sorted(mission.quests.items()))}-"
                            f"{player}.txt")
        with open(path, "w") as f:
            f.write(levels.map_text(mission))
        out = subprocess.run([self.tool, "playtest", path, "--games", str(games), "--seed",
                              str(seed), "--player", player], capture_output=True, text=True,
                             env=dict(os.environ, TESSARO_ASSETS=self.assets), check=True)
        return json.loads(out.stdout.splitlines()[0])


class Fitter:
    """Fits one mission on the fitting seeds; remembers every rate it measured."""

    def __init__(self, bot, mission, goal, games):
        self.bot, self.m, self.goal, self.games = bot, mission, goal, games
        self.seen = {}

    def rate(self):
        key = (self.m.moves, tuple(sorted(self.m.quests.items())))
        if key not in self.seen:
            self.seen[key] = self.bot.play(self.m, self.games, FIT_SEED)["win_rate"]
        return self.seen[key]

    def bisect_moves(self):
        """More moves never make a mission harder: the fewest moves that reach the goal, or the
        one below it when that lies closer."""
        low, high = FEWEST_MOVES, MOST_MOVES
        self.m.moves = high
        if self.rate() < self.goal:
            return
        while low < high:
            self.m.moves = (low + high) // 2
            if self.rate() >= self.goal:
                high = self.m.moves
            else:
                low = self.m.moves + 1
        self.m.moves = low
        above = self.rate()
        if low > FEWEST_MOVES:
            self.m.moves = low - 1
            if abs(self.rate() - self.goal) >= abs(above - self.goal):
                self.m.moves = low

    def step_quests(self, harder):
        """One step on the largest scalable quest; False when none can move that way."""
        order = sorted((c for c in self.m.quests if c in STEPS),
                       key=lambda c: -self.m.quests[c] / STEPS[c])
        for code in order:
            count = self.m.quests[code] + (STEPS[code] if harder else -STEPS[code])
            most = self.most(code)
            if STEPS[code] <= count <= most:
                self.m.quests[code] = count
                return True
        return False

    def most(self, code):
        for overlay, values in levels.OVERLAY_QUESTS.items():
            if code == overlay:
                return self.m.layout.count(values)
        return levels.MOST_BOOMBERS if code == 24 else 10 ** 6

    def fit(self):
        self.bisect_moves()
        # At the ends of the moves' range the quests give way: a mission still too hard with
        # the most moves asks for less, one too easy with the fewest for more.
        for _ in range(12):
            if self.m.moves >= MOST_MOVES and self.rate() < self.goal - CLOSE:
                if not self.scale(0.85):
                    break
            elif self.m.moves <= FEWEST_MOVES and self.rate() > self.goal + CLOSE:
                if not self.scale(1.2):
                    break
            else:
                break
            self.bisect_moves()
        self.fine_tune()

    def scale(self, factor):
        changed = False
        for code, count in self.m.quests.items():
            if code in STEPS:
                step = STEPS[code]
                wanted = min(self.most(code), max(step, round(count * factor / step) * step))
                changed |= wanted != count
                self.m.quests[code] = wanted
        return changed

    def fine_tune(self):
        """The moves come in whole steps of several points; the quest counts close the rest."""
        best = (abs(self.rate() - self.goal), self.m.moves, dict(self.m.quests))
        harder = self.rate() > self.goal
        for _ in range(8):
            if best[0] <= CLOSE or not self.step_quests(harder):
                break
            error = abs(self.rate() - self.goal)
            if error < best[0]:
                best = (error, self.m.moves, dict(self.m.quests))
            if (self.rate() > self.goal) != harder:
                break  # passed the goal
        _, self.m.moves, self.m.quests = best


def report(bot, missions, games, jobs):
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        runs = {(m.number, p): pool.submit(bot.play, m, games, REPORT_SEED, p)
                for m in missions for p in ("basic", "greedy")}
        return {key: run.result() for key, run in runs.items()}


def summary(missions, figures, count):
    errors = [figures[(m.number, "basic")]["win_rate"] - plan(m, count) for m in missions]
    return {
        "rms": math.sqrt(sum(e * e for e in errors) / len(errors)),
        "outside7": sum(1 for e in errors if abs(e) > 0.07),
        "outside12": sum(1 for e in errors if abs(e) > 0.12),
        "lowest_basic": min(figures[(m.number, "basic")]["win_rate"] for m in missions),
        "lowest_greedy": min(figures[(m.number, "greedy")]["win_rate"] for m in missions),
        "most_empty": max(figures[(m.number, "basic")]["empty_share"] for m in missions),
    }


def rewrite(table_path, missions):
    by_number = {m.number: m for m in missions}
    with open(table_path) as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        words = line.split()
        if len(words) > 8 and words[0] == "level" and int(words[1]) in by_number:
            m = by_number[int(words[1])]
            # The tags stand as written: a teach the table leaves out is the reader's choice.
            tags = [w for w in words[8:] if w.startswith(("kind:", "teach:"))]
            quests = [f"{code}:{count}" for code, count in m.quests.items()]
            lines[i] = (f"level {m.number:<2} {m.layout.name:<12} {words[3]:<8} {m.moves:<5} "
                        f"{m.star2:<5} {m.star3:<5} {m.drop} " + " ".join(quests + tags))
    with open(table_path, "w") as f:
        f.write("\n".join(lines))


def introduced(missions):
    """For each mission, the elements it uses that no earlier mission did."""
    seen, result = set(), {}
    for m in missions:
        uses = elements(m)
        result[m.number] = [e for e in uses if e not in seen]
        seen |= set(uses)
    return result


def elements(m):
    found = []
    cells = "".join(m.layout.rows)
    for ch, name in (("#", "holes"), ("c", "cover"), ("S", "stone"), ("i", "ice"),
                     ("I", "double_ice"), ("L", "lock")):
        if ch in cells:
            found.append(name)
    for code, name in ((11, "row"), (12, "column"), (13, "cross"), (14, "colour"),
                       (21, "scient"), (24, "boomber"), (10, "points")):
        if code in m.quests:
            found.append(name)
    if len(m.colours) == 7:
        found.append("seven")
    return found


def sheet(missions, figures, count, report_games):
    s = summary(missions, figures, count)
    last = REPORT_SEED + report_games - 1
    kinds = {k: sum(1 for m in missions if m.kind == k) for k in levels.MISSION_KINDS}
    out = [
        "# The missions' master sheet",
        "",
        "The plan, the figures and a picture of every mission's start board. Built by "
        "`tools/content/data/tune_levels.py --write` from `content/data/levels.txt`, where each "
        "mission's kind (`kind:`) and the element it introduces (`teach:`) are part of its line, "
        "so that programs read them from there.",
        "",
        "## The plan",
        "",
        f"A rising sawtooth. The basic player's planned win rate falls evenly from "
        f"{TREND_FIRST:.0%} at mission 1 to {TREND_LAST:.0%} at mission {count}; a hard mission "
        f"comes every five to eight and lies {-KIND_OFFSET['hard']:.0%} under that line, the "
        f"relief after it {KIND_OFFSET['relief']:.0%} over it. Each element first comes alone on "
        f"an easy board (a teaching mission, {KIND_OFFSET['teaching']:.0%} over the line), then "
        f"mixed with what came before. Missions: {kinds['teaching']} teaching, "
        f"{kinds['ordinary']} ordinary, {kinds['hard']} hard, {kinds['relief']} relief.",
        "",
        "## The figures",
        "",
        f"Played by `tessaro-tool playtest` on report seeds {REPORT_SEED}-{last} ({report_games} "
        f"games a mission, seeds the tuner never fitted on; it fitted on seeds {FIT_SEED} and "
        f"up). Basic is the game's bot, greedy the player that takes the quest hint's move.",
        "",
        f"- basic player against the plan: {s['rms'] * 100:.1f} points root mean square, "
        f"{s['outside7']} missions outside +-7 points, {s['outside12']} outside +-12",
        f"- lowest win rate: basic {s['lowest_basic']:.0%}, greedy {s['lowest_greedy']:.0%}",
        f"- empty cells on a settled board (basic player, share of the cells that are neither "
        f"holes nor stones, averaged over moves and games): at most {s['most_empty']:.1%}",
        "",
        "| mission | kind | introduces | elements | layout | moves | stars at (2, 3) | quests | "
        "plan | basic | greedy | empty | start board |",
        "|---:|---|---|---|---|---:|---|---|---:|---:|---:|---:|---|",
    ]
    news = introduced(missions)
    for m in missions:
        basic, greedy = figures[(m.number, "basic")], figures[(m.number, "greedy")]
        teach = f"`teach:{m.teach}` {ELEMENT_NAMES[m.teach]}" if m.teach else ""
        quests = ", ".join(f"{QUEST_NAMES[c]} {n}" for c, n in m.quests.items())
        used = ", ".join(e for e in elements(m))
        first = ", ".join(ELEMENT_NAMES[e] for e in news[m.number] if e != m.teach)
        if m.number == 1:
            first = ELEMENT_NAMES["swap"]
        intro = "; ".join(part for part in (teach, first) if part)
        out.append(f"| {m.number} | {m.kind} | {intro} | {used} | {m.layout.name} | {m.moves} | "
                   f"{m.star2}, {m.star3} | {quests} | {plan(m, count):.0%} | "
                   f"{basic['win_rate']:.0%} | {greedy['win_rate']:.0%} | "
                   f"{basic['empty_share']:.1%} | ![mission {m.number}](levels/mission{m.number}.png) |")
    return "\n".join(out) + "\n"


def pictures(tool, assets, missions, folder, target):
    os.makedirs(target, exist_ok=True)
    for m in missions:
        path = os.path.join(folder, f"picture{m.number}.txt")
        with open(path, "w") as f:
            f.write(levels.map_text(m))
        subprocess.run([tool, "render", path, "-o", os.path.join(target, f"mission{m.number}.png"),
                        "--seed", "1", "--scale", "0.3"], check=True,
                       env=dict(os.environ, TESSARO_ASSETS=assets))


def parse_range(text, count):
    """"12-15", "40,50,55" or both; every mission when empty."""
    if not text:
        return set(range(1, count + 1))
    chosen = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        chosen |= set(range(int(first), int(last or first) + 1))
    return chosen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--src", default=os.path.join(ROOT, "content", "data", "levels.txt"))
    parser.add_argument("--fit-games", type=int, default=600)
    parser.add_argument("--report-games", type=int, default=400)
    parser.add_argument("--levels", default="")
    # The machine is shared: six bots at once at most.
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--write", action="store_true")
    parser.add_argument("--measure", action="store_true")
    args = parser.parse_args()

    missions = levels.read_levels(args.src)
    count = len(missions)
    chosen = [m for m in missions if m.number in parse_range(args.levels, count)]
    tool, assets = os.path.abspath(args.tool), os.path.abspath(args.assets)
    with tempfile.TemporaryDirectory() as folder:
        bot = Bot(tool, assets, folder)
        if not args.measure:
            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                fitters = [Fitter(bot, m, plan(m, count), args.fit_games) for m in chosen]
                for fitter, run in [(f, pool.submit(f.fit)) for f in fitters]:
                    run.result()
                    print(f"mission {fitter.m.number}: {fitter.m.moves} moves, quests "
                          f"{fitter.m.quests}, fit {fitter.rate():.0%} (plan {fitter.goal:.0%})",
                          flush=True)
        figures = report(bot, missions, args.report_games, args.jobs)
        for m in missions:
            m.star2, m.star3 = stars_for(m.moves, figures[(m.number, "basic")]["moves_left"])
        for m in missions:
            b, g = figures[(m.number, "basic")], figures[(m.number, "greedy")]
            print(f"mission {m.number} ({m.kind}): plan {plan(m, count):.0%}, basic "
                  f"{b['win_rate']:.0%}, greedy {g['win_rate']:.0%}, empty "
                  f"{b['empty_share']:.1%}")
        print(json.dumps(summary(missions, figures, count)))
        if args.write:
            rewrite(args.src, missions)
            with open(os.path.join(ROOT, "docs", "levels-curve.md"), "w") as f:
                f.write(sheet(missions, figures, count, args.report_games))
            pictures(tool, assets, missions, folder, os.path.join(ROOT, "docs", "levels"))


if __name__ == "__main__":
    main()
