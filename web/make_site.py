#!/usr/bin/python3
"""Lays out the browser site from the linked program, the data folder and
the page's files:

    make_site.py --program DIR --data DIR --out SITE [--salt TEXT] PAGE_FILE...

- munchor-vesper.pack: the program (.wasm, .js) and every data file in one
  download, in the order the game needs them: first what the first page
  needs (the program, the fonts, the fade tile and the icon), then the
  rest of the pictures, the maze maps and the sounds the game plays (the
  game starts once they are in), last the music, title track first, and the
  sounds the game loads but never plays.  A plain first line and a line of
  JSON (the build's name, each part's compressed size, each file) come
  before one gzip stream, flushed after every file, so that the page
  unpacks each file as soon as its bytes are in, whether or not the server
  compresses.  Each file of each part carries the CRC-32 of its bytes: the
  page hands the game no file that arrived damaged;
- service-worker.js: web/service-worker.js with the build's name, the
  site's files and the pack's SHA-256 before it (the worker keeps no pack
  that arrived damaged), and the cache's naming rule (web/cache-name.js,
  which the page loads too);
- the page's files, copied.

The build's name is a digest of every file the site serves (and the salt),
so that a site whose files differ in any byte is another build.  The
output is the same, byte for byte, for the same inputs.
"""
import argparse
import hashlib
import json
import os
import shutil
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PACK = "munchor-vesper.pack"
PACK_FIRST_LINE = b"munchor-vesper pack 1\n"
PROGRAM = ["munchor-vesper.js", "munchor-vesper.wasm"]

# The first page (the thank-you page, faded in) needs the two fonts and
# the fade tile; the window's icon is set before it.
FIRST_PAGE = ["fonts/Autism_Screen_Font.font", "fonts/Game_Font.font",
              "visuals/FadeIn_FadeOut_Screen.bmp", "visuals/icon.bmp"]
# A track that has not arrived when it is played starts as soon as it
# arrives (web/late-audio.js): the title's first, then the game's.
MUSIC = ["music/Title_Music.ogg", "music/InGame_Music01.ogg", "music/InGame_Music02.ogg",
         "music/InGame_Music03.ogg", "music/InGame_Music04.ogg"]
# Loaded with the others but never played (src/present/Audio.h).
SOUNDS_NEVER_PLAYED = ["sounds/Move_Piece.wav", "sounds/Piece_Rotate.wav",
                       "sounds/Piece_Collision.wav", "sounds/Line_Cleared.wav",
                       "sounds/Quatrel_Cleared.wav", "sounds/Incoming_Line.wav",
                       "sounds/Game_Over.wav", "sounds/New_Top_High_Score.wav",
                       "sounds/Danger.wav"]
PARTS = ["first page", "game", "late"]


def data_files(folder):
    found = []
    for root, _, names in os.walk(folder, followlinks=True):
        for name in names:
            found.append(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return sorted(found)


def pack_entries(program, data):
    """[(part, name in the pack, source path)] in the pack's order."""
    present = data_files(data)
    late = MUSIC + SOUNDS_NEVER_PLAYED
    for name in FIRST_PAGE + late:
        if name not in present:
            sys.exit("make_site.py: %s is missing from %s" % (name, data))
    entries = [("first page", name, os.path.join(program, name)) for name in PROGRAM]
    entries += [("first page", "/data/" + name, os.path.join(data, name)) for name in FIRST_PAGE]
    entries += [("game", "/data/" + name, os.path.join(data, name))
                for name in present if name not in FIRST_PAGE and name not in late]
    entries += [("late", "/data/" + name, os.path.join(data, name)) for name in late]
    return entries


def read(path):
    with open(path, "rb") as f:
        return f.read()


def build_pack(entries, build):
    """The pack's bytes for the build's name."""
    stream = zlib.compressobj(9, zlib.DEFLATED, 31, 9)
    body = bytearray()
    files = []
    part_bytes = {part: 0 for part in PARTS}
    for part, name, source in entries:
        content = read(source)
        before = len(body)
        body += stream.compress(content)
        body += stream.flush(zlib.Z_SYNC_FLUSH)
        part_bytes[part] += len(body) - before
        files.append({"name": name, "size": len(content), "part": part,
                      "crc": zlib.crc32(content)})
    tail = stream.flush(zlib.Z_FINISH)
    body += tail
    part_bytes[PARTS[-1]] += len(tail)
    header = {"build": build, "parts": [{"name": p, "bytes": part_bytes[p]} for p in PARTS],
              "files": files}
    return PACK_FIRST_LINE + json.dumps(header, separators=(",", ":")).encode() + b"\n" + bytes(body)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--program", required=True, help="folder of munchor-vesper.js and .wasm")
    ap.add_argument("--data", required=True, help="the game's data folder")
    ap.add_argument("--out", required=True, help="the site's folder")
    ap.add_argument("--salt", default="", help="text that makes another build of the same files")
    ap.add_argument("page", nargs="*", help="the page's files, copied as they are")
    args = ap.parse_args(argv)

    entries = pack_entries(args.program, args.data)
    digest = hashlib.sha256(args.salt.encode())
    for _, name, source in entries:
        digest.update(name.encode() + b"\0" + read(source))
    for path in sorted(args.page):
        digest.update(os.path.basename(path).encode() + b"\0" + read(path))
    build = digest.hexdigest()[:16]

    os.makedirs(args.out, exist_ok=True)
    served = []
    for path in args.page:
        name = os.path.basename(path)
        target = os.path.join(args.out, name)
        if not (os.path.exists(target) and os.path.samefile(path, target)):
            shutil.copyfile(path, target)
        served.append(name)
    pack = build_pack(entries, build)
    with open(os.path.join(args.out, PACK), "wb") as f:
        f.write(pack)
    served.append(PACK)
    worker = "const MunchorBuild = %s;\n" % json.dumps(
        {"name": build, "files": sorted(served),
         "pack": {"name": PACK, "sha256": hashlib.sha256(pack).hexdigest()}})
    with open(os.path.join(args.out, "service-worker.js"), "w") as f:
        for part in ("cache-name.js", "service-worker.js"):
            worker += open(os.path.join(HERE, part)).read()
        f.write(worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
