"""A small step sequencer: turns the note data of a song into samples.

A song is a dict (see songs.py). Time runs on a grid of sixteenth-note steps;
a bar has `steps` of them (16 unless the song says otherwise).

Melodies are written bar by bar, bars separated by '|':

    'A4:2 D5:2 F#5:4 E5:2 D5:2 E5:4 | F#5:6 D5:2 B4:8'

Each token is NOTE:STEPS, or -:STEPS for a rest; a token without ':STEPS'
keeps the previous length. Every bar must fill exactly one bar, so a slip in
the note data stops the build instead of shifting the rest of the tune.

Chords are written one bar each, '|' between bars and ',' splitting a bar
into equal parts: 'D | Bm | Em,A | D'.

Bass patterns are one bar of chord degrees (R root, T third, F fifth,
S seventh or octave, O octave, L fifth below, - rest) with lengths, and take
their notes from the chord sounding at each step.

Drum patterns give one bar per lane (k kick, s snare, h hat, o open hat,
c clap, t low tom, m mid tom); '.' is silence, 'x' a hit, 'X' an accent and
'g' a ghost note.
"""

import re

import numpy as np

from . import synth
from .synth import RATE, samples

NOTE_NAMES = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}
NOTE_RE = re.compile(r'^([A-G])([#b]?)(-?\d)$')
CHORD_RE = re.compile(r'^([A-G])([#b]?)(.*)$')
CHORD_SHAPES = {
    '': (0, 4, 7),
    'm': (0, 3, 7),
    '7': (0, 4, 7, 10),
    'm7': (0, 3, 7, 10),
    'maj7': (0, 4, 7, 11),
    'm6': (0, 3, 7, 9),
    '6': (0, 4, 7, 9),
    'dim': (0, 3, 6),
    'm7b5': (0, 3, 6, 10),
    'sus4': (0, 5, 7),
    'add9': (0, 4, 7, 14),
    'madd9': (0, 3, 7, 14),
}
HITS = {'.': 0.0, 'g': 0.35, 'x': 0.75, 'X': 1.0}


def note_number(name):
    m = NOTE_RE.match(name)
    if not m:
        raise ValueError('bad note %r' % name)
    letter, accidental, octave = m.groups()
    n = NOTE_NAMES[letter] + {'': 0, '#': 1, 'b': -1}[accidental]
    return 12 * (int(octave) + 1) + n


def parse_chord(symbol):
    m = CHORD_RE.match(symbol)
    if not m or m.group(3) not in CHORD_SHAPES:
        raise ValueError('bad chord %r' % symbol)
    letter, accidental, shape = m.groups()
    root = (NOTE_NAMES[letter] + {'': 0, '#': 1, 'b': -1}[accidental]) % 12
    return root, CHORD_SHAPES[shape]


def parse_chords(text):
    """List of bars, each a list of (root pitch class, intervals)."""
    return [[parse_chord(c.strip()) for c in bar.split(',')]
            for bar in text.split('|')]


def parse_line(text, steps_per_bar, what='melody'):
    """List of (step, length, midi or None) and the number of bars."""
    notes = []
    bars = text.split('|')
    length = 4
    for index, bar in enumerate(bars):
        pos = 0
        for token in bar.split():
            name, _, steps = token.partition(':')
            if steps:
                length = int(steps)
            midi = None if name == '-' else note_number(name)
            notes.append((index * steps_per_bar + pos, length, midi))
            pos += length
        if pos != steps_per_bar:
            raise ValueError('%s bar %d has %d steps, not %d: %r'
                             % (what, index + 1, pos, steps_per_bar, bar.strip()))
    return notes, len(bars)


def parse_pattern(text):
    """One bar of a bass pattern: list of (step, length, degree)."""
    out = []
    pos = 0
    length = 4
    for token in text.split():
        degree, _, steps = token.partition(':')
        if steps:
            length = int(steps)
        if degree != '-':
            out.append((pos, length, degree))
        pos += length
    return out, pos


