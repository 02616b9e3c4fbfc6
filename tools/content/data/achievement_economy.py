#!/usr/bin/env python3
"""Measures the achievements' economy against played games: for each file of games (the JSON
lines of `tessaro-tool playtest --mode ...`), what one game earns from a fresh save (the rungs
of the score, colour special and butterfly ladders it completes and their special items), and
where the ladders' tops stand among the games.

    achievement_economy.py --table content/data/achievements.txt GAMES.jsonl...
    achievement_economy.py --table ... --propose --basic B2 B3 B4 --greedy G2 G3 G4

--propose prints the ladders the games call for, from the basic and the greedy player's games
of each mode: one geometric score ladder from what nearly every first game reaches (the basic
player's tenth percentile in its weakest mode) up to what a good player reaches over many games
(the greedy player's 90th percentile in its best mode); colour specials and butterflies from 1
up to the greedy player's 95th percentile. A first rung of each kind pays one item; past it only
rungs above what either player's median game reaches in every mode pay, more the higher they
stand, so a median game earns at most a few items and the missions stay the way to earn them.
"""
import math
import argparse
import json
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levels  # noqa: E402

# What a game reports to each ladder (the level ladder counts missions, not games).
REPORTS = {"score": "score", "special": "colour_specials", "fire": "catches"}


def ladders(path):
    """kind -> [(target, reward)] in the table's order."""
    rungs = {}
    for key, value in levels.read_achievements(path):
        _, kind, number, field = key.split("_", 3)
        rungs.setdefault((kind, int(number)), {})[field] = value
    found = {}
    for (kind, _), fields in sorted(rungs.items(), key=lambda item: item[0][1]):
        found.setdefault(kind, []).append((int(fields["mission"]), int(fields["reward"])))
    return found


def percentile(values, share):
    values = sorted(values)
    return values[min(len(values) - 1, int(share * len(values)))]


def earned(game, table):
    rungs, items = 0, 0
    for kind, field in REPORTS.items():
        for target, reward in table[kind]:
            if game[field] >= target:
                rungs += 1
                items += max(0, reward)
    return rungs, items


def read_games(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


def nice(value):
    """Two significant figures."""
    if value < 100:
        return max(1, round(value))
    scale = 10 ** (int(math.log10(value)) - 1)
    return int(round(value / scale) * scale)


def geometric(low, high, count):
    """`count` distinct rounded targets from low to high, each a step above the last."""
    ratio = (high / low) ** (1 / (count - 1))
    targets = []
    for i in range(count):
        target = nice(low * ratio ** i)
        if targets and target <= targets[-1]:
            target = targets[-1] + 1
        targets.append(target)
    return targets


def rewards(targets, free_below):
    """One item for the first rung, none up to `free_below`, then rising with the height."""
    paid, above = [1], 0
    for target in targets[1:]:
        if target <= free_below:
            paid.append(0)
        else:
            above += 1
            paid.append(min(10, 1 + above // 2))
    return paid


def propose(basic, greedy):
    b = [read_games(p) for p in basic]
    g = [read_games(p) for p in greedy]

    def field(games, name, share):
        return percentile([x[REPORTS[name]] for x in games], share)

    plans = {}
    counts = {"score": 38, "special": 10, "fire": 8}
    low = {"score": nice(min(field(x, "score", 0.1) for x in b)), "special": 1, "fire": 1}
    high = {"score": max(field(x, "score", 0.9) for x in g),
            "special": max(field(x, "special", 0.95) for x in g),
            "fire": max(field(x, "fire", 0.95) for x in g)}
    for kind, count in counts.items():
        targets = geometric(low[kind], high[kind], count)
        # A little above the median game of either player, so that it stays clear of a paid
        # rung: a strong hunter's median hunt passes many more rungs than a typical game.
        free = max(field(x, kind, 0.6) for x in b + g)
        plans[kind] = list(zip(targets, rewards(targets, free)))
    return plans



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", required=True)
    parser.add_argument("--propose", action="store_true")
    parser.add_argument("--basic", nargs="*", default=[])
    parser.add_argument("--greedy", nargs="*", default=[])
    parser.add_argument("games", nargs="*")
    args = parser.parse_args()
    if args.propose:
        for kind, plan in propose(args.basic, args.greedy).items():
            for target, reward in plan:
                print(kind, target, reward)
        return
    table = ladders(args.table)
    on_offer = sum(max(0, r) for kind in REPORTS for _, r in table[kind])
    print(f"special items on offer from games: {on_offer}")
    for path in args.games:
        with open(path) as f:
            games = [json.loads(line) for line in f if line.strip()]
        if not games:
            continue
        won = [earned(g, table) for g in games]
        line = [f"{os.path.basename(path)}: {len(games)} games",
                f"rungs median {statistics.median(r for r, _ in won):g}",
                f"items median {statistics.median(i for _, i in won):g} "
                f"p90 {percentile([i for _, i in won], 0.9)}"]
        for kind, field in REPORTS.items():
            values = [g[field] for g in games]
            top = table[kind][-1][0]
            reach = sum(v >= top for v in values) / len(values)
            line.append(f"{kind} p50 {percentile(values, 0.5)} p90 {percentile(values, 0.9)} "
                        f"p95 {percentile(values, 0.95)} max {max(values)} top {top} "
                        f"reached {reach:.1%}")
        print("\n    ".join(line))


if __name__ == "__main__":
    main()
