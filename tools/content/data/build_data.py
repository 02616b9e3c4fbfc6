#!/usr/bin/env python3
"""Builds the game's text data from content/data/: the mission maps (from the level table), the
mode configuration files, the text table "strings.data" (from the achievement table),
"credit.data" and the preload list "data.txt".

    build_data.py --src content/data --out ASSETS --stamp FILE [--pack TOOL --key KEY --digest NAME]
    build_data.py --src content/data --check      (plays every mission with a stand-in player)

Plain builds copy the text as it is. With --pack, maps and configuration files ship enciphered
by `tessaro-tool pack` as NAME.pack, and the one file named by --digest ships only under the
digest of its name with ".pack", in the root of its folder, so that the game's every way of
finding an asset is used in play.
"""
import argparse
import hashlib
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levels  # noqa: E402
import stamp  # noqa: E402

ORIGIN = "Resources_origin"
ENGLISH = "Resources_en"
CONFIGS = ["config.txt", "config_classic.txt", "config_chronos.txt", "config_quest.txt",
           "config_special.txt"]


def fail(message):
    print(f"build_data: {message}", file=sys.stderr)
    sys.exit(1)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def setting(text, key):
    for line in text.decode().splitlines():
        if line.replace(" ", "").startswith(key + ":"):
            return int(line.split(":")[1])
    return None


def text_table(src):
    """strings.data: a title line, then key|value| lines. The reader skips everything up to the
    first bar, so the first line starts with that bar and the title holds none."""
    table = levels.read_achievements(os.path.join(src, "achievements.txt"))
    lines = ["Kelm Tessaro text table"]
    for key, value in table:
        if "|" in key + value:
            fail(f"a text may not hold '|': {key}")
        lines.append(f"{key}|{value}|")
    lines[1] = "|" + lines[1]
    return ("\n".join(lines) + "\n").encode()


def gather(src):
    """Every output, by its path under the asset root, with its bytes; and which may be packed."""
    outputs, packable = {}, set()
    missions = levels.read_levels(os.path.join(src, "levels.txt"))
    for mission in missions:
        name = f"map/map{mission.number}.txt"
        outputs[f"{ORIGIN}/{name}"] = levels.map_text(mission).encode()
        packable.add(f"{ORIGIN}/{name}")
    for config in CONFIGS:
        name = f"config/{config}"
        outputs[f"{ORIGIN}/{name}"] = read(os.path.join(src, "config", config))
        packable.add(f"{ORIGIN}/{name}")
    quest_levels = setting(outputs[f"{ORIGIN}/config/config_quest.txt"], "max_level")
    if quest_levels != len(missions):
        fail(f"config_quest.txt says max_level:{quest_levels} but levels.txt has {len(missions)}")
    outputs[f"{ENGLISH}/strings.data"] = text_table(src)
    outputs[f"{ENGLISH}/credit.data"] = read(os.path.join(src, "credit.data"))
    outputs[f"{ORIGIN}/data.txt"] = read(os.path.join(src, "data.txt"))
    return outputs, packable


def digest_name(name):
    return hashlib.md5(name.encode()).hexdigest() + ".pack"


def shipped_path(path, packable, pack, digest):
    """Where a built file lands: as it is, as NAME.pack, or as DIGEST.pack in its folder's root."""
    if not pack or path not in packable:
        return path
    folder, name = path.split("/", 1)
    if name == digest:
        return f"{folder}/{digest_name(name)}"
    return path + ".pack"


def pack_files(outputs, targets, out, tool, key):
    env = dict(os.environ, TESSARO_ASSET_KEY=key)
    with tempfile.TemporaryDirectory() as staging:
        for path, shipped in targets.items():
            folder, name = path.split("/", 1)
            plain = os.path.join(staging, folder, name)
            os.makedirs(os.path.dirname(plain), exist_ok=True)
            with open(plain, "wb") as f:
                f.write(outputs[path])
            # The digest is of the name the game asks for, so that one is packed by that name
            # from the folder's root; the others by their bare file name from their own folder.
            if shipped.endswith(digest_name(name)):
                args = [tool, "pack", name, "--digest", "--out", os.path.join(out, folder)]
                cwd = os.path.join(staging, folder)
            else:
                args = [tool, "pack", os.path.basename(name), "--out",
                        os.path.dirname(os.path.join(out, shipped))]
                cwd = os.path.dirname(plain)
            result = subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True)
            if result.returncode != 0 or not os.path.exists(os.path.join(out, shipped)):
                fail(f"'{' '.join(args)}' did not make {shipped}: {result.stderr.strip()}")


def build(args):
    outputs, packable = gather(args.src)
    pack = args.pack is not None
    shipped = {path: shipped_path(path, packable, pack, args.digest) for path in outputs}
    sources = [os.path.join(root, f) for root, _, files in os.walk(args.src) for f in files]
    scripts = [os.path.join(os.path.dirname(os.path.abspath(__file__)), f)
               for f in ("build_data.py", "levels.py", "stamp.py")]
    digest = stamp.digest_of(sources + scripts, pack, args.key, args.digest)
    stamps = stamp.Stamp(args.stamp)
    if stamps.fresh("data", digest, args.out):
        stamps.touch()
        return
    for stale in stamps.stale_files("data", shipped.values()):
        path = os.path.join(args.out, stale)
        if os.path.exists(path):
            os.remove(path)
    to_pack = {}
    for path, target in shipped.items():
        if target == path:
            stamp.write_if_changed(os.path.join(args.out, path), outputs[path])
        else:
            to_pack[path] = target
    if to_pack:
        pack_files(outputs, to_pack, args.out, args.pack, args.key)
    stamps.record("data", digest, shipped.values())
    stamps.save()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", required=True)
    parser.add_argument("--out")
    parser.add_argument("--stamp")
    parser.add_argument("--pack", metavar="TOOL")
    parser.add_argument("--key", default="")
    parser.add_argument("--digest", default="config/config_quest.txt")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    if args.check:
        return levels.check_all(os.path.join(args.src, "levels.txt"))
    if not args.out or not args.stamp:
        parser.error("--out and --stamp are needed to build")
    try:
        build(args)
    except levels.TableError as e:
        fail(str(e))
    return 0


if __name__ == "__main__":
    sys.exit(main())
