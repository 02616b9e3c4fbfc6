"""The instruments of the game's sounds: additive mallets and bells, soft pads, plucked bass,
noise percussion, sweeps, and a small convolution room. Every voice returns a mono float array
at RATE; randomness comes from the generator handed in, so the same recipe gives the same
samples."""
import math

import numpy as np

RATE = 44100

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_hz(note):
    """'A4' -> 440.0; also takes a number (a MIDI note) or a frequency written as '523hz'."""
    if isinstance(note, (int, float)):
        return 440.0 * 2 ** ((note - 69) / 12)
    if note.endswith("hz"):
        return float(note[:-2])
    step = NOTE_NAMES[note[0]]
    rest = note[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 440.0 * 2 ** ((step + 12 * (int(rest) + 1) - 69) / 12)


def _time(length):
    return np.arange(int(length * RATE)) / RATE


def _envelope(n, attack, release):
    env = np.ones(n)
    a, r = min(n, int(attack * RATE)), min(n, int(release * RATE))
    if a:
        env[:a] = np.linspace(0, 1, a) ** 2
    if r:
        env[n - r:] *= np.linspace(1, 0, r) ** 2
    return env


def _partials(freq, length, partials, attack=0.002, release=0.02):
    """Sum of decaying sines: partials are (ratio, gain, decay in seconds)."""
    t = _time(length)
    out = np.zeros_like(t)
    for ratio, gain, decay in partials:
        f = freq * ratio
        if f < RATE / 2.2:
            out += gain * np.sin(2 * np.pi * f * t) * np.exp(-t / decay)
    return out * _envelope(len(t), attack, release)


def marimba(freq, length, rng, bright=1.0):
    tone = _partials(freq, length, [(1, 1.0, 0.45), (3.93, 0.35 * bright, 0.09),
                                     (9.7, 0.12 * bright, 0.03)])
    # The mallet's knock: a few milliseconds of filtered noise.
    knock = lowpass(rng.standard_normal(int(0.012 * RATE)), 3000) * np.linspace(1, 0, int(0.012 * RATE))
    tone[:len(knock)] += 0.15 * bright * knock
    return tone


def bell(freq, length, rng, bright=1.0):
    return _partials(freq, length, [(1, 1.0, 1.1), (2.0, 0.45, 0.6), (2.76, 0.5 * bright, 0.35),
                                    (5.4, 0.25 * bright, 0.15), (8.93, 0.12 * bright, 0.06)],
                     attack=0.001)


def glock(freq, length, rng, bright=1.0):
    return _partials(freq, length, [(1, 1.0, 0.7), (2.76, 0.3 * bright, 0.2),
                                    (5.4, 0.12 * bright, 0.08)], attack=0.001)


def pluck(freq, length, rng, bright=1.0):
    """A soft plucked string: harmonics whose upper members die first."""
    parts = [(n, (0.8 ** (n - 1)) * (bright if n > 1 else 1), 0.5 / n ** 0.7) for n in range(1, 8)]
    return _partials(freq, length, parts, attack=0.003)


def bass(freq, length, rng, bright=1.0):
    t = _time(length)
    tone = np.sin(2 * np.pi * freq * t) + 0.3 * bright * np.sin(4 * np.pi * freq * t)
    tone += 0.1 * bright * np.sin(6 * np.pi * freq * t)
    return tone * np.exp(-t / max(length, 0.3)) * _envelope(len(t), 0.006, 0.06)


def pad(freq, length, rng, bright=1.0):
    """A warm chorus of slightly detuned soft saws, faded in and out slowly."""
    t = _time(length)
    out = np.zeros_like(t)
    for detune in (-0.004, 0.0, 0.005):
        f = freq * (1 + detune)
        phase = rng.uniform(0, 2 * np.pi)
        for n in range(1, 7):
            out += (bright ** (n - 1)) / n * np.sin(2 * np.pi * f * n * t + phase * n)
    return out / 3 * _envelope(len(t), min(0.25, length / 3), min(0.4, length / 2))


def organ(freq, length, rng, bright=1.0):
    t = _time(length)
    tone = np.sin(2 * np.pi * freq * t) + 0.5 * np.sin(4 * np.pi * freq * t)
    tone += 0.25 * bright * np.sin(6 * np.pi * freq * t)
    tremolo = 1 + 0.08 * np.sin(2 * np.pi * 5.5 * t)
    return tone * tremolo * _envelope(len(t), 0.02, 0.08)


def kick(length, rng, freq=55.0):
    t = _time(length)
    sweep = freq + 90 * np.exp(-t / 0.03)
    phase = 2 * np.pi * np.cumsum(sweep) / RATE
    return np.sin(phase) * np.exp(-t / 0.18) * _envelope(len(t), 0.001, 0.02)


def snare(length, rng):
    t = _time(length)
    noise = bandpass(rng.standard_normal(len(t)), 1800, 6000) * np.exp(-t / 0.07)
    body = np.sin(2 * np.pi * 190 * t) * np.exp(-t / 0.05)
    return (0.8 * noise + 0.5 * body) * _envelope(len(t), 0.001, 0.01)


def hat(length, rng):
    t = _time(length)
    return highpass(rng.standard_normal(len(t)), 7000) * np.exp(-t / 0.025) * 0.6


def shaker(length, rng):
    t = _time(length)
    env = np.exp(-((t - 0.02) / 0.025) ** 2)
    return bandpass(rng.standard_normal(len(t)), 4000, 11000) * env * 0.5


def clap(length, rng):
    t = _time(length)
    noise = bandpass(rng.standard_normal(len(t)), 1000, 5000)
    env = np.zeros_like(t)
    for start in (0.0, 0.011, 0.022):
        env += np.where(t >= start, np.exp(-(t - start) / (0.01 if start < 0.02 else 0.09)), 0)
    return noise * env * 0.5


def woodblock(freq, length, rng, bright=1.0):
    return _partials(freq, length, [(1, 1.0, 0.05), (2.7, 0.4 * bright, 0.02)], attack=0.0005)


def glide(start_hz, end_hz, length, rng, shape="sine", curve=1.0):
    """A tone sliding from one pitch to another (exponentially, shaped by curve)."""
    t = _time(length)
    x = (t / length) ** curve
    freq = start_hz * (end_hz / start_hz) ** x
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    tone = np.sin(phase)
    if shape == "soft_square":
        tone = np.tanh(2.5 * tone)
    elif shape == "rich":
        tone = tone + 0.4 * np.sin(2 * phase) + 0.2 * np.sin(3 * phase)
    return tone * _envelope(len(t), 0.004, min(0.08, length / 3))


def whoosh(low_hz, high_hz, length, rng, flutter=0.0):
    """Band-passed noise whose band sweeps from low to high, swelling in the middle."""
    n = int(length * RATE)
    noise = rng.standard_normal(n)
    out = np.zeros(n)
    steps = 24
    for i in range(steps):
        a, b = i * n // steps, (i + 1) * n // steps
        centre = low_hz * (high_hz / low_hz) ** ((i + 0.5) / steps)
        seg = bandpass(noise[max(0, a - 512):b], centre * 0.7, centre * 1.4)[(a - max(0, a - 512)):]
        out[a:b] = seg[:b - a]
    t = np.arange(n) / n
    env = np.sin(np.pi * t) ** 1.5
    if flutter:
        env *= 0.6 + 0.4 * np.sin(2 * np.pi * flutter * np.arange(n) / RATE) ** 2
    return out * env


def _fft_filter(signal, gain_of):
    if len(signal) == 0:
        return signal
    spectrum = np.fft.rfft(signal)
    freqs = np.fft.rfftfreq(len(signal), 1 / RATE)
    return np.fft.irfft(spectrum * gain_of(freqs), len(signal))


def lowpass(signal, cutoff):
    return _fft_filter(signal, lambda f: 1 / np.sqrt(1 + (f / cutoff) ** 4))


def highpass(signal, cutoff):
    return _fft_filter(signal, lambda f: 1 / np.sqrt(1 + (cutoff / np.maximum(f, 1)) ** 4))


def bandpass(signal, low, high):
    return highpass(lowpass(signal, high), low)


def room(signal, rng, size=1.2, wet=0.25, damp=5000):
    """A small hall: convolution with decaying, darkened noise, mixed under the dry sound."""
    n = int(size * RATE)
    t = np.arange(n) / RATE
    impulse = rng.standard_normal(n) * np.exp(-t / (size / 5))
    impulse = lowpass(impulse, damp)
    impulse[: int(0.012 * RATE)] = 0  # the first reflection arrives a little late
    impulse /= np.sqrt(np.sum(impulse ** 2)) + 1e-12
    length = len(signal) + n
    size_fft = 1 << (length - 1).bit_length()
    tail = np.fft.irfft(np.fft.rfft(signal, size_fft) * np.fft.rfft(impulse, size_fft), size_fft)
    out = np.zeros(length)
    out[: len(signal)] += signal
    out += wet * tail[:length]
    return out


INSTRUMENTS = {"marimba": marimba, "bell": bell, "glock": glock, "pluck": pluck, "bass": bass,
               "pad": pad, "organ": organ, "woodblock": woodblock}
DRUMS = {"kick": kick, "snare": snare, "hat": hat, "shaker": shaker, "clap": clap}


def mix_into(buffer, sound, at, gain=1.0, pan=0.0):
    """Adds a mono sound into a mono or stereo buffer at a time in seconds."""
    start = int(round(at * RATE))
    if start >= buffer.shape[-1]:
        return
    end = min(buffer.shape[-1], start + len(sound))
    piece = sound[: end - start] * gain
    if buffer.ndim == 1:
        buffer[start:end] += piece
    else:
        left, right = math.cos((pan + 1) * math.pi / 4), math.sin((pan + 1) * math.pi / 4)
        buffer[0, start:end] += piece * left * math.sqrt(2)
        buffer[1, start:end] += piece * right * math.sqrt(2)


def normalise(signal, peak):
    top = np.max(np.abs(signal))
    return signal if top == 0 else signal * (peak / top)


# The mix, in the broadcast measure of loudness (K-weighted, gated, in LUFS): every effect and
# voice plays at one loudness, the match and the warnings a little above it so that they are
# never lost, and the music 7 dB under the effects so that they are heard over it.
EFFECT_LOUDNESS_DB = -16.0
MUSIC_LOUDNESS_DB = -23.0


def _biquad(b, a, signal):
    from scipy.signal import lfilter

    return lfilter(b, a, signal)


def _k_weighted(mono):
    """The ear's weighting of the loudness measure: a high shelf of +4 dB above about 1.7 kHz
    and a high pass at 38 Hz, as second-order sections at RATE."""
    w = 2 * math.pi * 1681.97 / RATE
    amp, alpha = 10 ** (3.99984 / 40), math.sin(w) / (2 * 0.7072)
    cos, root = math.cos(w), 2 * math.sqrt(10 ** (3.99984 / 40)) * alpha
    shelf_b = [amp * ((amp + 1) + (amp - 1) * cos + root), -2 * amp * ((amp - 1) + (amp + 1) * cos),
               amp * ((amp + 1) + (amp - 1) * cos - root)]
    shelf_a = [(amp + 1) - (amp - 1) * cos + root, 2 * ((amp - 1) - (amp + 1) * cos),
               (amp + 1) - (amp - 1) * cos - root]
    w = 2 * math.pi * 38.1355 / RATE
    alpha, cos = math.sin(w) / (2 * 0.5003), math.cos(w)
    pass_b = [1.0, -2.0, 1.0]
    pass_a = [1 + alpha, -2 * cos, 1 - alpha]
    return _biquad(pass_b, pass_a, _biquad(shelf_b, shelf_a, mono))


def loudness_db(signal):
    """The sound's loudness in LUFS: the integrated loudness (400 ms blocks every 100 ms, gated
    at -70 LUFS and 10 LU under the blocks' mean) for a sound of 400 ms or more, the loudness of
    its one padded block for a shorter one, the way a listener hears a short hit."""
    channels = [signal] if signal.ndim == 1 else list(signal)
    block, hop = int(0.4 * RATE), int(0.1 * RATE)
    length = max(block, channels[0].shape[-1])
    power = np.zeros(1 + (length - block) // hop)
    for channel in channels:
        weighted = _k_weighted(np.pad(channel, (0, length - channel.shape[-1])))
        squares = np.concatenate([[0.0], np.cumsum(weighted**2)])
        starts = np.arange(len(power)) * hop
        power += (squares[starts + block] - squares[starts]) / block

    def lufs(p):
        return -0.691 + 10 * np.log10(np.maximum(p, 1e-15))

    kept = power[lufs(power) > -70]
    if len(kept) == 0:
        return -120.0
    kept = kept[lufs(kept) > lufs(kept.mean()) - 10]
    return float(lufs(kept.mean()))


def normalise_loudness(signal, target_db, ceiling=0.92):
    """Brings the sound to `target_db` and rounds off any peak above the ceiling instead of
    clipping it; a sound that the rounding made quieter is lifted once more."""
    out = signal
    for _ in range(3):
        out = out * 10 ** ((target_db - loudness_db(out)) / 20)
        knee = ceiling * 0.7
        if np.max(np.abs(out)) > knee:
            over = np.abs(out) > knee
            squeezed = knee + (ceiling - knee) * np.tanh((np.abs(out) - knee) / (ceiling - knee))
            out = np.where(over, np.sign(out) * squeezed, out)
        if abs(loudness_db(out) - target_db) < 0.2:
            break
    return out


def fade_edges(signal, seconds=0.004):
    """Starts and ends at silence, so a player that pads the file hears no click."""
    n = min(signal.shape[-1] // 2, int(seconds * RATE))
    if n:
        ramp = np.sin(np.linspace(0, np.pi / 2, n)) ** 2
        signal[..., :n] *= ramp
        signal[..., -n:] *= ramp[::-1]
    return signal
