"""Checks of the game's pictures and maze maps in data/, and that
tools/make_pictures.py still makes exactly these files.

Run with Debian's python:  /usr/bin/python3 -m unittest tests/data/test_pictures.py
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
from collections import deque

import numpy as np
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
VISUALS = os.path.join(ROOT, "data", "visuals")
BOARDS = os.path.join(ROOT, "data", "boards")

WHITE, RED, GREEN, BLACK = (255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 0)

SPRITES = (["PlayerTileTest.gif", "Player_Die.gif"]
           + ["Player_%s%d.gif" % (d, i) for d in ("UP", "DOWN", "LEFT", "RIGHT") for i in range(1, 6)]
           + ["%s_Ghost%d.gif" % (g, f) for g in ("Red", "Orange", "Aqua", "Yellow", "Green", "Blue",
                                                  "Purple", "Black", "Scared") for f in (1, 2)]
           + ["Ghost_Eyes_%s.gif" % d for d in ("UP", "DOWN", "LEFT", "RIGHT")]
           + ["Pellet.gif", "Power_Pellet.gif"])
BUTTONS = ["Button_%s%s.gif" % (b, s) for b in ("Start", "Options", "High_Scores", "How_To_Play",
                                                "History", "Exit", "Back") for s in ("", "_Selected")]
BOXES = ["Box_%s.gif" % c for c in ("Black", "Red", "Orange", "Aqua", "Yellow", "Green", "Blue",
                                    "Purple", "Border", "White")]

# name: (format, exact size or None, key colour or None)
PICTURES = {name: ("GIF", (64, 64), WHITE) for name in SPRITES}
PICTURES.update({name: ("GIF", None, GREEN) for name in BUTTONS})
PICTURES.update({name: ("GIF", None, None) for name in BOXES})
PICTURES.update({
    "BoundaryTileTest.gif": ("GIF", (64, 64), None),
    "ClearTileTest.gif": ("GIF", (64, 64), None),
    "Map_Border.gif": ("GIF", (4, 4), None),
    "Map_Clear.gif": ("GIF", (4, 4), None),
    "Map_Pellet.gif": ("GIF", (4, 4), None),
    "FadeIn_FadeOut_Screen.bmp": ("BMP", (12, 12), None),
    "icon.bmp": ("BMP", (32, 32), None),
    "Pizza.gif": ("GIF", (640, 640), None),
    "Daridaz_Background.gif": ("GIF", (640, 640), None),
    "Simple_Directmedia_Layer_Logo.gif": ("GIF", None, None),
    "Munchor_Title_Logo.gif": ("GIF", None, RED),
    "Vesper_Logo.gif": ("GIF", None, RED),
    "Brindlewick_Logo.gif": ("GIF", None, GREEN),
    "Brindlewick_Logo_Text.gif": ("GIF", None, BLACK),
    "Tumult_Logo.gif": ("GIF", None, (153, 102, 0)),
})

# Where the screens draw a picture and the box it must stay inside so that
# it keeps clear of the texts around it: name: (x, y, right limit, bottom limit)
PLACES = {
    "Munchor_Title_Logo.gif": (28, 2, 592, 138),     # "TM" at the top right, best score at y 140
    "Vesper_Logo.gif": (464, 138, 640, 197),        # "Version 5.0" at y 198
    "Simple_Directmedia_Layer_Logo.gif": (150, 200, 640, 498),   # web address at y 500
    "Brindlewick_Logo.gif": (0, 200, 640, 466),     # studio name at y 466
    "Brindlewick_Logo_Text.gif": (18, 466, 640, 558),   # web address at y 560
}

N = 27
HOME, START = (13, 13), (13, 19)
LEVEL_CODES = {0, 10, 11, 12}
RETURN_STEPS = {9: (0, -1), 11: (0, 1), 6: (-1, 0), 14: (1, 0)}
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICONS = os.path.join(ROOT, "packaging", "icons")
WEB_ICONS = os.path.join(ROOT, "packaging", "web-icons")


def rgb_pixels(name):
    im = Image.open(os.path.join(VISUALS, name)).convert("RGB")
    return im.size, im.load()


def read_bmp8(path):
    """Raw pixel values of an uncompressed 8-bit BMP as rows[y][x]."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"BM"
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _planes, bpp, compression = struct.unpack_from("<iiHHI", data, 18)
    assert (bpp, compression) == (8, 0), (bpp, compression)
    stride = (width + 3) & ~3
    rows = []
    for y in range(abs(height)):
        src_row = (abs(height) - 1 - y) if height > 0 else y
        start = offset + src_row * stride
        rows.append(list(data[start:start + width]))
    return width, abs(height), rows


