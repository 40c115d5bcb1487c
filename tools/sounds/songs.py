"""The note data of the game's music: a title theme and four play tracks.

Each song lists its sections (chords, melody, optional counter-melody, bass
pattern, harmony style, drum pattern) and a form that strings them together;
form entries may override a section's settings for that one pass, which is
how repeats get their variations (melody an octave up, arpeggios added,
a drum fill in the last bar, ...).
"""

from .sequencer import Voice

# Drum patterns shared by several songs. One bar of sixteenth steps.
ROCK = {
    'k': 'X.....x.X.......',
    's': '....X.......X...',
    'h': 'x.x.x.x.x.x.x.x.',
}
ROCK_BUSY = {
    'k': 'X.....x.X.x.....',
    's': '....X.......X..g',
    'h': 'xgxgxgxgxgxgxgxg',
}
FILL_SNARE = {
    'k': 'X.......X.......',
    's': '....X...x.x.XxXX',
    'h': 'x.x.x.x.........',
}
FILL_TOMS = {
    'k': 'X.........x.....',
    's': '....X.......x.x.',
    'm': '........x.x.....',
    't': '............x.xx',
}
HATS_ONLY = {
    'h': 'x.x.x.x.x.x.x.x.',
    'k': 'X.......X.......',
}
ENDING = {
    'k': 'X...............',
    'o': 'X...............',
    's': 'X...............',
}


# ---------------------------------------------------------------------------
# Title theme: bright and proud, D major, a steady rock beat.

TITLE = {
    'name': 'Title_Music',
    'bpm': 126,
    'voices': {
        'lead': Voice([('pulse25', 0.8, 0), ('square', 0.25, 0)], attack=0.006,
                      decay=0.25, sustain=0.7, release=0.08, level=0.5,
                      vibrato=(0.15, 5.5, 18)),
        'double': Voice([('pulse12', 1.0, 0)], decay=0.2, sustain=0.5,
                        release=0.05, level=0.16, vibrato=(0.15, 5.5, 12)),
        'counter': Voice([('triangle', 1.0, 0), ('pulse25', 0.15, 0)], decay=0.3,
                         sustain=0.6, release=0.1, level=0.55),
        'bass': Voice([('triangle', 1.0, 0), ('square', 0.18, 0)], attack=0.003,
                      decay=0.12, sustain=0.7, release=0.03, level=0.9, gate=0.85),
        'harmony': Voice([('pulse12', 1.0, 0)], attack=0.002, decay=0.06,
                         sustain=0.2, release=0.03, level=0.3, gate=0.7),
        'harmony_pad': Voice([('pulse25', 0.6, 0), ('triangle', 0.6, 0)],
                             attack=0.08, decay=0.5, sustain=0.6, release=0.3,
                             level=0.24, gate=0.95),
    },
    'mix': {'lead': 1.0, 'bass': 0.6, 'drums': 1.3},
    'echo': (0.75, 0.3, 0.22),
    'bass_patterns': {
        'drive': 'R:2 R:2 O:2 R:2 R:2 R:2 O:2 F:2',
        'long': 'R:6 R:2 F:8',
        'hold': 'R:16',
    },
    'drum_levels': {'k': 0.7, 's': 0.38, 'h': 0.14, 'o': 0.2, 'c': 0.3, 't': 0.5, 'm': 0.45},
    'drum_patterns': {
        'rock': ROCK, 'busy': ROCK_BUSY, 'fill': FILL_SNARE, 'toms': FILL_TOMS,
        'intro': HATS_ONLY, 'end': ENDING,
    },
    'sections': {
        'intro': {
            'chords': 'D | G | Em | A',
            'melody': '-:16 | -:16 | -:16 | -:8 C#5:2 B4:2 A4:2 G4:2',
            'bass': 'long', 'harmony': 'arp', 'drums': 'intro', 'fill': 'fill',
        },
        'A': {
            'chords': 'D | Bm | G | A | D | Bm | Em,A | D',
            'melody': 'A4:2 D5:2 F#5:4 E5:2 D5:2 E5:4 | F#5:6 D5:2 B4:8 |'
                      'G4:2 B4:2 D5:4 C#5:2 B4:2 C#5:4 | E5:6 C#5:2 A4:8 |'
                      'A4:2 D5:2 F#5:4 A5:4 G5:2 F#5:2 | F#5:4 B5:4 A5:2 F#5:2 D5:4 |'
                      'G5:4 E5:4 C#5:2 D5:2 E5:4 | D5:12 -:4',
            'counter': '-:16 | -:16 | -:16 | -:16 |'
                       'F#4:8 A4:8 | D5:8 B4:8 | B4:8 A4:8 | F#4:12 -:4',
            'counter_on': False,
            'bass': 'drive', 'harmony': 'pad', 'drums': 'rock', 'fill': 'fill',
        },
        'A2': {
            'chords': 'D | Bm | G | A | D | Bm | Em,A | D',
            'melody': 'A4:2 D5:2 F#5:4 E5:2 D5:2 E5:4 | F#5:6 D5:2 B4:8 |'
                      'G4:2 B4:2 D5:4 C#5:2 B4:2 C#5:4 | E5:6 C#5:2 A4:8 |'
                      'A4:2 D5:2 F#5:4 A5:4 G5:2 F#5:2 | F#5:4 B5:4 A5:2 F#5:2 D5:4 |'
                      'G5:2 F#5:2 E5:4 A5:4 G5:2 E5:2 | F#5:8 -:4 A4:4',
            'counter': 'F#4:8 A4:8 | D4:8 F#4:8 | B3:8 D4:8 | C#4:8 E4:8 |'
                       'F#4:8 A4:8 | D5:8 B4:8 | B4:8 C#5:8 | A4:12 -:4',
            'bass': 'drive', 'harmony': 'arp', 'drums': 'busy', 'fill': 'toms',
        },
        'B': {
            'chords': 'G | A | F#m | Bm | Em | A | D,G | A',
            'melody': 'B4:2 D5:2 G5:3 F#5:1 G5:4 B5:4 | A5:6 E5:2 C#5:8 |'
                      'A4:2 C#5:2 F#5:3 E5:1 F#5:4 A5:4 | F#5:6 D5:2 B4:8 |'
                      'G5:2 F#5:2 E5:2 G5:2 B5:4 A5:2 G5:2 | F#5:2 E5:2 C#5:2 E5:2 A5:8 |'
                      'F#5:4 D5:4 G5:4 B5:4 | A5:8 G5:2 F#5:2 E5:2 C#5:2',
            'bass': 'long', 'harmony': 'pad', 'drums': 'rock', 'fill': 'fill',
        },
        'outro': {
            'chords': 'D | G | A',
            'melody': 'D5:4 F#5:4 A5:8 | B5:4 G5:4 D5:8 | C#5:4 E5:4 A5:4 C#6:4',
            'bass': 'drive', 'harmony': 'pad', 'drums': 'rock', 'fill': 'fill',
        },
        'end': {
            'chords': 'D',
            'melody': 'D6:16',
            'bass': 'hold', 'harmony': 'pad', 'drums': 'end',
        },
    },
    'form': [
        ('intro', {}),
        ('A', {}),
        ('A2', {}),
        ('B', {}),
        ('A', {'harmony': 'arp', 'counter_on': True, 'double': True}),
        ('outro', {}),
        ('end', {}),
    ],
    'tail': 1.6,
    'fade': 1.2,
}