class Voice:
    """A pitched instrument: a mix of waves, an envelope, vibrato and glide."""

    def __init__(self, waves, attack=0.005, decay=0.2, sustain=0.6,
                 release=0.06, level=1.0, gate=0.9, vibrato=None, glide=0.0,
                 glide_time=0.03, max_gate=None):
        self.waves = waves              # list of (wave name, amount, octave)
        self.attack, self.decay = attack, decay
        self.sustain, self.release = sustain, release
        self.level = level
        self.gate = gate                # fraction of the written length held
        self.vibrato = vibrato          # (delay s, rate Hz, depth cents)
        self.glide = glide              # semitones below the note at onset
        self.glide_time = glide_time
        self.max_gate = max_gate        # longest hold in seconds, if any

    def render(self, midi, seconds, velocity=1.0):
        hold = seconds * self.gate
        if self.max_gate:
            hold = min(hold, self.max_gate)
        gate = max(samples(hold), 1)
        env = synth.adsr(gate, self.attack, self.decay, self.sustain, self.release)
        n = len(env)
        t = np.arange(n) / RATE
        cents = np.zeros(n)
        if self.vibrato:
            delay, rate, depth = self.vibrato
            ramp = np.clip((t - delay) / 0.2, 0.0, 1.0)
            cents += depth * ramp * np.sin(2 * np.pi * rate * t)
        if self.glide:
            cents -= 100.0 * self.glide * np.clip(1.0 - t / self.glide_time, 0.0, 1.0)
        freq = synth.midi_hz(midi) * 2.0 ** (cents / 1200.0)
        y = np.zeros(n)
        for wave, amount, octave in self.waves:
            y += amount * synth.WAVES[wave](freq * 2.0 ** octave)
        return y * env * (self.level * velocity)


# ---------------------------------------------------------------------------
# Drum kit.

def make_kit(kind='normal'):
    """Drum samples, each starting at zero and fading to silence."""
    soft = kind == 'soft'
    kit = {}

    n = samples(0.32)
    f = np.concatenate([synth.sweep(170, 52, samples(0.07)),
                        np.full(n - samples(0.07), 52.0)])
    body = synth.sine(f) * synth.decay_env(n, 0.11 if soft else 0.14, 0.001)
    click = synth.biquad(synth.noise(n, 11), 'lowpass', 2500) * synth.decay_env(n, 0.004, 0.0005)
    kit['k'] = body + 0.25 * click

    n = samples(0.22)
    hiss = synth.biquad(synth.noise(n, 22), 'bandpass', 2200 if soft else 1800, 0.6)
    hiss = synth.biquad(hiss, 'highpass', 500)
    tone = synth.triangle(synth.sweep(210, 170, n)) * synth.decay_env(n, 0.05, 0.001)
    snare = 1.6 * hiss * synth.decay_env(n, 0.07 if soft else 0.09, 0.001) + 0.5 * tone
    kit['s'] = snare

    n = samples(0.08)
    hat = synth.biquad(synth.noise(n, 33), 'highpass', 7000, 0.8)
    kit['h'] = hat * synth.decay_env(n, 0.018 if soft else 0.022, 0.0005)

    n = samples(0.3)
    ohat = synth.biquad(synth.noise(n, 44), 'highpass', 6500, 0.8)
    kit['o'] = 0.8 * ohat * synth.decay_env(n, 0.09, 0.001)

    n = samples(0.2)
    clap = synth.biquad(synth.noise(n, 55), 'bandpass', 1300, 1.2)
    env = np.zeros(n)
    for i, d in enumerate((0.0, 0.011, 0.022)):
        s = samples(d)
        env[s:] += (0.6 if i < 2 else 1.0) * synth.decay_env(n - s, 0.006 if i < 2 else 0.06, 0.0005)
    kit['c'] = 1.8 * clap * env

    for lane, (hi, lo) in {'t': (150, 95), 'm': (210, 140)}.items():
        n = samples(0.3)
        tom = synth.sine(synth.sweep(hi, lo, n)) * synth.decay_env(n, 0.12, 0.001)
        kit[lane] = tom + 0.1 * synth.biquad(synth.noise(n, 66), 'lowpass', 1500) * synth.decay_env(n, 0.02)

    return {k: synth.fade_edges(v, 0.0005, 0.01) for k, v in kit.items()}


