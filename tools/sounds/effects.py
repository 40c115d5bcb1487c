"""The seventeen sound effects.

Each maker returns a finished sound: DC removed, faded in and out over a few
milliseconds so it starts and ends at zero, and its peak set (about -3 dBFS
for most, lower for the soft ones that repeat often).
"""

import math

import numpy as np

from . import synth
from .sequencer import Voice, make_kit
from .synth import RATE, samples


def finish(x, level_db=-3.0, fade_in=0.002, fade_out=0.01):
    x = synth.remove_dc(np.asarray(x, dtype=float))
    x = synth.fade_edges(x, fade_in, fade_out)
    return synth.normalise_peak(x, level_db)


def time_axis(n):
    return np.arange(n) / RATE


def render_notes(voice, notes, length):
    """Notes are (start s, length s, MIDI note[, velocity])."""
    out = np.zeros(samples(length))
    for note in notes:
        start, dur, midi = note[:3]
        vel = note[3] if len(note) > 3 else 1.0
        synth.place(out, voice.render(midi, dur, vel), samples(start))
    return out


def steps(seq, step_s):
    """Notes written as (step, steps, MIDI) on a grid of `step_s` seconds."""
    return [(s * step_s, n * step_s, m) + tuple(rest) for s, n, m, *rest in seq]


# ---------------------------------------------------------------------------
# Sounds of play.

def eat_small_pellet():
    # A soft bite: a short falling chirp over a tiny click. It plays several
    # times a second, so it is brief and round rather than bright.
    n = samples(0.095)
    t = time_axis(n)
    f = synth.sweep(610, 300, n)
    body = 0.85 * synth.triangle(f) + 0.15 * synth.pulse(f, 0.5)
    env = np.minimum(t / 0.003, 1.0) * (1.0 - t / t[-1]) ** 1.6
    click = synth.biquad(synth.noise(n, 101), 'lowpass', 2600) * synth.decay_env(n, 0.004, 0.0005)
    return finish(body * env + 0.3 * click, -4.0, 0.001, 0.006)


def death():
    # A warbling fall that runs out of breath, then two little pops.
    n = samples(1.15)
    t = time_axis(n)
    f = synth.sweep(880, 85, n) * 2.0 ** (0.09 * np.sin(2 * math.pi * 8.5 * t) * (0.3 + t))
    duty = synth.sweep(0.5, 0.15, n, 'lin')
    fall = synth.pulse(f, duty) * (0.7 - 0.2 * np.cos(2 * math.pi * 8.5 * t) * 0.5)
    env = np.minimum(t / 0.01, 1.0) * (1.0 - 0.55 * t / t[-1])
    fall = synth.fade_edges(fall * env, 0.002, 0.04)
    out = np.zeros(samples(1.55))
    synth.place(out, fall, 0)
    for at in (1.2, 1.36):
        m = samples(0.09)
        pop = synth.triangle(synth.sweep(520, 210, m)) * synth.decay_env(m, 0.03, 0.002)
        synth.place(out, 0.8 * synth.fade_edges(pop, 0.001, 0.01), samples(at))
    return finish(out, -4.0, 0.002, 0.02)


def eat_ghost():
    # A gulp down, then a bright rush upwards.
    gulp_n = samples(0.06)
    rise_n = samples(0.34)
    f = np.concatenate([synth.sweep(420, 240, gulp_n), synth.sweep(240, 1900, rise_n)])
    n = len(f)
    t = time_axis(n)
    tone = 0.7 * synth.pulse(f, 0.25) + 0.3 * synth.sine(2 * f)
    env = np.minimum(t / 0.004, 1.0) * np.where(t < 0.3, 1.0, 1.0 - (t - 0.3) / (t[-1] - 0.3 + 1e-9))
    return finish(tone * env, -4.0, 0.002, 0.02)


def ghosts_scared():
    # A soft siren-like wobble, short enough to repeat every 225 ms.
    n = samples(0.18)
    t = time_axis(n)
    f = synth.sweep(330, 540, n) * (1.0 + 0.05 * np.sin(2 * math.pi * 24 * t))
    tone = 0.85 * synth.triangle(f) + 0.15 * synth.pulse(f, 0.125)
    env = np.clip(np.sin(math.pi * t / t[-1]), 0.0, 1.0) ** 1.5
    return finish(tone * env, -6.0, 0.003, 0.01)