# ---------------------------------------------------------------------------
# Play track 1: an upbeat chase in G with a rocking flat seventh, fast.

CHASE_A_HEAD = ('D5:2 G5:2 -:1 G5:1 A5:2 B5:4 A5:2 G5:2 | A5:2 F5:2 -:1 F5:1 G5:2 A5:4 G5:2 F5:2 |'
                'E5:2 G5:2 C6:4 B5:2 G5:2 E5:4 | F#5:3 E5:3 D5:2 -:2 A4:2 C5:2 D5:2 |'
                'D5:2 G5:2 -:1 G5:1 A5:2 B5:4 D6:2 B5:2 | C6:2 A5:2 -:1 A5:1 F5:2 C6:4 A5:2 F5:2 |')

CHASE = {
    'name': 'InGame_Music01',
    'bpm': 160,
    'voices': {
        'lead': Voice([('square', 0.8, 0), ('pulse25', 0.3, 1)], attack=0.004,
                      decay=0.15, sustain=0.65, release=0.05, level=0.42,
                      vibrato=(0.16, 6.0, 15), glide=0.3, glide_time=0.02),
        'double': Voice([('pulse25', 1.0, 0)], decay=0.15, sustain=0.5,
                        release=0.04, level=0.15),
        'counter': Voice([('triangle', 1.0, 0)], decay=0.2, sustain=0.7,
                         release=0.06, level=0.5),
        'bass': Voice([('triangle', 1.0, 0), ('pulse25', 0.25, 0)], attack=0.002,
                      decay=0.08, sustain=0.6, release=0.02, level=0.9, gate=0.7),
        'harmony': Voice([('pulse12', 1.0, 0)], attack=0.002, decay=0.05,
                         sustain=0.15, release=0.02, level=0.3, gate=0.6),
        'harmony_stab': Voice([('pulse25', 1.0, 0)], attack=0.002, decay=0.06,
                              sustain=0.3, release=0.03, level=0.26, gate=0.8),
    },
    'mix': {'lead': 1.0, 'bass': 0.6, 'drums': 1.0},
    'echo': (0.5, 0.25, 0.18),
    'bass_patterns': {
        'octave': 'R:2 O:2 R:2 O:2 R:2 O:2 R:2 O:2',
        'gallop': 'R:2 R:1 R:1 O:2 R:2 R:2 R:1 R:1 F:2 O:2',
        'long': 'R:4 -:2 R:2 F:4 O:4',
        'hold': 'R:16',
    },
    'drum_levels': {'k': 0.7, 's': 0.4, 'h': 0.14, 'o': 0.2, 'c': 0.3, 't': 0.5, 'm': 0.45},
    'drum_patterns': {
        'drive': {'k': 'X.....x.X.....x.', 's': '....X.......X...', 'h': 'xgxgxgxgxgxgxgxg'},
        'drive2': {'k': 'X.....x.X.x...x.', 's': '....X.......X.gg',
                   'h': 'xgxgxgxgxgxgxgxg', 'o': '..............x.'},
        'half': {'k': 'X.........x.....', 's': '........X.......', 'h': 'x.x.x.x.x.x.x.x.'},
        'build': {'k': 'X...X...X...X...', 's': 'x.x.x.x.xxxxXXXX', 'h': '................'},
        'fill': FILL_SNARE, 'toms': FILL_TOMS, 'intro': HATS_ONLY, 'end': ENDING,
    },
    'sections': {
        'intro': {
            'chords': 'G | F | C | D',
            'melody': '-:16 | -:16 | -:16 | -:10 A4:2 B4:2 C5:2',
            'bass': 'octave', 'harmony': 'arp', 'drums': 'intro', 'fill': 'fill',
        },
        'A': {
            'chords': 'G | F | C | D | G | F | C,D | G',
            'melody': CHASE_A_HEAD + 'G5:2 E5:2 C5:2 E5:2 F#5:2 A5:2 D6:2 C6:2 | B5:6 A5:2 G5:8',
            'bass': 'octave', 'harmony': 'stab', 'drums': 'drive', 'fill': 'fill',
        },
        'A2': {
            'chords': 'G | F | C | D | G | F | C,D | G',
            'melody': CHASE_A_HEAD + 'E5:2 G5:2 C6:2 G5:2 A5:2 F#5:2 D5:2 F#5:2 | G5:4 -:4 D5:2 E5:2 F#5:2 G5:2',
            'bass': 'gallop', 'harmony': 'arp', 'drums': 'drive2', 'fill': 'toms',
        },
        'B': {
            'chords': 'Em | C | G | D | Em | C | Am | D',
            'melody': 'B5:4 A5:2 G5:2 A5:4 B5:4 | C6:6 B5:2 G5:8 | D5:4 G5:2 A5:2 B5:4 D6:4 |'
                      'C6:4 B5:2 A5:2 F#5:8 | B5:4 A5:2 G5:2 A5:4 B5:4 | E6:6 D6:2 C6:8 |'
                      'A5:4 C6:4 B5:2 A5:2 G5:2 E5:2 | F#5:4 A5:4 D6:4 C6:2 A5:2',
            'counter': 'G4:8 B4:8 | E4:8 G4:8 | B4:8 D5:8 | A4:8 F#4:8 |'
                       'G4:8 B4:8 | G4:8 E4:8 | E4:8 C5:8 | D5:8 C5:8',
            'counter_on': False,
            'bass': 'long', 'harmony': 'stab', 'drums': 'drive', 'fill': 'fill',
        },
        'C': {
            'chords': 'Am | Bm | C | D | Am | Bm | C | D',
            'melody': 'E5:2 -:2 E5:2 A5:2 G5:4 E5:4 | F#5:2 -:2 F#5:2 B5:2 A5:4 F#5:4 |'
                      'G5:2 -:2 G5:2 C6:2 B5:4 G5:4 | A5:4 F#5:4 D5:4 A5:4 |'
                      'C6:4 A5:4 E5:4 A5:4 | D6:4 B5:4 F#5:4 B5:4 | E6:4 C6:4 G5:4 C6:4 |'
                      'D6:2 C6:2 B5:2 A5:2 F#5:2 E5:2 D5:4',
            'bass': 'long', 'harmony': 'arp', 'drums': 'half', 'fill': 'build',
        },
        'outro': {
            'chords': 'G | F | C,D',
            'melody': 'D5:2 G5:2 -:1 G5:1 A5:2 B5:4 A5:2 G5:2 | A5:2 F5:2 -:1 F5:1 G5:2 A5:4 C6:4 |'
                      'B5:4 G5:4 A5:4 F#5:4',
            'bass': 'octave', 'harmony': 'stab', 'drums': 'drive', 'fill': 'fill',
        },
        'end': {
            'chords': 'G',
            'melody': 'G5:16',
            'bass': 'hold', 'harmony': 'pad', 'drums': 'end',
        },
    },
    'form': [
        ('intro', {}),
        ('A', {}),
        ('A2', {}),
        ('B', {}),
        ('A', {'double': True, 'harmony': 'arp', 'bass': 'gallop'}),
        ('C', {}),
        ('B', {'counter_on': True}),
        ('A2', {'double': True}),
        ('outro', {}),
        ('end', {}),
    ],
    'tail': 1.4,
    'fade': 1.0,
}
CHASE['voices']['harmony_pad'] = CHASE['voices']['harmony_stab']


