#!/usr/bin/env python3
"""Builds the sounds of one recipe file of content/sound/ into MP3 files with LAME.

    build_sounds.py --recipe content/sound/effects.json --out ASSETS --stamp FILE

A recipe file is a JSON list of sounds, each with its "name" (as the game asks for it), an
optional "folder" (Resources_origin unless given) and either "music" (a track description for
music.py) or "layers" (an effect for effects.py). Each sound is rebuilt only when its own recipe
or the builder changed; the others are left as they are.
"""
import argparse
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import wave
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "data"))
import numpy as np  # noqa: E402

import effects  # noqa: E402
import music  # noqa: E402
import stamp  # noqa: E402
import synth  # noqa: E402

BUILDER_FILES = ["build_sounds.py", "effects.py", "music.py", "synth.py"]


def seed_of(name):
    return int(hashlib.sha256(name.encode()).hexdigest()[:8], 16)


def write_wav(path, samples):
    pcm = np.clip(np.round(samples * 32767), -32768, 32767).astype("<i2")
    channels = 1 if samples.ndim == 1 else samples.shape[0]
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(synth.RATE)
        w.writeframes(pcm.T.tobytes() if channels > 1 else pcm.tobytes())


def encode(samples, target, is_music):
    bitrate = "160" if is_music else "112"
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "sound.wav")
        mp3 = os.path.join(tmp, "sound.mp3")
        write_wav(wav, samples)
        subprocess.run(["lame", "--silent", "--noreplaygain", "-q", "2", "-b", bitrate,
                        "-m", "j" if is_music else "m", wav, mp3], check=True)
        with open(mp3, "rb") as f:
            stamp.write_if_changed(target, f.read())


def build_one(entry, out):
    is_music = "music" in entry
    samples = music.render(entry["music"]) if is_music else effects.render(entry, seed_of(entry["name"]))
    path = os.path.join(out, entry.get("folder", "Resources_origin"), entry["name"])
    encode(samples, path, is_music)
    return entry["name"], samples.shape[-1] / synth.RATE


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--recipe", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--stamp", required=True)
    parser.add_argument("--only", help="build just this sound, ignoring the stamp")
    args = parser.parse_args()
    with open(args.recipe) as f:
        entries = json.load(f)
    builder = stamp.digest_of([os.path.join(HERE, f) for f in BUILDER_FILES])
    stamps = stamp.Stamp(args.stamp)
    todo = []
    for entry in entries:
        if args.only and entry["name"] != args.only:
            continue
        key = entry.get("folder", "Resources_origin") + "/" + entry["name"]
        digest = hashlib.sha256((builder + json.dumps(entry, sort_keys=True)).encode()).hexdigest()
        if args.only or not stamps.fresh(key, digest, args.out):
            todo.append((entry, key, digest))
    if todo:
        with ProcessPoolExecutor(max_workers=min(len(todo), os.cpu_count() or 1)) as pool:
            futures = [(key, digest, pool.submit(build_one, entry, args.out))
                       for entry, key, digest in todo]
            for key, digest, future in futures:
                name, seconds = future.result()
                print(f"sound: {name} ({seconds:.2f} s)")
                stamps.record(key, digest, [key])
    known = {e.get("folder", "Resources_origin") + "/" + e["name"] for e in entries}
    gone = [key for key in stamps.saved if key not in known]
    for key in gone:
        del stamps.saved[key]
    if todo or gone or not os.path.exists(args.stamp):
        stamps.save()
    else:
        stamps.touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
