#!/usr/bin/python3
"""Make every sound effect and music track of the game.

    /usr/bin/python3 tools/make_sounds.py OUTDIR [NAME ...]

writes OUTDIR/sounds/*.wav (seventeen effects, mono 16-bit 22050 Hz) and
OUTDIR/music/*.ogg (five tracks, Ogg Vorbis). `make_sounds.py data`
regenerates the committed files. Given names (e.g. Death Title_Music), only
those are written. Needs python3-numpy and oggenc (vorbis-tools).

The output is byte-identical from run to run: the synthesis has no random
state, the WAVs are written here, and oggenc gets a fixed stream serial.
"""

import math
import os
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sounds import effects, sequencer, songs, synth  # noqa: E402

MUSIC_RMS_DB = -16.0        # every track is brought to this loudness
MUSIC_CEILING_DB = -1.8     # and its peaks kept below this, before encoding
VORBIS_QUALITY = '3'


def write_music(song, path):
    x = sequencer.render(song)
    x = synth.master(x, MUSIC_RMS_DB, MUSIC_CEILING_DB)
    serial = str(zlib.crc32(song['name'].encode()) & 0x7FFFFFFF)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, 'track.wav')
        synth.write_wav(wav, x)
        subprocess.run(['oggenc', '-Q', '--serial', serial, '-q', VORBIS_QUALITY,
                        '-o', path, wav], check=True)
    return x


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = argv[1]
    wanted = set(argv[2:])
    os.makedirs(os.path.join(out, 'sounds'), exist_ok=True)
    os.makedirs(os.path.join(out, 'music'), exist_ok=True)

    for name, make in effects.EFFECTS.items():
        if wanted and name not in wanted:
            continue
        x = make()
        synth.write_wav(os.path.join(out, 'sounds', name + '.wav'), x)
        print('%-22s %5.2f s  peak %6.1f dBFS'
              % (name + '.wav', len(x) / synth.RATE, 20 * math.log10(synth.peak(x))))

    for song in songs.SONGS:
        if wanted and song['name'] not in wanted:
            continue
        x = write_music(song, os.path.join(out, 'music', song['name'] + '.ogg'))
        print('%-22s %5.1f s  rms %6.1f dBFS  peak %5.1f dBFS'
              % (song['name'] + '.ogg', len(x) / synth.RATE,
                 20 * math.log10(synth.rms(x)), 20 * math.log10(synth.peak(x))))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
