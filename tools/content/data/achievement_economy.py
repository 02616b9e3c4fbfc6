#!/usr/bin/env python3
"""Measures the achievements' economy against played games: for each file of games (the JSON
lines of `tessaro-tool playtest --mode ...`), what one game earns from a fresh save (the rungs
of the score, colour special and butterfly ladders it completes and their special items), and
where the ladders' tops stand among the games.

    achievement_economy.py --table content/data/achievements.txt GAMES.jsonl...
"""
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", required=True)
    parser.add_argument("games", nargs="+")
    args = parser.parse_args()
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