def start():
    # The jingle before each maze: F, B flat, C7 and home to F.
    step = 0.088
    lead = Voice([('pulse25', 0.8, 0), ('square', 0.25, 0)], attack=0.003, decay=0.12,
                 sustain=0.6, release=0.08, gate=0.85, vibrato=(0.12, 6.0, 18))
    bass = Voice([('triangle', 1.0, 0), ('square', 0.15, 0)], attack=0.002, decay=0.1,
                 sustain=0.6, release=0.04, gate=0.7)
    chords = Voice([('pulse12', 1.0, 0)], attack=0.002, decay=0.08, sustain=0.3,
                   release=0.06, gate=0.8)
    melody = [(0, 1, 72), (1, 1, 77), (2, 1, 81), (3, 2, 84), (5, 1, 81), (6, 1, 84),
              (7, 3, 86), (10, 1, 84), (11, 1, 82), (12, 1, 79), (13, 1, 76), (14, 7, 77)]
    low = [(0, 2, 41), (2, 2, 53), (4, 2, 41), (7, 3, 46), (10, 4, 48), (14, 7, 41)]
    stabs = []
    for s, n, tones in ((0, 2, (65, 69, 72)), (7, 2, (65, 70, 74)), (10, 2, (64, 67, 70)),
                        (14, 7, (65, 69, 72))):
        stabs += [(s, n, m, 0.45) for m in tones]
    length = 21 * step + 0.3
    out = (0.5 * render_notes(lead, steps(melody, step), length)
           + 0.45 * render_notes(bass, steps(low, step), length)
           + 0.25 * render_notes(chords, steps(stabs, step), length))
    kit = make_kit()
    for s, lane, v in ((0, 'k', 0.6), (7, 'k', 0.5), (10, 'k', 0.5), (14, 'k', 0.7),
                       (14, 'o', 0.25), (2, 'h', 0.1), (4, 'h', 0.1), (6, 'h', 0.1),
                       (8, 'h', 0.1), (10, 's', 0.25), (12, 's', 0.3), (13, 's', 0.35)):
        synth.place(out, v * kit[lane], samples(s * step))
    return finish(out, -3.0, 0.002, 0.06)


def one_up():
    # Three rising arpeggios, each starting higher, and a ringing chord.
    arp = Voice([('pulse25', 1.0, 0)], attack=0.002, decay=0.05, sustain=0.6,
                release=0.03, gate=0.9)
    ring = Voice([('square', 0.5, 0), ('triangle', 0.7, 0)], attack=0.004, decay=0.2,
                 sustain=0.5, release=0.12, vibrato=(0.08, 7.0, 25))
    d = 0.052
    seq = [69, 73, 76, 73, 76, 81, 76, 81, 85]
    notes = [(i * d, d, m) for i, m in enumerate(seq)]
    held = [(len(seq) * d, 0.42, m, 0.6) for m in (81, 85, 88)]
    length = len(seq) * d + 0.42 + 0.15
    out = render_notes(arp, notes, length) + render_notes(ring, held, length)
    return finish(out, -3.0, 0.002, 0.05)


def bell(midi, length, decay=0.14):
    n = samples(length)
    f = float(synth.midi_hz(midi))
    t = time_axis(n)
    partials = ((1.0, 1.0, 1.0), (2.76, 0.4, 0.45), (5.4, 0.2, 0.25), (2.0, 0.3, 0.7))
    out = np.zeros(n)
    for ratio, amp, life in partials:
        if f * ratio < RATE / 2 * 0.9:
            out += amp * np.sin(2 * math.pi * f * ratio * t) * np.exp(-t / (decay * life))
    return out


def level_up():
    # Two bell strokes a fifth apart: pause, music change, debug.
    out = np.zeros(samples(0.42))
    synth.place(out, bell(88, 0.42), 0)
    synth.place(out, 0.9 * bell(95, 0.34), samples(0.075))
    return finish(out, -3.0, 0.001, 0.03)


def piece_drop():
    # The menu click: a tiny, soft tick.
    n = samples(0.06)
    f = synth.sweep(1500, 800, n)
    tone = synth.sine(f) * synth.decay_env(n, 0.009, 0.0008)
    tap = synth.biquad(synth.noise(n, 202), 'lowpass', 3500) * synth.decay_env(n, 0.002, 0.0003)
    return finish(tone + 0.25 * tap, -6.0, 0.0005, 0.01)


# ---------------------------------------------------------------------------
# Sounds that the game loads but does not play; kept small and in keeping.

def move_piece():
    n = samples(0.045)
    tone = synth.triangle(np.full(n, 700.0)) * synth.decay_env(n, 0.012, 0.001)
    return finish(tone, -6.0, 0.0005, 0.008)


def piece_rotate():
    n = samples(0.09)
    tone = synth.pulse(synth.sweep(500, 950, n), 0.25) * synth.decay_env(n, 0.035, 0.002)
    return finish(tone, -5.0, 0.001, 0.01)


def piece_collision():
    n = samples(0.18)
    thud = synth.sine(synth.sweep(190, 55, n)) * synth.decay_env(n, 0.05, 0.001)
    dust = synth.biquad(synth.noise(n, 303), 'lowpass', 900) * synth.decay_env(n, 0.02, 0.001)
    return finish(thud + 0.5 * dust, -3.0, 0.0005, 0.02)


def line_cleared():
    voice = Voice([('pulse12', 0.8, 0), ('triangle', 0.5, 0)], attack=0.002, decay=0.06,
                  sustain=0.4, release=0.08, gate=0.9)
    d = 0.06
    notes = [(i * d, d * 1.5, m) for i, m in enumerate((72, 76, 79, 84, 88, 91))]
    out = render_notes(voice, notes, 0.55)
    n = len(out)
    whoosh = synth.biquad(synth.noise(n, 404), 'highpass', 3000) * np.sin(math.pi * time_axis(n) / (n / RATE)) ** 2
    out = synth.echo(out + 0.15 * whoosh, 0.09, 0.3, 0.3)
    return finish(out, -3.0, 0.002, 0.04)