# ---------------------------------------------------------------------------
# Play track 2: quirky and bouncy, F major, swung, staccato with chromatic
# little steps and an oom-pah bass.

BOUNCE_A_HEAD = ('C5:2 -:1 C#5:1 D5:2 F5:2 -:2 A5:2 G5:2 F5:2 | F#5:2 -:2 A5:2 -:2 C6:4 A5:2 F#5:2 |'
                 'G5:2 -:1 G#5:1 A5:2 Bb5:2 -:2 D5:2 -:2 G5:2 | E5:2 G5:2 Bb5:2 G5:2 E5:2 C5:2 -:4 |')

BOUNCE = {
    'name': 'InGame_Music02',
    'bpm': 120,
    'swing': 0.33,
    'voices': {
        'lead': Voice([('pulse12', 0.7, 0), ('pulse25', 0.5, 0)], attack=0.003,
                      decay=0.09, sustain=0.45, release=0.04, level=0.55, gate=0.55,
                      glide=0.6, glide_time=0.025),
        'double': Voice([('triangle', 1.0, 0)], decay=0.1, sustain=0.5,
                        release=0.04, level=0.35, gate=0.55),
        'counter': Voice([('triangle', 1.0, 0), ('pulse12', 0.2, 0)], decay=0.12,
                         sustain=0.4, release=0.05, level=0.55, gate=0.6),
        'bass': Voice([('pulse25', 0.45, 0), ('triangle', 1.0, 0)], attack=0.002,
                      decay=0.08, sustain=0.5, release=0.03, level=0.95, gate=0.55),
        'harmony': Voice([('pulse25', 0.8, 0), ('triangle', 0.4, 0)], attack=0.002,
                         decay=0.07, sustain=0.25, release=0.03, level=0.45, gate=0.6),
        'harmony_arp': Voice([('pulse12', 1.0, 0)], attack=0.002, decay=0.05,
                             sustain=0.2, release=0.02, level=0.26, gate=0.6),
    },
    'mix': {'lead': 1.0, 'bass': 0.6, 'drums': 1.3},
    'echo': (0.5, 0.2, 0.15),
    'bass_patterns': {
        'oompah': 'R:2 -:6 F:2 -:6',
        'walk': 'R:4 T:4 F:4 T:4',
        'tiptoe': 'R:2 -:6 L:2 -:6',
        'hold': 'R:4 -:12',
    },
    'drum_levels': {'k': 0.65, 's': 0.36, 'h': 0.15, 'o': 0.18, 'c': 0.32, 't': 0.5, 'm': 0.45},
    'drum_patterns': {
        'bounce': {'k': 'X.......x.......', 's': '....x.......x...', 'h': 'x.x.x.x.x.x.x.x.'},
        'bounce2': {'k': 'X.....x.x.......', 'c': '....x.......x...', 'h': 'x.x.x.x.x.x.x.x.',
                    's': '..............g.'},
        'tiptoe': {'k': 'X.......X.......', 'h': 'x.g.x.g.x.g.x.g.'},
        'fill': {'k': 'X.......X.......', 's': '....x...x.x.x.X.', 'm': '..........x.....',
                 't': '............x...'},
        'intro': {'k': 'X.......X.......', 'h': 'x.x.x.x.x.x.x.x.'},
        'end': {'k': 'X.......X.......', 's': '........X.......', 'o': '........X.......'},
    },
    'sections': {
        'intro': {
            'chords': 'F | D7 | Gm | C7',
            'melody': '-:16 | -:16 | -:16 | -:8 C5:1 -:1 D5:1 -:1 E5:1 -:1 G5:1 -:1',
            'bass': 'oompah', 'harmony': 'oompah', 'drums': 'intro', 'fill': 'fill',
        },
        'A': {
            'chords': 'F | D7 | Gm | C7 | F | D7 | Gm,C7 | F',
            'melody': BOUNCE_A_HEAD
            + 'C5:2 -:1 C#5:1 D5:2 F5:2 -:2 A5:2 C6:2 A5:2 | D6:2 -:2 C6:2 -:2 A5:2 F#5:2 D5:4 |'
              'Bb5:2 A5:2 G5:2 D5:2 E5:2 G5:2 C6:2 Bb5:2 | A5:2 -:2 F5:2 -:2 F4:2 -:6',
            'counter': '-:16 | -:16 | -:16 | -:16 | A4:4 -:4 C5:4 -:4 | A4:4 -:4 F#4:4 -:4 |'
                       'D5:4 Bb4:4 C5:4 E5:4 | F5:2 -:14',
            'counter_on': False,
            'bass': 'oompah', 'harmony': 'oompah', 'drums': 'bounce', 'fill': 'fill',
        },
        'B': {
            'chords': 'Bb | Bbm | F | D7 | Gm | C7 | A7,Dm | G7,C7',
            'melody': 'D5:4 F5:4 Bb5:6 A5:2 | Ab5:4 F5:4 Db5:8 | C5:2 F5:2 A5:2 C6:2 -:2 A5:2 F5:4 |'
                      'F#5:2 A5:2 C6:2 D6:2 -:2 C6:2 A5:4 | Bb5:3 A5:1 G5:2 D5:2 Bb4:4 D5:4 |'
                      'C5:2 E5:2 G5:2 Bb5:2 -:2 A5:2 G5:4 | C#5:2 E5:2 A5:4 F5:2 D5:2 A4:4 |'
                      'B4:2 D5:2 F5:2 G5:2 E5:2 G5:2 Bb5:2 -:2',
            'bass': 'walk', 'harmony': 'oompah', 'drums': 'bounce2', 'fill': 'fill',
        },
        'C': {
            'chords': 'Dm | Dm | Bb | Bb | Gm | C7 | F | C7',
            'melody': 'A4:1 -:1 D5:1 -:1 F5:1 -:1 A5:1 -:1 G#5:1 -:1 A5:1 -:1 F5:2 -:2 |'
                      'E5:1 -:1 F5:1 -:1 D5:4 -:8 |'
                      'F4:1 -:1 Bb4:1 -:1 D5:1 -:1 F5:1 -:1 E5:1 -:1 F5:1 -:1 D5:2 -:2 |'
                      'C5:1 -:1 D5:1 -:1 Bb4:4 -:8 |'
                      'G5:2 F#5:2 G5:2 A5:2 Bb5:2 A5:2 G5:2 D5:2 | E5:2 D#5:2 E5:2 F5:2 G5:2 Bb5:2 C6:2 E5:2 |'
                      'F5:4 A5:4 C6:4 -:4 | C6:2 Bb5:2 G5:2 E5:2 C5:2 -:6',
            'bass': 'tiptoe', 'harmony': 'arp8', 'drums': 'tiptoe', 'fill': 'fill',
        },
        'outro': {
            'chords': 'F | D7 | Gm,C7',
            'melody': 'C5:2 -:1 C#5:1 D5:2 F5:2 -:2 A5:2 G5:2 F5:2 | F#5:2 -:2 A5:2 -:2 C6:4 A5:2 F#5:2 |'
                      'Bb5:2 A5:2 G5:2 D5:2 E5:2 G5:2 Bb5:2 C6:2',
            'bass': 'oompah', 'harmony': 'oompah', 'drums': 'bounce', 'fill': 'fill',
        },
        'end': {
            'chords': 'F',
            'melody': 'A5:2 F5:2 C5:2 A4:2 F4:2 -:2 F5:2 -:2',
            'bass': 'hold', 'harmony': 'oompah', 'drums': 'end',
        },
    },
    'form': [
        ('intro', {}),
        ('A', {}),
        ('B', {}),
        ('A', {'counter_on': True, 'double': True}),
        ('C', {}),
        ('A', {'counter_on': True, 'melody_octave': 0, 'drums': 'bounce2'}),
        ('outro', {}),
        ('end', {}),
    ],
    'tail': 1.2,
    'fade': 0.9,
}


