"""Checks of the game's sound effects and music tracks under data/.

Run with: /usr/bin/python3 -m unittest tests/data/test_sounds.py
(or /usr/bin/python3 tests/data/test_sounds.py). Decoding the music needs
oggdec (vorbis-tools) or sox; regenerating needs python3-numpy and oggenc.
"""

import array
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOUNDS = os.path.join(ROOT, 'data', 'sounds')
MUSIC = os.path.join(ROOT, 'data', 'music')
TOOL = os.path.join(ROOT, 'tools', 'make_sounds.py')
RATE = 22050

# name: (shortest, longest) in seconds, from what each sound is used for.
EFFECTS = {
    'Move_Piece': (0.02, 0.15),
    'Piece_Rotate': (0.03, 0.2),
    'Piece_Drop': (0.03, 0.1),          # menu click
    'Piece_Collision': (0.05, 0.4),
    'Line_Cleared': (0.2, 1.0),
    'Quatrel_Cleared': (0.4, 1.6),
    'Level_Up': (0.25, 0.6),            # pause, music change, debug chime
    'Incoming_Line': (0.2, 0.8),
    'Game_Over': (1.0, 3.0),
    'New_Top_High_Score': (0.8, 2.5),
    'Danger': (0.3, 1.2),
    'Eat_Small_Pellet': (0.05, 0.15),   # plays several times a second
    'Death': (1.0, 2.0),
    'Eat_Ghost': (0.25, 0.6),
    'Ghosts_Scared': (0.08, 0.2),       # repeats every 225 ms at the fast speed
    'Start': (1.5, 2.5),
    '1up': (0.7, 1.3),
}

TRACKS = ['Title_Music', 'InGame_Music01', 'InGame_Music02',
          'InGame_Music03', 'InGame_Music04']


def read_wav(path):
    """Header bytes, wave params and samples scaled to [-1, 1)."""
    with open(path, 'rb') as f:
        head = f.read(44)
    with wave.open(path, 'rb') as w:
        params = w.getparams()
        raw = w.readframes(w.getnframes())
    pcm = array.array('h')
    pcm.frombytes(raw)
    if sys.byteorder == 'big':
        pcm.byteswap()
    return head, params, [v / 32768.0 for v in pcm]


def peak_db(x):
    p = max(abs(v) for v in x)
    return 20 * math.log10(p) if p else -math.inf


def rms_db(x):
    return 10 * math.log10(sum(v * v for v in x) / len(x))


def crossings_per_second(x):
    n = sum(1 for a, b in zip(x, x[1:]) if (a < 0) != (b < 0))
    return n * RATE / len(x)


def ogg_pages(data):
    """Walk the pages of an Ogg stream: (header type, granule, body) each."""
    pos = 0
    while pos < len(data):
        if data[pos:pos + 4] != b'OggS':
            raise ValueError('no Ogg page at byte %d' % pos)
        header_type = data[pos + 5]
        granule = struct.unpack_from('<q', data, pos + 6)[0]
        nseg = data[pos + 26]
        lacing = data[pos + 27:pos + 27 + nseg]
        start = pos + 27 + nseg
        end = start + sum(lacing)
        yield header_type, granule, data[start:end]
        pos = end


def decoder():
    if shutil.which('oggdec'):
        return lambda src, dst: ['oggdec', '-Q', '-o', dst, src]
    if shutil.which('sox'):
        return lambda src, dst: ['sox', src, '-b', '16', dst]
    return None


