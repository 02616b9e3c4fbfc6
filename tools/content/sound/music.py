"""Writes a looping music track from a short description: key, tempo, chords, instruments and a
seed. Phrases of four bars follow a form such as AABA; the melody walks the scale and lands on
chord tones on the strong beats, the bass keeps to roots and fifths, a soft pad holds the chord
and an arpeggio ripples above it. The end of the track runs into its start, so a player that
loops it hears no seam."""
import numpy as np

import synth

MAJOR = [0, 2, 4, 5, 7, 9, 11]
DEGREES = {"I": 0, "ii": 1, "iii": 2, "IV": 3, "V": 4, "vi": 5, "II": 1, "bVII": 6}
# Rhythms of one bar in eighths; each sums to 8. A 0 after a length makes that note a rest.
RHYTHMS = [[2, 1, 1, 2, 2], [1, 1, 1, 1, 2, 2], [3, 1, 2, 2], [2, 2, 1, 1, 2], [4, 2, 2],
           [1, 1, 2, 1, 1, 2], [2, 1, 1, 4], [3, 3, 2]]


class Track:
    def __init__(self, recipe):
        self.r = recipe
        self.rng = np.random.default_rng(recipe["seed"])
        self.beat = 60.0 / recipe["tempo"]
        self.bar = 4 * self.beat
        self.root = 48 + synth.NOTE_NAMES[recipe["key"][0]] + (1 if recipe["key"][1:] == "#" else 0)
        self.bars = recipe["bars"]
        self.length = self.bars * self.bar
        # A second mood from this bar on: its own chords, its own phrases, no drums.
        self.mood_b = recipe.get("mood_b_from", self.bars)

    def scale_note(self, degree, octave=0):
        """MIDI note of a scale degree counted from the key's root (degree 7 is an octave up)."""
        return self.root + 12 * (octave + degree // 7) + MAJOR[degree % 7]

    def chord(self, bar):
        in_b = bar >= self.mood_b and "progression_b" in self.r
        progression = self.r["progression_b"] if in_b else self.r["progression"]
        name = progression[bar % len(progression)]
        base = DEGREES[name]
        if name == "II":  # the bright major second of a lydian lift
            return [base, base + 2, base + 4], [2, 6, 9]
        return [base, base + 2, base + 4], None

    def chord_notes(self, bar, octave):
        degrees, chromatic = self.chord(bar)
        if chromatic:
            return [self.root + 12 * octave + c for c in chromatic]
        return [self.scale_note(d, octave) for d in degrees]

    def motif(self, bars, first_bar=0):
        """A melody of `bars` bars from `first_bar` as (start in eighths, length in eighths, scale
        degree)."""
        notes, degree = [], self.rng.integers(7, 12)
        for b in range(bars):
            rhythm = RHYTHMS[self.rng.integers(len(RHYTHMS))]
            pos = 0
            for i, length in enumerate(rhythm):
                chord_degrees = [d % 7 for d in self.chord(first_bar + b)[0]]
                strong = pos % 4 == 0
                if strong or self.rng.random() < 0.35:
                    # land on the nearest chord tone
                    options = [d for d in range(5, 15) if d % 7 in chord_degrees]
                    degree = min(options, key=lambda d: (abs(d - degree), self.rng.random()))
                else:
                    degree += int(self.rng.choice([-2, -1, -1, 1, 1, 2]))
                    degree = int(np.clip(degree, 5, 14))
                last = b == bars - 1 and i == len(rhythm) - 1
                if not (self.rng.random() < 0.12 and not strong and not last):
                    notes.append((b * 8 + pos, length, degree))
                pos += length
        return notes

    def melody(self):
        form = self.r.get("form", "AABA")
        phrases = {}
        out = []
        form_b = self.r.get("form_b", "CD")
        for p in range(self.bars // 4):
            in_b = p * 4 >= self.mood_b
            section = form_b[p % len(form_b)] if in_b else form[p % len(form)]
            if section not in phrases:
                phrases[section] = self.motif(4, self.mood_b if in_b else 0)
            phrase = list(phrases[section])
            if p % len(form) == len(form) - 1 or (p > 0 and form[p % len(form) - 1] == section):
                # a repeat ends differently: its last bar resolves to the root
                phrase = [n for n in phrase if n[0] < 24] + [(24, 4, 7), (28, 4, 7 + 2 * (p % 2))]
            out += [(p * 32 + s, length, d) for s, length, d in phrase]
        return out

    def render(self):
        rng, r = self.rng, self.r
        tail = 3.0
        buf = np.zeros((2, int((self.length + tail) * synth.RATE)))
        eighth = self.beat / 2
        lead = synth.INSTRUMENTS[r["lead"]]
        for start, length, degree in self.melody():
            hz = synth.note_hz(self.scale_note(degree, r.get("lead_octave", 1)))
            tone = lead(hz, max(0.4, length * eighth * 1.6), rng, r.get("bright", 1.0))
            synth.mix_into(buf, tone, start * eighth, r.get("lead_gain", 0.5), 0.25)
        for bar in range(self.bars):
            t0 = bar * self.bar
            notes = self.chord_notes(bar, 1)
            for n in notes:
                tone = synth.INSTRUMENTS[r.get("pad", "pad")](synth.note_hz(n), self.bar + 0.3, rng, 0.55)
                synth.mix_into(buf, tone, t0, r.get("pad_gain", 0.08), -0.3 + 0.3 * notes.index(n))
            root = notes[0] - 12
            bass_line = r.get("bass_pattern", [0, 0, 7, 0])
            for i, step in enumerate(bass_line):
                hz = synth.note_hz(root + step)
                length = self.bar / len(bass_line)
                synth.mix_into(buf, synth.bass(hz, length * 0.95, rng, 0.8), t0 + i * length,
                               r.get("bass_gain", 0.35))
            arp = r.get("arp")
            if arp:
                per_bar = r.get("arp_per_bar", 8)
                up = self.chord_notes(bar, 2)
                pattern = up + [up[1] + 12 if len(up) > 1 else up[0]] + up[::-1]
                for i in range(per_bar):
                    hz = synth.note_hz(pattern[i % len(pattern)])
                    tone = synth.INSTRUMENTS[arp](hz, 0.5, rng, 0.7)
                    synth.mix_into(buf, tone, t0 + i * self.bar / per_bar, r.get("arp_gain", 0.12), -0.45)
            if bar < self.mood_b:
                self.drums(buf, t0)
        wet = synth.room(buf[0], np.random.default_rng(r["seed"] + 1), 1.4, r.get("room", 0.22))
        wet_r = synth.room(buf[1], np.random.default_rng(r["seed"] + 2), 1.4, r.get("room", 0.22))
        stereo = np.vstack([wet, wet_r])
        # The track's own first notes open softly; what rings past the end is folded back onto
        # them, so the loop runs from its last sample into its first with no gap and no click.
        opening = int(0.004 * synth.RATE)
        stereo[:, :opening] *= np.sin(np.linspace(0, np.pi / 2, opening)) ** 2
        n = int(round(self.length * synth.RATE))
        looped = stereo[:, :n].copy()
        rest = stereo[:, n:]
        for k in range(0, rest.shape[1], n):
            chunk = rest[:, k:k + n]
            looped[:, :chunk.shape[1]] += chunk
        return synth.normalise_loudness(looped, synth.MUSIC_LOUDNESS_DB)

    def drums(self, buf, t0):
        style = self.r.get("drums", "soft")
        rng, b = self.rng, self.beat
        hits = []
        if style == "soft":
            hits += [("kick", 0), ("kick", 2 * b), ("clap", b), ("clap", 3 * b)]
            hits += [("shaker", i * b / 2) for i in range(8)]
        elif style == "drive":
            hits += [("kick", i * b) for i in range(4)] + [("snare", b), ("snare", 3 * b)]
            hits += [("hat", i * b / 2 + b / 4 * 0) for i in range(1, 8, 2)]
            hits += [("shaker", i * b / 4) for i in range(16)]
        elif style == "light":
            hits += [("kick", 0), ("kick", 2.5 * b)] + [("shaker", i * b / 2) for i in range(8)]
            hits += [("clap", 3 * b)]
        gains = {"kick": 0.55, "snare": 0.22, "clap": 0.18, "hat": 0.12, "shaker": 0.10}
        for name, at in hits:
            sound = synth.DRUMS[name](0.4, rng)
            accent = 1.0 if (at / b) % 1 == 0 else 0.7
            synth.mix_into(buf, sound, t0 + at, gains[name] * accent * self.r.get("drum_gain", 1.0),
                           0.2 if name in ("hat", "shaker") else 0.0)


def render(recipe):
    return Track(recipe).render()
