#!/usr/bin/env python3
"""Builds one art recipe (content/art/*.json) into the asset tree.

    build_art.py --recipe content/art/pieces.json --out build/release/assets \
                 --stamp build/release/assets/.stamps/art-pieces.stamp --font FONT.ttf

A recipe lists pictures (and fonts, skeletons, particle files) by the name the game asks for.
An entry with "frames": [first, last] and a printf "%d" in its name makes one picture per
number. The stamp holds a digest of everything the outputs depend on (the recipe, these
scripts, the font) and the list of outputs; when it matches, nothing is written, so a second
build tree that shares the output folder finds the work done.
"""

import argparse
import collections
import hashlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

Frame = collections.namedtuple("Frame", "number index count t p")


def _painters():
    import board
    import effects
    import pieces
    import text_art
    import ui
    table = {}
    for module in (pieces, board, effects, ui, text_art):
        for kind, fn in module.PAINTERS.items():
            assert kind not in table, "two painters for " + kind
            table[kind] = fn
    return table


def _writers():
    import bmfont
    import particles
    import skeletons
    return {"bmfont": bmfont.write, "particle": particles.write, "skeleton": skeletons.write,
            "copy": _copy}


def _copy(entry, out_dir, font):
    source = entry["source"] if entry["source"] != "@font" else font
    target = os.path.join(out_dir, entry["name"])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(source, "rb") as src, open(target, "wb") as dst:
        dst.write(src.read())
    return [entry["name"]]


def digest(recipe_path, font, extra):
    h = hashlib.sha256()
    for path in [recipe_path, font] + sorted(
            os.path.join(HERE, f) for f in os.listdir(HERE) if f.endswith(".py")):
        h.update(path.encode() if path == font else os.path.basename(path).encode())
        with open(path, "rb") as f:
            h.update(f.read())
    for e in extra:
        h.update(e.encode())
    return h.hexdigest()


def expand(entry):
    """(name, Frame or None) for every picture an entry makes."""
    if "frames" not in entry:
        return [(entry["name"], None)]
    first, last = entry["frames"]
    count = last - first + 1
    return [(entry["name"] % n, Frame(n, i, count, i / count, i / max(1, count - 1)))
            for i, n in enumerate(range(first, last + 1))]


def build(recipe, out_root, font):
    painters = _painters()
    writers = _writers()
    default_folder = recipe.get("folder", "Resources_origin")
    outputs = []
    for entry in recipe["items"]:
        folder = entry.get("folder", default_folder)
        out_dir = os.path.join(out_root, folder)
        kind = entry["kind"]
        if kind in writers:
            outputs += [os.path.join(folder, n) for n in writers[kind](entry, out_dir, font)]
            continue
        if kind not in painters:
            raise SystemExit("build_art: unknown kind '%s' for %s" % (kind, entry["name"]))
        for name, frame in expand(entry):
            surf = painters[kind](entry, frame)
            path = os.path.join(out_dir, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            surf.write_to_png(path)
            outputs.append(os.path.join(folder, name))
    return outputs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--recipe", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--stamp", required=True)
    ap.add_argument("--font", required=True)
    args = ap.parse_args()

    key = digest(args.recipe, args.font, [os.path.abspath(args.out)])
    if os.path.exists(args.stamp):
        with open(args.stamp) as f:
            old = json.load(f)
        if old.get("digest") == key and all(
                os.path.exists(os.path.join(args.out, o)) for o in old.get("outputs", [])):
            os.utime(args.stamp)  # up to date: only tell the build tool so
            return 0

    import text_art
    text_art.FONT = args.font
    with open(args.recipe) as f:
        recipe = json.load(f)
    outputs = build(recipe, args.out, args.font)
    if len(set(outputs)) != len(outputs):
        dupes = sorted({o for o in outputs if outputs.count(o) > 1})
        raise SystemExit("build_art: %s makes these twice: %s" % (args.recipe, dupes))
    os.makedirs(os.path.dirname(args.stamp), exist_ok=True)
    with open(args.stamp, "w") as f:
        json.dump({"digest": key, "outputs": sorted(outputs)}, f, indent=0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