# ---------------------------------------------------------------------------
# Play track 3: tense, D minor with the raised seventh, a running bass of
# sixteenths and a dark flat-second chord in the bridge.

TENSE_A_HEAD = ('D5:6 E5:2 F5:4 A5:4 | G5:6 F5:2 E5:8 | F5:6 G5:2 A5:4 D6:4 | C#6:8 A5:4 E5:4 |'
                'D5:6 E5:2 F5:4 A5:4 | Bb5:4 A5:2 G5:2 E5:4 C5:4 |')

TENSE = {
    'name': 'InGame_Music03',
    'bpm': 146,
    'voices': {
        'lead': Voice([('saw', -0.55, 0), ('pulse25', 0.5, 0)], attack=0.01,
                      decay=0.3, sustain=0.75, release=0.1, level=0.45,
                      vibrato=(0.18, 5.0, 22)),
        'double': Voice([('square', 1.0, 0)], decay=0.2, sustain=0.5,
                        release=0.06, level=0.12, vibrato=(0.18, 5.0, 15)),
        'counter': Voice([('triangle', 1.0, 0), ('saw', 0.12, 0)], decay=0.3,
                         sustain=0.7, release=0.1, level=0.55),
        'bass': Voice([('saw', 0.3, 0), ('triangle', 1.0, 0)], attack=0.002,
                      decay=0.06, sustain=0.45, release=0.02, level=0.95, gate=0.7),
        'harmony': Voice([('pulse25', 0.6, 0), ('saw', 0.3, 0)], attack=0.12,
                         decay=0.6, sustain=0.65, release=0.35, level=0.2, gate=0.95),
        'harmony_stab': Voice([('pulse25', 1.0, 0)], attack=0.002, decay=0.06,
                              sustain=0.3, release=0.03, level=0.24, gate=0.8),
        'harmony_arp': Voice([('pulse12', 1.0, 0)], attack=0.002, decay=0.05,
                             sustain=0.2, release=0.02, level=0.24, gate=0.6),
    },
    'mix': {'lead': 1.0, 'bass': 0.8, 'drums': 1.0},
    'echo': (0.75, 0.3, 0.2),
    'bass_patterns': {
        'run': 'R:1 R:1 O:1 R:1 R:1 R:1 O:1 R:1 R:1 R:1 O:1 R:1 F:1 R:1 O:1 R:1',
        'pulse': 'R:2 -:2 R:2 -:2 R:2 -:2 R:2 R:1 R:1',
        'heart': 'R:1 -:1 R:2 -:12',
        'hold': 'R:16',
    },
    'drum_levels': {'k': 0.7, 's': 0.38, 'h': 0.14, 'o': 0.2, 'c': 0.3, 't': 0.55, 'm': 0.5},
    'drum_patterns': {
        'floor': {'k': 'X...X...X...X...', 's': '....X.......X...', 'h': '..x...x...x...x.'},
        'floor2': {'k': 'X...X...X...X...', 's': '....X.......X..g', 'h': 'xgxgxgxgxgxgxgxg',
                   'o': '..x.......x.....'},
        'tribal': {'k': 'X.....X...X.....', 't': '....x.......x.x.', 'm': '......x.......x.',
                   'h': 'x...x...x...x...'},
        'quiet': {'h': '..x...x...x...x.', 'k': 'X.......X.......'},
        'fill': FILL_SNARE, 'toms': FILL_TOMS, 'end': ENDING,
    },
    'sections': {
        'intro': {
            'chords': 'Dm | Dm | Bb | A',
            'melody': '-:16 | -:16 | -:16 | -:8 A4:2 C#5:2 E5:2 A5:2',
            'bass': 'run', 'drums': 'quiet', 'fill': 'fill',
        },
        'A': {
            'chords': 'Dm | C | Bb | A | Dm | C | Bb,Gm | A',
            'melody': TENSE_A_HEAD + 'D5:2 F5:2 Bb5:4 A5:2 G5:2 D5:4 | C#5:4 E5:4 A5:8',
            'counter': 'F4:16 | E4:16 | D4:16 | E4:16 | F4:16 | G4:16 | F4:8 D4:8 | E4:16',
            'counter_on': False,
            'bass': 'run', 'harmony': 'pad', 'drums': 'floor', 'fill': 'fill',
        },
        'A2': {
            'chords': 'Dm | C | Bb | A | Dm | C | Bb,A | Dm',
            'melody': TENSE_A_HEAD + 'D6:2 C6:2 Bb5:4 A5:2 G5:2 F5:2 E5:2 | D5:12 -:4',
            'bass': 'run', 'harmony': 'stab', 'drums': 'floor2', 'fill': 'toms',
        },
        'B': {
            'chords': 'Bb | F | Gm | Dm | Bb | F | Eb | A',
            'melody': 'F5:2 F5:2 -:2 F5:2 G5:2 A5:2 Bb5:4 | A5:2 A5:2 -:2 A5:2 G5:2 F5:2 C5:4 |'
                      'D5:2 D5:2 -:2 D5:2 F5:2 G5:2 Bb5:4 | A5:12 -:4 |'
                      'F5:2 F5:2 -:2 F5:2 G5:2 A5:2 D6:4 | C6:2 C6:2 -:2 C6:2 A5:2 F5:2 C5:4 |'
                      'Eb5:4 G5:4 Bb5:4 Eb6:4 | C#6:4 A5:2 G5:2 E5:2 C#5:2 A4:4',
            'bass': 'pulse', 'harmony': 'arp', 'drums': 'floor2', 'fill': 'fill',
        },
        'C': {
            'chords': 'Dm | Eb | Dm | Eb | Gm | A | Bb | A',
            'melody': 'D5:4 Eb5:4 D5:4 A4:4 | G5:4 F5:4 Eb5:8 | F5:4 G5:4 F5:4 D5:4 | Bb5:4 A5:4 G5:8 |'
                      'G5:2 A5:2 Bb5:2 D6:2 -:2 D6:2 C6:2 Bb5:2 | C#6:6 A5:2 E5:8 |'
                      'F5:2 G5:2 A5:2 Bb5:2 D6:8 | C#6:4 A5:4 E5:2 C#5:2 A4:4',
            'bass': 'heart', 'harmony': 'pad', 'drums': 'tribal', 'fill': 'fill',
        },
        'outro': {
            'chords': 'Dm | Bb | A',
            'melody': 'D5:6 E5:2 F5:4 A5:4 | Bb5:8 F5:8 | C#6:8 E5:8',
            'bass': 'run', 'harmony': 'pad', 'drums': 'floor', 'fill': 'fill',
        },
        'end': {
            'chords': 'Dm',
            'melody': 'D5:16',
            'bass': 'hold', 'harmony': 'pad', 'drums': 'end',
        },
    },
    'form': [
        ('intro', {}),
        ('A', {}),
        ('A2', {}),
        ('B', {}),
        ('A', {'counter_on': True, 'double': True, 'harmony': 'arp'}),
        ('C', {}),
        ('A2', {'double': True}),
        ('outro', {}),
        ('end', {}),
    ],
    'tail': 1.6,
    'fade': 1.2,
}


