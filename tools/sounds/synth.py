"""Oscillators, envelopes, noise, filters and file output for the game's sounds.

Everything works on float64 numpy arrays at the mixer's rate (22050 Hz, mono).
Nothing here uses a random generator whose stream could change between numpy
releases: noise comes from an integer hash of the sample index, so the same
seed always gives the same samples.
"""

import math
import wave

import numpy as np

RATE = 22050


def samples(seconds):
    """Number of samples in the given time."""
    return int(round(seconds * RATE))


def midi_hz(note):
    """Frequency of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2.0 ** ((np.asarray(note, dtype=float) - 69.0) / 12.0)


def db(level):
    """Amplitude of a level in dBFS."""
    return 10.0 ** (level / 20.0)


# ---------------------------------------------------------------------------
# Oscillators. Each takes a per-sample frequency array (Hz) and returns the
# wave; the phase starts at zero so notes begin without a jump.

def phase_of(freq):
    freq = np.asarray(freq, dtype=float)
    steps = freq / RATE
    phase = np.cumsum(steps) - steps
    return phase % 1.0, steps


def _blep(t, dt):
    """Polynomial band-limited step correction (removes most aliasing)."""
    y = np.zeros_like(t)
    m = t < dt
    x = t[m] / dt[m]
    y[m] = x + x - x * x - 1.0
    m = t > 1.0 - dt
    x = (t[m] - 1.0) / dt[m]
    y[m] = x * x + x + x + 1.0
    return y


def pulse(freq, duty=0.5):
    t, dt = phase_of(freq)
    dt = np.maximum(dt, 1e-9)
    y = np.where(t < duty, 1.0, -1.0)
    y += _blep(t, dt)
    y -= _blep((t + 1.0 - duty) % 1.0, dt)
    return y - (2.0 * duty - 1.0)


def saw(freq):
    t, dt = phase_of(freq)
    dt = np.maximum(dt, 1e-9)
    return 2.0 * t - 1.0 - _blep(t, dt)


def triangle(freq):
    t, _ = phase_of(freq)
    return 1.0 - 4.0 * np.abs(((t + 0.25) % 1.0) - 0.5)


def sine(freq):
    t, _ = phase_of(freq)
    return np.sin(2.0 * math.pi * t)


WAVES = {
    'square': lambda f: pulse(f, 0.5),
    'pulse25': lambda f: pulse(f, 0.25),
    'pulse12': lambda f: pulse(f, 0.125),
    'saw': saw,
    'triangle': triangle,
    'sine': sine,
}


def noise(n, seed):
    """White noise in [-1, 1) from an integer hash of the sample index."""
    mask = np.uint64(0xFFFFFFFF)
    x = (np.arange(n, dtype=np.uint64) * np.uint64(0x9E3779B1)
         + np.uint64((seed * 0x85EBCA77 + 0x165667B1) & 0xFFFFFFFF)) & mask
    x ^= x >> np.uint64(15)
    x = (x * np.uint64(0x2C1B3C6D)) & mask
    x ^= x >> np.uint64(12)
    x = (x * np.uint64(0x297A2D39)) & mask
    x ^= x >> np.uint64(15)
    return x.astype(np.float64) / 2147483648.0 - 1.0


# ---------------------------------------------------------------------------
# Envelopes and shapes.

def sweep(start, end, n, curve='exp'):
    """A pitch or level glide over n samples."""
    if n <= 1:
        return np.full(max(n, 0), float(start))
    x = np.linspace(0.0, 1.0, n)
    if curve == 'exp' and start > 0 and end > 0:
        return start * (end / start) ** x
    return start + (end - start) * x


def adsr(gate, attack, decay, sustain, release):
    """Envelope for a note held for `gate` samples, then released.

    Times are in seconds. The release starts from wherever the envelope is
    when the gate closes, so short notes do not click.
    """
    na = max(samples(attack), 1)
    nd = max(samples(decay), 1)
    nr = max(samples(release), 1)
    t = np.arange(gate, dtype=float)
    held = np.where(t < na, t / na,
                    sustain + (1.0 - sustain) * np.exp(-(t - na) / nd))
    last = held[-1] if gate else 0.0
    tail = last * (1.0 - np.arange(1, nr + 1) / nr) ** 2
    return np.concatenate([held, tail])


def decay_env(n, time_constant, attack=0.002):
    """Fast attack, exponential decay."""
    t = np.arange(n) / RATE
    env = np.exp(-t / time_constant)
    na = max(samples(attack), 1)
    env[:na] *= np.arange(na) / na
    return env


def fade_edges(x, fade_in=0.003, fade_out=0.008):
    """Short raised-cosine fades so a sound starts and stops at zero."""
    x = np.array(x, dtype=float)
    ni = min(samples(fade_in), len(x) // 2)
    no = min(samples(fade_out), len(x) // 2)
    if ni:
        x[:ni] *= 0.5 - 0.5 * np.cos(np.linspace(0.0, math.pi, ni))
    if no:
        x[-no:] *= 0.5 + 0.5 * np.cos(np.linspace(0.0, math.pi, no))
    return x


def place(dest, sound, start):
    """Mix `sound` into `dest` from sample `start`, growing nothing."""
    if start >= len(dest) or len(sound) == 0:
        return
    end = min(len(dest), start + len(sound))
    dest[start:end] += sound[:end - start]


# ---------------------------------------------------------------------------
# Filters.

def biquad(x, kind, freq, q=0.707):
    """RBJ cookbook biquad ('lowpass', 'highpass', 'bandpass').

    A plain sample loop: use it on short sounds only.
    """
    w0 = 2.0 * math.pi * freq / RATE
    alpha = math.sin(w0) / (2.0 * q)
    cw = math.cos(w0)
    if kind == 'lowpass':
        b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
    elif kind == 'highpass':
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
    elif kind == 'bandpass':
        b = [alpha, 0.0, -alpha]
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2 = b[0] / a0, b[1] / a0, b[2] / a0
    a1, a2 = a1 / a0, a2 / a0
    y = np.empty(len(x))
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(np.asarray(x, dtype=float).tolist()):
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, out
        y[i] = out
    return y


def smooth(x, width):
    """Moving-average lowpass (fast, for long signals)."""
    if width <= 1:
        return x
    kernel = np.hanning(width + 2)[1:-1]
    return np.convolve(x, kernel / kernel.sum(), mode='same')


def echo(x, delay, feedback, mix, damping=3):
    """Feedback delay; each repeat is a little duller than the last."""
    d = samples(delay)
    wet = np.zeros(len(x) + d)
    wet[d:d + len(x)] = x
    for start in range(2 * d, len(wet), d):
        end = min(start + d, len(wet))
        prev = smooth(wet[start - d:end - d], damping)
        wet[start:end] += feedback * prev
    return x + mix * wet[:len(x)]


# ---------------------------------------------------------------------------
# Levels and output.

def peak(x):
    return float(np.max(np.abs(x))) if len(x) else 0.0


def rms(x):
    return float(np.sqrt(np.mean(np.square(x)))) if len(x) else 0.0


def remove_dc(x):
    return x - np.mean(x)


def normalise_peak(x, level_db):
    p = peak(x)
    return x * (db(level_db) / p) if p > 0 else x


def soft_limit(x, threshold, ceiling):
    """Leave samples below `threshold` alone and bend the rest under `ceiling`."""
    a = np.abs(x)
    over = a > threshold
    room = ceiling - threshold
    y = np.array(x)
    y[over] = np.sign(x[over]) * (threshold + room * np.tanh((a[over] - threshold) / room))
    return y


def master(x, rms_db, ceiling_db):
    """Bring a track to a target RMS with peaks held under the ceiling."""
    x = remove_dc(x)
    ceiling = db(ceiling_db)
    for _ in range(6):
        x = x * (db(rms_db) / rms(x))
        x = soft_limit(x, ceiling * 0.7, ceiling)
    return x


def to_pcm16(x):
    y = np.round(np.asarray(x) * 32767.0)
    if not np.all(np.isfinite(y)):
        raise ValueError('sound has invalid samples')
    if np.any(np.abs(y) > 32767):
        raise ValueError('sound clips')
    return y.astype('<i2')


def write_wav(path, x):
    pcm = to_pcm16(x)
    with wave.open(str(path), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
