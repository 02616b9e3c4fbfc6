"""Renders a sound effect from its recipe: a list of layers (mallet and bell notes, drums,
glides, whooshes, sparkles and spoken words) mixed in a small room and normalised.

A layer is one of
    {"inst": "marimba", "notes": ["C5", "E5"], "at": 0, "step": 0.06, "len": 0.4}
    {"drum": "kick", "at": 0, "len": 0.4}
    {"glide": ["800hz", "C7"], "len": 0.3, "shape": "sine"}
    {"whoosh": [300, 3000], "len": 0.5, "flutter": 0}
    {"sparkle": ["C6", "C8"], "count": 8, "len": 0.5, "inst": "glock"}
    {"say": "cool", "voice": "en-us+f3", "speed": 150, "pitch": 60, "sox": ["pitch", "200"]}
each with optional "at" (seconds), "gain" and "bright"."""
import os
import subprocess
import tempfile

import numpy as np

import synth

PENTATONIC = [0, 2, 4, 7, 9]


def _sparkle(layer, rng):
    low = synth.note_hz(layer["sparkle"][0])
    high = synth.note_hz(layer["sparkle"][1])
    inst = synth.INSTRUMENTS[layer.get("inst", "glock")]
    length = layer["len"]
    out = np.zeros(int((length + 0.8) * synth.RATE))
    count = layer.get("count", 8)
    rising = layer.get("rising", False)
    for i in range(count):
        if rising:
            hz = low * (high / low) ** (i / max(1, count - 1))
        else:
            hz = low * (high / low) ** rng.random()
        # snap to a pentatonic step so the sparkle is always in tune
        midi = 69 + 12 * np.log2(hz / 440)
        octave, step = divmod(int(round(midi)) - 60, 12)
        step = min(PENTATONIC, key=lambda p: abs(p - step))
        note = synth.note_hz(60 + 12 * octave + step)
        at = length * (i / count if rising else rng.random())
        synth.mix_into(out, inst(note, 0.7, rng, layer.get("bright", 1.0)), at, 1.0 / np.sqrt(count))
    return out


def _say(layer):
    with tempfile.TemporaryDirectory() as tmp:
        spoken = os.path.join(tmp, "spoken.wav")
        subprocess.run(["espeak-ng", "-v", layer.get("voice", "en-us+f3"),
                        "-s", str(layer.get("speed", 150)), "-p", str(layer.get("pitch", 60)),
                        "-a", "180", "-w", spoken, layer["say"]], check=True)
        effects = layer.get("sox", [])
        raw = subprocess.run(["sox", spoken, "-t", "raw", "-e", "floating-point", "-b", "32",
                              "-c", "1", "-r", str(synth.RATE), "-", *effects],
                             check=True, capture_output=True).stdout
    voice = np.frombuffer(raw, dtype=np.float32).astype(np.float64)
    # espeak leaves silence around the word; the recipe places the word itself
    loud = np.nonzero(np.abs(voice) > 0.01 * np.max(np.abs(voice)))[0]
    return voice[loud[0]:loud[-1] + 1] if len(loud) else voice


def _layer(layer, rng):
    if "sparkle" in layer:
        return _sparkle(layer, rng)
    if "inst" in layer:
        out = np.zeros(int((layer.get("step", 0) * len(layer["notes"]) + layer["len"] + 0.1) * synth.RATE))
        inst = synth.INSTRUMENTS[layer["inst"]]
        for i, note in enumerate(layer["notes"]):
            tone = inst(synth.note_hz(note), layer["len"], rng, layer.get("bright", 1.0))
            decay = layer.get("note_decay", 1.0) ** i
            synth.mix_into(out, tone, i * layer.get("step", 0), decay)
        return out
    if "drum" in layer:
        if layer["drum"] == "kick":
            return synth.kick(layer.get("len", 0.4), rng, layer.get("freq", 55.0))
        return synth.DRUMS[layer["drum"]](layer.get("len", 0.3), rng)
    if "glide" in layer:
        start, end = (synth.note_hz(n) for n in layer["glide"])
        return synth.glide(start, end, layer["len"], rng, layer.get("shape", "sine"), layer.get("curve", 1.0))
    if "whoosh" in layer:
        low, high = layer["whoosh"]
        return synth.whoosh(low, high, layer["len"], rng, layer.get("flutter", 0.0))
    if "say" in layer:
        return _say(layer)
    raise ValueError(f"unknown layer {sorted(layer)}")


def render(recipe, seed):
    rng = np.random.default_rng(seed)
    parts = [(_layer(layer, rng), layer) for layer in recipe["layers"]]
    end = max(layer.get("at", 0) + len(sound) / synth.RATE for sound, layer in parts)
    out = np.zeros(int(end * synth.RATE) + 1)
    for sound, layer in parts:
        synth.mix_into(out, sound, layer.get("at", 0), layer.get("gain", 1.0))
    if recipe.get("room", 0) > 0:
        out = synth.room(out, rng, recipe.get("room_size", 0.8), recipe["room"])
    if "length" in recipe:
        # a looping effect keeps its exact length, its ringing folded back onto its start
        n = int(recipe["length"] * synth.RATE)
        if recipe.get("loop"):
            looped = out[:n].copy()
            for k in range(n, len(out), n):
                chunk = out[k:k + n]
                looped[:len(chunk)] += chunk
            out = looped
        else:
            out = out[:n]
    # end where the room's tail has sunk 50 dB, and let that last stretch fade away
    loud = np.nonzero(np.abs(out) > 0.003 * np.max(np.abs(out)))[0]
    if not recipe.get("loop") and len(loud):
        out = out[: loud[-1] + 1]
    fade = recipe.get("fade_out", 0.0 if recipe.get("loop") else 0.06)
    if fade:
        k = min(len(out), int(fade * synth.RATE))
        out[len(out) - k:] *= np.linspace(1, 0, k) ** 2
    # "peak" shapes the layers' balance no more: every effect plays at the mix's one loudness,
    # or at its own where the recipe lifts it above the others ("loudness", in LUFS).
    target = recipe.get("loudness", synth.EFFECT_LOUDNESS_DB)
    return synth.fade_edges(synth.normalise_loudness(out, target))