# ---------------------------------------------------------------------------
# Play track 4: a chill groove, slow, swung sixteenths, seventh chords and a
# soft lead with plenty of echo.

GROOVE_A = ('-:2 A4:2 C5:2 E5:4 D5:2 C5:2 A4:2 | G4:4 B4:2 D5:6 -:4 | -:2 F5:2 E5:2 D5:2 C5:2 A4:2 C5:4 |'
            'B4:2 G4:2 E4:4 -:8 | -:2 A4:2 C5:2 E5:4 G5:2 E5:2 C5:2 | D5:4 B4:2 G5:6 -:4 |'
            'F5:2 E5:2 D5:2 A4:2 B4:2 D5:2 F5:2 E5:2 | E5:8 -:8')

GROOVE = {
    'name': 'InGame_Music04',
    'bpm': 94,
    'swing16': 0.22,
    'kit': 'soft',
    'voices': {
        'lead': Voice([('triangle', 1.0, 0), ('pulse25', 0.18, 0), ('sine', 0.3, 1)],
                      attack=0.012, decay=0.35, sustain=0.6, release=0.15, level=0.6,
                      vibrato=(0.2, 4.8, 20), glide=0.4, glide_time=0.04),
        'double': Voice([('sine', 1.0, 0)], attack=0.01, decay=0.3, sustain=0.5,
                        release=0.1, level=0.25),
        'counter': Voice([('pulse12', 0.5, 0), ('triangle', 0.8, 0)], attack=0.01,
                         decay=0.3, sustain=0.5, release=0.1, level=0.35),
        'bass': Voice([('triangle', 1.0, 0), ('sine', 0.6, 0)], attack=0.004,
                      decay=0.15, sustain=0.7, release=0.05, level=1.0, gate=0.8),
        'harmony': Voice([('sine', 1.0, 0), ('triangle', 0.5, 1)], attack=0.004,
                         decay=0.25, sustain=0.25, release=0.12, level=0.42, gate=0.8),
        'harmony_pad': Voice([('triangle', 0.8, 0), ('pulse25', 0.2, 0)], attack=0.2,
                             decay=0.8, sustain=0.6, release=0.4, level=0.28, gate=0.95),
    },
    'mix': {'lead': 1.0, 'bass': 0.42, 'drums': 1.25},
    'echo': (0.75, 0.38, 0.28),
    'bass_patterns': {
        'groove': 'R:3 R:1 -:2 F:2 -:2 O:2 S:2 F:2',
        'soft': 'R:6 F:2 -:4 O:4',
        'hold': 'R:16',
    },
    'drum_levels': {'k': 0.7, 's': 0.3, 'h': 0.12, 'o': 0.14, 'c': 0.28, 't': 0.45, 'm': 0.4},
    'drum_patterns': {
        'groove': {'k': 'X......x..X.....', 'c': '....x.......x...', 'h': 'x.xgx.xgx.xgx.xg',
                   's': '.........g....g.'},
        'groove2': {'k': 'X......x..X..x..', 'c': '....x.......x...', 'h': 'xgxgxgxgxgxgxgxg',
                    's': '.........g....g.', 'o': '..............x.'},
        'light': {'k': 'X.........X.....', 'h': 'x.x.x.x.x.x.x.x.'},
        'fill': {'k': 'X......x..X.....', 'c': '....x...........', 's': '.........g.gx.xx',
                 'h': 'x.xgx.xg........'},
        'end': {'k': 'X...............', 'o': 'x...............'},
    },
    'sections': {
        'intro': {
            'chords': 'Fmaj7 | Em7 | Dm7 | Cmaj7',
            'melody': '-:16 | -:16 | -:16 | -:16',
            'bass': 'soft', 'harmony': 'comp', 'drums': 'light', 'fill': 'fill',
        },
        'A': {
            'chords': 'Fmaj7 | Em7 | Dm7 | Cmaj7 | Fmaj7 | Em7 | Dm7,G7 | Cmaj7',
            'melody': GROOVE_A,
            'counter': 'C5:8 A4:8 | B4:8 G4:8 | A4:8 F4:8 | G4:8 E4:8 | C5:8 A4:8 | B4:8 D5:8 |'
                       'F4:8 F4:8 | E4:16',
            'counter_on': False,
            'bass': 'groove', 'harmony': 'comp', 'drums': 'groove', 'fill': 'fill',
        },
        'B': {
            'chords': 'Am7 | D7 | Dm7 | G7 | Em7 | A7 | Dm7 | G7',
            'melody': 'E5:3 G5:3 C6:2 B5:2 A5:2 G5:4 | F#5:6 -:2 A5:2 F#5:2 D5:4 |'
                      'F5:3 A5:3 C6:2 -:2 A5:2 F5:4 | G5:4 B4:2 D5:2 F5:8 |'
                      '-:2 G5:2 B5:2 D6:2 -:2 B5:2 G5:4 | C#6:6 A5:2 G5:2 E5:2 C#5:4 |'
                      'D5:2 F5:2 A5:2 C6:2 A5:2 F5:2 D5:4 | B4:4 D5:4 F5:4 G5:4',
            'bass': 'groove', 'harmony': 'pad', 'drums': 'groove2', 'fill': 'fill',
        },
        'outro': {
            'chords': 'Fmaj7 | Em7 | Dm7,G7',
            'melody': '-:2 A4:2 C5:2 E5:4 D5:2 C5:2 A4:2 | G4:4 B4:2 D5:6 -:4 |'
                      'F5:2 E5:2 D5:2 A4:2 B4:2 D5:2 F5:2 D5:2',
            'bass': 'soft', 'harmony': 'comp', 'drums': 'light', 'fill': 'fill',
        },
        'end': {
            'chords': 'Cmaj7',
            'melody': 'C5:2 E5:2 G5:2 B5:10',
            'bass': 'hold', 'harmony': 'pad', 'drums': 'end',
        },
    },
    'form': [
        ('intro', {}),
        ('A', {}),
        ('A', {'melody_octave': 1, 'counter_on': True, 'drums': 'groove2'}),
        ('B', {}),
        ('A', {'double': True, 'harmony': 'pad', 'counter_on': True}),
        ('outro', {}),
        ('end', {}),
    ],
    'tail': 2.0,
    'fade': 1.4,
}


SONGS = [TITLE, CHASE, BOUNCE, TENSE, GROOVE]
