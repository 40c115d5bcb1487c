#!/usr/bin/python3
"""Draws every picture and both maze maps of Munchor Vesper.

    /usr/bin/python3 tools/make_pictures.py OUTDIR [--sheet PATH] [--icons FOLDER]
                                            [--web-icons FOLDER]

writes OUTDIR/visuals/*.gif, OUTDIR/visuals/FadeIn_FadeOut_Screen.bmp,
OUTDIR/visuals/icon.bmp, OUTDIR/boards/Level1.bmp and
OUTDIR/boards/Level1_Return.bmp; with --sheet also a contact sheet PNG;
with --icons the desktop icons, FOLDER/SIZE/munchor-vesper.png for each size;
with --web-icons the browser's app icons, FOLDER/icon-192.png, icon-512.png
and icon-maskable-512.png.
`data` as OUTDIR regenerates the game's files.  The output is the same,
byte for byte, on every run.

Needs Debian's python3-pil, python3-numpy and fonts-dejavu-core.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

from pictures import art, maze, sheet, sprites  # noqa: E402
from pictures.canvas import (keyed_images, opaque_image, save_gif,  # noqa: E402
                             write_bmp8, write_bmp24)


def all_pictures():
    pics = {}
    pics.update(sprites.make_all())
    pics.update(art.make_all())
    return pics


def write_all(outdir):
    """Writes every file; returns [(visuals file name, key colour or None)]."""
    visuals = os.path.join(outdir, "visuals")
    boards = os.path.join(outdir, "boards")
    names_keys = []
    groups = {}
    for name, spec in sorted(all_pictures().items()):
        if spec[0] == "keyed":
            _, rgb, opaque, key = spec[:4]
            group = spec[4] if len(spec) > 4 else name
            groups.setdefault((group, tuple(key)), []).append((name, rgb, opaque))
            names_keys.append((name, tuple(key)))
        else:
            im = opaque_image(spec[1], dither=spec[1].shape[0] >= 640)
            save_gif(im, os.path.join(visuals, name))
            names_keys.append((name, None))
    for (_group, key), members in sorted(groups.items()):
        images = keyed_images([(rgb, opaque) for _, rgb, opaque in members], key)
        for (name, _, _), im in zip(members, images):
            save_gif(im, os.path.join(visuals, name))

    write_bmp24(os.path.join(visuals, "FadeIn_FadeOut_Screen.bmp"), np.zeros((12, 12, 3), np.uint8))
    names_keys.append(("FadeIn_FadeOut_Screen.bmp", None))
    write_bmp24(os.path.join(visuals, "icon.bmp"), art.icon())
    names_keys.append(("icon.bmp", None))

    grid = maze.level_codes()
    write_bmp8(os.path.join(boards, "Level1.bmp"), grid, maze.palette(maze.LEVEL_PALETTE))
    write_bmp8(os.path.join(boards, "Level1_Return.bmp"), maze.return_codes(grid),
               maze.palette(maze.RETURN_PALETTE))
    return sorted(names_keys)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("outdir", help="data folder to write (visuals/ and boards/ below it)")
    ap.add_argument("--sheet", help="also write a contact sheet PNG to this path")
    ap.add_argument("--icons", help="also write the desktop icons, FOLDER/SIZE/munchor-vesper.png")
    ap.add_argument("--web-icons", help="also write the browser's app icons into FOLDER")
    args = ap.parse_args(argv)
    names_keys = write_all(args.outdir)
    if args.icons:
        for size in sorted(art.DESKTOP_ICONS):
            folder = os.path.join(args.icons, str(size))
            os.makedirs(folder, exist_ok=True)
            Image.fromarray(art.desktop_icon(size), "RGBA").save(
                os.path.join(folder, "munchor-vesper.png"), optimize=False)
    if args.web_icons:
        os.makedirs(args.web_icons, exist_ok=True)
        for name in sorted(art.WEB_ICONS):
            Image.fromarray(art.web_icon(name), "RGBA").save(
                os.path.join(args.web_icons, name), optimize=False)
    if args.sheet:
        sheet.build(args.outdir, names_keys, args.sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main())