def open_neighbours(level, x, y):
    for dx, dy in RETURN_STEPS.values():
        if 0 <= x + dx < N and 0 <= y + dy < N and level[y + dy][x + dx] != 0:
            yield x + dx, y + dy


class PictureFiles(unittest.TestCase):
    def test_every_picture_exists_with_format_and_size(self):
        sizes = {}
        for name, (fmt, size, _key) in sorted(PICTURES.items()):
            with self.subTest(name=name):
                path = os.path.join(VISUALS, name)
                self.assertTrue(os.path.isfile(path), "missing")
                im = Image.open(path)
                self.assertEqual(im.format, fmt)
                if fmt == "GIF":
                    self.assertEqual(im.mode, "P")
                    self.assertNotIn("transparency", im.info)
                if size:
                    self.assertEqual(im.size, size)
                sizes[name] = im.size
        for name, (x, y, right, bottom) in PLACES.items():
            w, h = sizes[name]
            with self.subTest(place=name):
                self.assertLessEqual(x + w, right)
                self.assertLessEqual(y + h, bottom)
        # the title menu stands buttons 50 apart, centred between marks at
        # x 150 and 150 from the right edge, each mark about 35 wide
        button_sizes = {sizes[n] for n in BUTTONS}
        self.assertEqual(len(button_sizes), 1, button_sizes)
        (bw, bh), = button_sizes
        self.assertLessEqual(bh, 45)
        self.assertLessEqual(bw, 640 - 2 * (150 + 35))

    def test_fade_tile_is_black(self):
        size, px = rgb_pixels("FadeIn_FadeOut_Screen.bmp")
        self.assertEqual({px[x, y] for x in range(size[0]) for y in range(size[1])}, {BLACK})

    def test_keyed_pictures_have_hard_edges_against_their_key(self):
        """A pixel next to a keyed (transparent) pixel must not be a blend
        with the key colour, or it would show as a fringe in the game."""
        for name, (_fmt, _size, key) in sorted(PICTURES.items()):
            if key is None:
                continue
            with self.subTest(name=name):
                (w, h), px = rgb_pixels(name)
                keyed = opaque = fringe = 0
                for y in range(h):
                    for x in range(w):
                        c = px[x, y]
                        if c == key:
                            keyed += 1
                            continue
                        opaque += 1
                        if any(0 <= x + dx < w and 0 <= y + dy < h and px[x + dx, y + dy] == key
                               for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                            if sum(abs(a - b) for a, b in zip(c, key)) <= 24:
                                fringe += 1
                self.assertGreater(keyed, 0)
                self.assertGreater(opaque, 0)
                self.assertEqual(fringe, 0)

    def test_sprites_stand_on_transparent_ground(self):
        for name in SPRITES:
            with self.subTest(name=name):
                (w, h), px = rgb_pixels(name)
                border = [px[x, y] for x in range(w) for y in (0, h - 1)]
                border += [px[x, y] for y in range(h) for x in (0, w - 1)]
                self.assertEqual(set(border), {WHITE})

    def test_bodies_are_solid_in_the_middle(self):
        # the pale scared ghost and the pellets must not vanish into the key
        for name in ["PlayerTileTest.gif", "Scared_Ghost1.gif", "Scared_Ghost2.gif",
                     "Yellow_Ghost1.gif", "Black_Ghost2.gif", "Pellet.gif", "Power_Pellet.gif"]:
            with self.subTest(name=name):
                _size, px = rgb_pixels(name)
                self.assertNotEqual(px[32, 32], WHITE)

    def test_looking_and_facing_the_named_way(self):
        """Eyes' pupils (dark blue) and Munchor's open mouth (transparent
        inside the round body) lie towards the direction in the file name."""
        ways = {"UP": (0, -1), "DOWN": (0, 1), "LEFT": (-1, 0), "RIGHT": (1, 0)}
        for way, (dx, dy) in ways.items():
            for name, wanted in (("Ghost_Eyes_%s.gif" % way, "pupil"), ("Player_%s1.gif" % way, "mouth"),
                                 ("Player_%s2.gif" % way, "mouth")):
                with self.subTest(name=name):
                    (w, h), px = rgb_pixels(name)
                    pts = []
                    for y in range(h):
                        for x in range(w):
                            r, g, b = px[x, y]
                            if wanted == "pupil" and b > 120 and r < 90 and g < 90:
                                pts.append((x, y))
                            if wanted == "mouth" and (x - 32) ** 2 + (y - 32) ** 2 < 20 ** 2 \
                                    and px[x, y] == WHITE:
                                pts.append((x, y))
                    self.assertGreater(len(pts), 10)
                    mx = sum(p[0] for p in pts) / len(pts) - 31.5
                    my = sum(p[1] for p in pts) / len(pts) - (27 if wanted == "pupil" else 31.5)
                    self.assertGreater(mx * dx + my * dy, 2.0)
                    self.assertLess(abs(mx * dy) + abs(my * dx), 1.0)

    def test_ghost_frames_wave_only_at_the_hem(self):
        for colour in ("Red", "Orange", "Aqua", "Yellow", "Green", "Blue", "Purple", "Black", "Scared"):
            with self.subTest(ghost=colour):
                _s, a = rgb_pixels("%s_Ghost1.gif" % colour)
                _s, b = rgb_pixels("%s_Ghost2.gif" % colour)
                rows = [y for y in range(64) if any(a[x, y] != b[x, y] for x in range(64))]
                self.assertTrue(rows)
                self.assertGreaterEqual(min(rows), 40)


class WebIcons(unittest.TestCase):
    def test_app_icons_and_a_maskable_one_whole_to_its_corners(self):
        for name, size, maskable in (("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                     ("icon-maskable-512.png", 512, True)):
            with self.subTest(icon=name):
                im = Image.open(os.path.join(WEB_ICONS, name))
                self.assertEqual((im.format, im.mode, im.size), ("PNG", "RGBA", (size, size)))
                alpha = np.asarray(im)[:, :, 3]
                if maskable:
                    self.assertEqual(alpha.min(), 255)
                else:
                    self.assertLess(alpha[0, 0], 64)
                # Munchor's yellow inside the circle every mask keeps (four
                # fifths of the side across), nothing of him outside it.
                rgb = np.asarray(im)[:, :, :3].astype(int)
                yellow = (rgb[:, :, 0] > 200) & (rgb[:, :, 1] > 150) & (rgb[:, :, 2] < 100)
                ys, xs = np.nonzero(yellow)
                self.assertTrue(len(xs))
                if maskable:
                    reach = np.sqrt((xs + 0.5 - size / 2) ** 2 + (ys + 0.5 - size / 2) ** 2).max()
                    self.assertLessEqual(reach, 0.4 * size)


class DesktopIcons(unittest.TestCase):
    def test_one_square_icon_per_size_with_see_through_corners(self):
        self.assertEqual(sorted(int(n) for n in os.listdir(ICONS)), sorted(ICON_SIZES))
        for size in ICON_SIZES:
            with self.subTest(size=size):
                im = Image.open(os.path.join(ICONS, str(size), "munchor-vesper.png"))
                self.assertEqual((im.format, im.mode, im.size), ("PNG", "RGBA", (size, size)))
                px = im.load()
                self.assertLess(px[0, 0][3], 64)
                self.assertEqual(px[size // 2, size // 2][3], 255)
                # Munchor's yellow fills the middle, the mouth opens to the right
                r, g, b, _ = px[size // 3, size // 2]
                self.assertTrue(r > 200 and g > 150 and b < 100, (r, g, b))


class MazeMaps(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        w, h, cls.level = read_bmp8(os.path.join(BOARDS, "Level1.bmp"))
        rw, rh, cls.ret = read_bmp8(os.path.join(BOARDS, "Level1_Return.bmp"))
        cls.sizes = [(w, h), (rw, rh)]
        cls.open = {(x, y) for y in range(N) for x in range(N) if cls.level[y][x] != 0}

    def test_size_and_codes(self):
        self.assertEqual(self.sizes, [(N, N), (N, N)])
        self.assertLessEqual({v for row in self.level for v in row}, LEVEL_CODES)
        self.assertLessEqual({v for row in self.ret for v in row}, set(RETURN_STEPS) | {0})

    def test_layout(self):
        lv = self.level
        for y in range(N):
            self.assertEqual(lv[y], lv[y][::-1], "row %d not symmetric" % y)
        ring = [(x, y) for x in range(N) for y in range(N) if x in (0, N - 1) or y in (0, N - 1)]
        self.assertFalse([t for t in ring if t in self.open])
        self.assertIn(HOME, self.open)
        self.assertIn(START, self.open)
        powers = [(x, y) for (x, y) in self.open if lv[y][x] == 10]
        self.assertEqual(len(powers), 4)
        self.assertEqual(len({(x < 13, y < 13) for x, y in powers}), 4, "one near each corner")
        blocks = [(x, y) for x in range(N - 1) for y in range(N - 1)
                  if {(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)} <= self.open]
        self.assertEqual(blocks, [], "corridors are one tile wide")
        dead_ends = [t for t in sorted(self.open) if len(list(open_neighbours(lv, *t))) < 2]
        self.assertEqual(dead_ends, [])
        pellets = sum(1 for x, y in self.open if lv[y][x] == 11)
        self.assertGreater(pellets, 150)

    def test_every_open_tile_reachable_from_home(self):
        seen = {HOME}
        todo = deque([HOME])
        while todo:
            for t in open_neighbours(self.level, *todo.popleft()):
                if t not in seen:
                    seen.add(t)
                    todo.append(t)
        self.assertEqual(seen, self.open)

    def test_return_map_leads_every_open_tile_home(self):
        for start in sorted(self.open):
            x, y = start
            steps = 0
            while (x, y) != HOME:
                code = self.ret[y][x]
                self.assertIn(code, RETURN_STEPS, "no way home at %s (from %s)" % ((x, y), start))
                dx, dy = RETURN_STEPS[code]
                x, y = x + dx, y + dy
                self.assertIn((x, y), self.open, "walks into a wall from %s" % (start,))
                steps += 1
                self.assertLessEqual(steps, N * N, "loops from %s" % (start,))
        hx, hy = HOME
        dx, dy = RETURN_STEPS[self.ret[hy][hx]]
        self.assertIn((hx + dx, hy + dy), self.open)


class Regeneration(unittest.TestCase):
    def test_tool_makes_the_committed_files(self):
        with tempfile.TemporaryDirectory() as tmp:
            sheet = os.path.join(tmp, "contact-sheet.png")
            icons = os.path.join(tmp, "icons")
            web_icons = os.path.join(tmp, "web-icons")
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_pictures.py"), tmp,
                            "--sheet", sheet, "--icons", icons, "--web-icons", web_icons], check=True)
            made = [os.path.join(sub, n) for sub in ("visuals", "boards")
                    for n in sorted(os.listdir(os.path.join(tmp, sub)))]
            self.assertEqual(sorted(os.path.basename(m) for m in made if m.startswith("visuals")),
                             sorted(PICTURES))
            pairs = [(os.path.join(tmp, m), os.path.join(ROOT, "data", m)) for m in made]
            pairs.append((sheet, os.path.join(ROOT, "docs", "contact-sheet.png")))
            self.assertEqual(sorted(os.listdir(icons)), sorted(os.listdir(ICONS)))
            for size in ICON_SIZES:
                icon = os.path.join(str(size), "munchor-vesper.png")
                pairs.append((os.path.join(icons, icon), os.path.join(ICONS, icon)))
            self.assertEqual(sorted(os.listdir(web_icons)), sorted(os.listdir(WEB_ICONS)))
            for name in sorted(os.listdir(web_icons)):
                pairs.append((os.path.join(web_icons, name), os.path.join(WEB_ICONS, name)))
            for new, old in pairs:
                with self.subTest(file=os.path.relpath(old, ROOT)):
                    with open(new, "rb") as a, open(old, "rb") as b:
                        self.assertTrue(a.read() == b.read(), "differs from a fresh run of the tool")


if __name__ == "__main__":
    unittest.main()