# ---------------------------------------------------------------------------
# The song renderer.

def _chord_at(bars, step, spb):
    bar = bars[step // spb]
    return bar[(step % spb) * len(bar) // spb]


def _voicing(root, shape, base):
    """Chord tones as MIDI notes within the octave starting at `base`."""
    return sorted(base + ((root + iv - base) % 12) for iv in shape)


def _bass_note(root, shape, degree):
    r = 40 + ((root - 4) % 12)          # E2 .. D#3
    third = shape[1]
    fifth = shape[2]
    seventh = shape[3] if len(shape) > 3 and shape[3] < 12 else 12
    return r + {'R': 0, 'T': third, 'F': fifth, 'S': seventh, 'O': 12,
                'L': fifth - 12}[degree]


class Song:
    def __init__(self, data):
        self.data = data
        self.spb = data.get('steps', 16)
        self.step_s = 60.0 / data['bpm'] / 4.0
        self.swing = data.get('swing', 0.0)
        self.swing16 = data.get('swing16', 0.0)

    def time_of(self, step):
        """Start of a step in seconds, with swing on the off-beat eighths
        (`swing`) or on the off-beat sixteenths (`swing16`)."""
        t = step * self.step_s
        if self.swing and step % 4 == 2:
            t += self.swing * self.step_s
        if self.swing16 and step % 2 == 1:
            t += self.swing16 * self.step_s
        return t

    def seconds_between(self, start, steps):
        return self.time_of(start + steps) - self.time_of(start)

    def render(self):
        return self.mixdown(self.parts())

    def parts(self):
        """The song's four buses (lead, harmony, bass, drums), unmixed."""
        d = self.data
        spb = self.spb
        sections = d['sections']
        bars_total = 0
        plan = []
        for name, opts in d['form']:
            sec = dict(sections[name])
            sec.update(opts)
            chords = parse_chords(sec['chords'])
            plan.append((bars_total, sec, chords))
            bars_total += len(chords)
        end_time = self.time_of(bars_total * spb)
        total = samples(end_time + d.get('tail', 1.2))

        buses = {b: np.zeros(total) for b in ('lead', 'harmony', 'bass', 'drums')}
        kit = make_kit(d.get('kit', 'normal'))
        voices = d['voices']

        for first_bar, sec, chords in plan:
            origin = first_bar * spb
            n_bars = len(chords)

            for part, bus in (('melody', 'lead'), ('counter', 'harmony')):
                if not sec.get(part) or not sec.get(part + '_on', True):
                    continue
                notes, count = parse_line(sec[part], spb, part)
                if count != n_bars:
                    raise ValueError('%s has %d bars of %s for %d bars of chords'
                                     % (d['name'], count, part, n_bars))
                voice = voices['lead' if part == 'melody' else 'counter']
                shift = 12 * sec.get(part + '_octave', 0)
                for step, length, midi in notes:
                    if midi is None:
                        continue
                    at = origin + step
                    secs = self.seconds_between(at, length)
                    s = samples(self.time_of(at))
                    synth.place(buses[bus], voice.render(midi + shift, secs), s)
                    if part == 'melody' and sec.get('double'):
                        synth.place(buses[bus], voices['double'].render(midi + shift + 12, secs), s)

            self._bass(buses['bass'], sec, chords, origin)
            self._harmony(buses['harmony'], sec, chords, origin)
            self._drums(buses['drums'], sec, n_bars, origin, kit)

        return buses

    def mixdown(self, buses):
        d = self.data
        lead = buses['lead'] + d['mix'].get('harmony', 1.0) * buses['harmony']
        e = d.get('echo')
        if e:
            beat = 4 * self.step_s
            lead = synth.echo(lead, e[0] * beat, e[1], e[2])
        mix = (d['mix']['lead'] * lead + d['mix']['bass'] * buses['bass']
               + d['mix']['drums'] * buses['drums'])

        # A musical ending: the last bar rings out, then fades to silence.
        fade = samples(d.get('fade', 1.0))
        mix[-fade:] *= 0.5 + 0.5 * np.cos(np.linspace(0.0, np.pi, fade))
        mix = synth.fade_edges(mix, 0.004, 0.0)
        return mix

    def _bass(self, bus, sec, chords, origin):
        pattern = sec.get('bass')
        if not pattern:
            return
        hits, length = parse_pattern(self.data['bass_patterns'][pattern])
        if length != self.spb:
            raise ValueError('bass pattern %r is %d steps long' % (pattern, length))
        voice = self.data['voices']['bass']
        for bar in range(len(chords)):
            for step, steps, degree in hits:
                root, shape = _chord_at(chords, bar * self.spb + step, self.spb)
                at = origin + bar * self.spb + step
                note = voice.render(_bass_note(root, shape, degree),
                                    self.seconds_between(at, steps))
                synth.place(bus, note, samples(self.time_of(at)))

    def _harmony(self, bus, sec, chords, origin):
        style = sec.get('harmony')
        if not style:
            return
        spb = self.spb
        voice = self.data['voices'].get('harmony_' + style) or self.data['voices']['harmony']
        events = []                     # (step, length, [notes])
        for bar, parts in enumerate(chords):
            part_len = spb // len(parts)
            for p, (root, shape) in enumerate(parts):
                start = bar * spb + p * part_len
                if style in ('arp', 'arp8'):
                    tones = _voicing(root, shape[:4], 60)
                    tones = tones + [tones[0] + 12]
                    order = tones + tones[-2:0:-1]
                    every = 1 if style == 'arp' else 2
                    for i, s in enumerate(range(0, part_len, every)):
                        events.append((start + s, every, [order[i % len(order)]]))
                elif style == 'pad':
                    events.append((start, part_len, _voicing(root, shape[:4], 55)))
                elif style == 'stab':
                    for s in range(2, part_len, 4):
                        events.append((start + s, 1, _voicing(root, shape[:4], 55)))
                elif style == 'oompah':
                    for s in range(4, part_len, 8):
                        events.append((start + s, 2, _voicing(root, shape[:3], 55)))
                elif style == 'comp':
                    for s in (0, 6, 10):
                        if s < part_len:
                            events.append((start + s, 3 if s == 0 else 2,
                                           _voicing(root, shape[:4], 57)))
                else:
                    raise ValueError('harmony style %r' % style)
        for step, length, tones in events:
            at = origin + step
            secs = self.seconds_between(at, length)
            s = samples(self.time_of(at))
            for i, m in enumerate(tones):
                synth.place(bus, voice.render(m, secs, 1.0 / len(tones) ** 0.5), s + 40 * i)

    def _drums(self, bus, sec, n_bars, origin, kit):
        name = sec.get('drums')
        if not name:
            return
        patterns = self.data['drum_patterns']
        for bar in range(n_bars):
            pat = patterns[name]
            if bar == n_bars - 1 and sec.get('fill'):
                pat = patterns[sec['fill']]
            for lane, hits in pat.items():
                if len(hits) != self.spb:
                    raise ValueError('drum pattern %r lane %s is not one bar' % (name, lane))
                for step, ch in enumerate(hits):
                    v = HITS[ch]
                    if v:
                        at = origin + bar * self.spb + step
                        synth.place(bus, v * self.data['drum_levels'][lane] * kit[lane],
                                    samples(self.time_of(at)))


def render(data):
    return Song(data).render()