def quatrel_cleared():
    arp = Voice([('pulse25', 0.8, 0), ('triangle', 0.4, 0)], attack=0.002, decay=0.06,
                sustain=0.5, release=0.05, gate=0.9)
    ring = Voice([('square', 0.5, 0), ('triangle', 0.6, 0)], attack=0.004, decay=0.3,
                 sustain=0.5, release=0.2, vibrato=(0.1, 6.0, 20))
    d = 0.05
    run = (67, 72, 76, 79, 72, 76, 79, 84, 76, 79, 84, 88)
    notes = [(i * d, d, m) for i, m in enumerate(run)]
    held = [(len(run) * d, 0.45, m, 0.6) for m in (84, 88, 91)]
    out = render_notes(arp, notes, 1.1) + render_notes(ring, held, 1.1)
    out = synth.echo(out, 0.1, 0.25, 0.25)
    return finish(out, -3.0, 0.002, 0.06)


def incoming_line():
    out = np.zeros(samples(0.45))
    for at, (f0, f1) in ((0.0, (98, 110)), (0.2, (110, 131))):
        n = samples(0.2)
        t = time_axis(n)
        buzz = synth.pulse(synth.sweep(f0, f1, n), 0.25)
        buzz = synth.biquad(buzz, 'lowpass', 1200) * np.sin(math.pi * t / t[-1]) ** 0.7
        synth.place(out, buzz, samples(at))
    return finish(out, -3.0, 0.003, 0.02)


def game_over():
    # A slow, sighing descent in C minor that comes to rest.
    lead = Voice([('triangle', 1.0, 0), ('pulse25', 0.3, 0)], attack=0.01, decay=0.3,
                 sustain=0.6, release=0.2, gate=0.9, vibrato=(0.2, 5.0, 20))
    bass = Voice([('triangle', 1.0, 0)], attack=0.01, decay=0.4, sustain=0.6,
                 release=0.25, gate=0.95)
    d = 0.24
    melody = [(0 * d, d, 67), (1 * d, d, 65), (2 * d, d, 63), (3 * d, 2 * d, 62),
              (5 * d, 3.2 * d, 60)]
    low = [(0, 3 * d, 48), (3 * d, 2 * d, 43), (5 * d, 3.2 * d, 36)]
    length = 8.2 * d + 0.3
    out = 0.6 * render_notes(lead, melody, length) + 0.5 * render_notes(bass, low, length)
    return finish(out, -3.0, 0.003, 0.08)


def new_top_high_score():
    lead = Voice([('pulse25', 0.8, 0), ('square', 0.3, 0)], attack=0.003, decay=0.1,
                 sustain=0.6, release=0.08, gate=0.8, vibrato=(0.15, 6.0, 20))
    harm = Voice([('triangle', 1.0, 0)], attack=0.003, decay=0.2, sustain=0.5,
                 release=0.15, gate=0.9)
    melody = [(0.0, 0.1, 79), (0.12, 0.1, 79), (0.24, 0.1, 79), (0.36, 0.34, 84),
              (0.74, 0.12, 81), (0.88, 0.12, 83), (1.0, 0.5, 84)]
    below = [(0.0, 0.34, 64), (0.36, 0.34, 67), (0.74, 0.26, 65), (1.0, 0.5, 76, 0.7),
             (1.0, 0.5, 72, 0.7)]
    length = 1.7
    out = 0.55 * render_notes(lead, melody, length) + 0.35 * render_notes(harm, below, length)
    kit = make_kit()
    for at, lane, v in ((0.0, 'k', 0.4), (0.36, 'k', 0.5), (1.0, 'k', 0.6), (1.0, 'o', 0.25)):
        synth.place(out, v * kit[lane], samples(at))
    return finish(out, -3.0, 0.002, 0.06)


def danger():
    out = np.zeros(samples(0.66))
    for i in range(6):
        n = samples(0.1)
        f = 880.0 if i % 2 == 0 else 622.0
        t = time_axis(n)
        beep = synth.pulse(np.full(n, f), 0.5) * np.minimum(t / 0.004, 1.0)
        synth.place(out, synth.fade_edges(beep, 0.002, 0.012), samples(i * 0.11))
    return finish(out, -7.0, 0.002, 0.01)


EFFECTS = {
    'Move_Piece': move_piece,
    'Piece_Rotate': piece_rotate,
    'Piece_Drop': piece_drop,
    'Piece_Collision': piece_collision,
    'Line_Cleared': line_cleared,
    'Quatrel_Cleared': quatrel_cleared,
    'Level_Up': level_up,
    'Incoming_Line': incoming_line,
    'Game_Over': game_over,
    'New_Top_High_Score': new_top_high_score,
    'Danger': danger,
    'Eat_Small_Pellet': eat_small_pellet,
    'Death': death,
    'Eat_Ghost': eat_ghost,
    'Ghosts_Scared': ghosts_scared,
    'Start': start,
    '1up': one_up,
}