class SoundEffectTest(unittest.TestCase):

    def test_effects(self):
        for name, (shortest, longest) in EFFECTS.items():
            with self.subTest(name):
                path = os.path.join(SOUNDS, name + '.wav')
                self.assertTrue(os.path.isfile(path), path)
                head, params, x = read_wav(path)
                self.assertEqual((head[:4], head[8:12]), (b'RIFF', b'WAVE'))
                self.assertEqual(struct.unpack_from('<H', head, 20)[0], 1, 'not plain PCM')
                self.assertEqual((params.nchannels, params.sampwidth, params.framerate),
                                 (1, 2, RATE))
                self.assertGreaterEqual(len(x) / RATE, shortest)
                self.assertLessEqual(len(x) / RATE, longest)
                # Loud enough to hear, never at full scale.
                self.assertGreater(peak_db(x), -12.0)
                self.assertLess(peak_db(x), -1.0)
                self.assertLess(abs(sum(x) / len(x)), 0.005, 'DC offset')
                # Starts and stops at silence, or the mixer clicks.
                self.assertLess(abs(x[0]), 0.01)
                self.assertLess(abs(x[-1]), 0.01)

    def test_sweeps_go_the_right_way(self):
        # The death falls, the eaten ghost rises: compare how fast the wave
        # crosses zero early and late in the sweep.
        cases = [
            ('Death', (0.0, 0.2), (0.85, 1.05), 'falls'),
            ('Eat_Ghost', (0.06, 0.12), (0.25, 0.33), 'rises'),
        ]
        for name, early, late, way in cases:
            with self.subTest(name):
                _, _, x = read_wav(os.path.join(SOUNDS, name + '.wav'))
                a = crossings_per_second(x[int(early[0] * RATE):int(early[1] * RATE)])
                b = crossings_per_second(x[int(late[0] * RATE):int(late[1] * RATE)])
                if way == 'falls':
                    self.assertGreater(a, 1.5 * b)
                else:
                    self.assertGreater(b, 1.5 * a)


class MusicTest(unittest.TestCase):

    def test_tracks_are_mono_vorbis_of_the_right_length(self):
        for name in TRACKS:
            with self.subTest(name):
                path = os.path.join(MUSIC, name + '.ogg')
                with open(path, 'rb') as f:
                    data = f.read()
                pages = list(ogg_pages(data))
                ident = pages[0][2]
                self.assertEqual(ident[:7], b'\x01vorbis')
                channels, rate = struct.unpack_from('<BI', ident, 11)
                self.assertEqual((channels, rate), (1, RATE))
                header_type, granule, _ = pages[-1]
                self.assertTrue(header_type & 4, 'last page lacks end-of-stream flag')
                self.assertGreaterEqual(granule / rate, 60.0)
                self.assertLessEqual(granule / rate, 120.0)

    def test_tracks_have_matched_loudness_and_clean_ends(self):
        command = decoder()
        if command is None:
            self.skipTest('neither oggdec nor sox is installed: cannot decode the music')
        levels = {}
        with tempfile.TemporaryDirectory() as tmp:
            for name in TRACKS:
                out = os.path.join(tmp, name + '.wav')
                subprocess.run(command(os.path.join(MUSIC, name + '.ogg'), out),
                               check=True, stdout=subprocess.DEVNULL)
                _, params, x = read_wav(out)
                with self.subTest(name):
                    self.assertLess(peak_db(x), -1.0, 'peaks too close to full scale')
                    # Fades in from silence and has died away at the end, so
                    # the restart from the top joins without a click.
                    self.assertLess(max(abs(v) for v in x[:10]), 0.05)
                    self.assertLess(peak_db(x[-int(0.05 * RATE):]), -40.0)
                levels[name] = rms_db(x)
        spread = max(levels.values()) - min(levels.values())
        self.assertLess(spread, 1.0, 'track loudness differs: %r' % levels)
        for name, level in levels.items():
            self.assertTrue(-20.0 < level < -12.0, '%s RMS %.1f dBFS' % (name, level))


class RegenerationTest(unittest.TestCase):

    def test_tool_reproduces_committed_files(self):
        if not shutil.which('oggenc'):
            self.skipTest('oggenc (vorbis-tools) is not installed')
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run(['/usr/bin/python3', TOOL, tmp], check=True,
                           stdout=subprocess.DEVNULL)
            made = {
                'sounds': sorted(os.listdir(os.path.join(tmp, 'sounds'))),
                'music': sorted(os.listdir(os.path.join(tmp, 'music'))),
            }
            self.assertEqual(made['sounds'], sorted(n + '.wav' for n in EFFECTS))
            self.assertEqual(made['music'], sorted(n + '.ogg' for n in TRACKS))
            for folder, names in made.items():
                for name in names:
                    with self.subTest(name):
                        with open(os.path.join(tmp, folder, name), 'rb') as f:
                            fresh = f.read()
                        with open(os.path.join(ROOT, 'data', folder, name), 'rb') as f:
                            committed = f.read()
                        self.assertTrue(fresh == committed,
                                        '%s/%s differs from what the tool makes' % (folder, name))


if __name__ == '__main__':
    unittest.main()
