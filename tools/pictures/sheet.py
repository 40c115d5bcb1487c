"""Contact sheet: every picture the tool writes, read back from its file and
laid out on a grey ground with its name, plus the two maze maps drawn large
and two mock screens (a stretch of the maze in play and the title menu)."""

import os

import numpy as np
from PIL import Image, ImageDraw

from . import maze
from .canvas import font, FONT_SANS, FONT_SANS_BOLD

GROUND = (128, 128, 128)
INK = (20, 20, 20)
SHEET_W = 1400
TILE_PX = 12


def load(path, key):
    """RGBA picture from a written file; the key colour becomes transparent."""
    im = Image.open(path).convert("RGB")
    a = np.asarray(im)
    alpha = np.full(a.shape[:2], 255, np.uint8)
    if key is not None:
        alpha[np.all(a == np.asarray(key, np.uint8), axis=2)] = 0
    return Image.fromarray(np.dstack([a, alpha]), "RGBA")


class Layout:
    def __init__(self, sheet_w):
        self.items = []
        self.x = self.y = 0
        self.row_h = 0
        self.w = sheet_w

    def add(self, im, label, gap=12):
        label_h = 14
        cell_w = max(im.width, int(font(FONT_SANS, 11).getlength(label)) + 2)
        if self.x + cell_w > self.w - 12:
            self.x = 0
            self.y += self.row_h + gap
            self.row_h = 0
        self.items.append((self.x + 12, self.y + 12, im, label))
        self.x += cell_w + gap
        self.row_h = max(self.row_h, im.height + label_h)

    def newline(self, extra=0):
        if self.row_h:
            self.y += self.row_h + 12 + extra
        self.x = 0
        self.row_h = 0

    def height(self):
        return self.y + self.row_h + 24


def draw_level(grid):
    n = maze.N
    im = Image.new("RGB", (n * TILE_PX, n * TILE_PX), (0, 0, 0))
    d = ImageDraw.Draw(im)
    for y in range(n):
        for x in range(n):
            x0, y0 = x * TILE_PX, y * TILE_PX
            v = grid[y][x]
            cx, cy = x0 + TILE_PX // 2, y0 + TILE_PX // 2
            if v == maze.WALL:
                d.rectangle((x0, y0, x0 + TILE_PX - 1, y0 + TILE_PX - 1), fill=(30, 42, 150))
            elif v == maze.PELLET:
                d.rectangle((cx - 1, cy - 1, cx, cy), fill=(255, 204, 160))
            elif v == maze.POWER_PELLET:
                d.ellipse((cx - 4, cy - 4, cx + 3, cy + 3), fill=(255, 150, 200))
    for (x, y), col in ((maze.HOME, (255, 60, 60)), (maze.START, (255, 220, 0))):
        d.rectangle((x * TILE_PX + 1, y * TILE_PX + 1, x * TILE_PX + TILE_PX - 2,
                     y * TILE_PX + TILE_PX - 2), outline=col)
    return im


def draw_return(ret, grid):
    n = maze.N
    im = Image.new("RGB", (n * TILE_PX, n * TILE_PX), (0, 0, 0))
    d = ImageDraw.Draw(im)
    arrows = {maze.RET_UP: (0, -1), maze.RET_DOWN: (0, 1), maze.RET_LEFT: (-1, 0),
              maze.RET_RIGHT: (1, 0)}
    for y in range(n):
        for x in range(n):
            x0, y0 = x * TILE_PX, y * TILE_PX
            if grid[y][x] == maze.WALL:
                d.rectangle((x0, y0, x0 + TILE_PX - 1, y0 + TILE_PX - 1), fill=(30, 42, 150))
                continue
            v = ret[y][x]
            if v in arrows:
                dx, dy = arrows[v]
                cx, cy = x0 + TILE_PX / 2 - 0.5, y0 + TILE_PX / 2 - 0.5
                tip = (cx + dx * 4.5, cy + dy * 4.5)
                back = (cx - dx * 3.5, cy - dy * 3.5)
                side1 = (back[0] + dy * 3.5, back[1] - dx * 3.5)
                side2 = (back[0] - dy * 3.5, back[1] + dx * 3.5)
                col = (255, 90, 90) if (x, y) == maze.HOME else (250, 250, 250)
                d.polygon([tip, side1, side2], fill=col)
            else:
                d.rectangle((x0 + 3, y0 + 3, x0 + TILE_PX - 4, y0 + TILE_PX - 4), fill=(255, 0, 0))
    return im


def mock_play(vis, grid):
    """640 x 640 stretch of the maze as the game draws it, player in the middle."""
    screen = Image.new("RGB", (640, 640), (0, 0, 0))
    wall = vis("BoundaryTileTest.gif")
    px, py = maze.START
    for r in range(py - 5, py + 7):
        for c in range(px - 5, px + 7):
            if not (0 <= r < maze.N and 0 <= c < maze.N):
                continue
            sx, sy = 64 * (c - px) + 288, 64 * (r - py) + 288
            v = grid[r][c]
            if v == maze.WALL:
                screen.paste(wall, (sx, sy))
            elif v == maze.PELLET:
                screen.paste(vis("Pellet.gif"), (sx, sy), vis("Pellet.gif"))
            elif v == maze.POWER_PELLET:
                screen.paste(vis("Power_Pellet.gif"), (sx, sy), vis("Power_Pellet.gif"))
    actors = [("Player_LEFT1.gif", None, 288 - 24, 288),
              ("Red_Ghost1.gif", "Ghost_Eyes_RIGHT.gif", 288 - 192, 288),
              ("Yellow_Ghost2.gif", "Ghost_Eyes_UP.gif", 288 + 192, 288 - 128),
              ("Black_Ghost1.gif", "Ghost_Eyes_DOWN.gif", 288 + 256, 288 + 32),
              ("Scared_Ghost1.gif", "Ghost_Eyes_LEFT.gif", 288 + 64, 288),
              ("Aqua_Ghost2.gif", "Ghost_Eyes_LEFT.gif", 288 - 64 * 4, 288 - 192 + 20),
              (None, "Ghost_Eyes_UP.gif", 288 - 64, 288 + 192)]
    for body, eyes, x, y in actors:
        for name in (body, eyes):
            if name:
                im = vis(name)
                screen.paste(im, (x, y), im)
    d = ImageDraw.Draw(screen)
    d.text((5, 5), "12340", font=font(FONT_SANS_BOLD, 22), fill=(255, 255, 0))
    life = vis("Player_LEFT3.gif")
    screen.paste(life, (2, 40), life)
    d.text((15, 100), "x", font=font(FONT_SANS_BOLD, 22), fill=(255, 255, 0))
    d.text((35, 100), "2", font=font(FONT_SANS_BOLD, 22), fill=(255, 255, 0))
    # mini map, bottom right
    cells = {"border": vis("Map_Border.gif"), "clear": vis("Map_Clear.gif"),
             "pellet": vis("Map_Pellet.gif")}
    for y in range(maze.N):
        for x in range(maze.N):
            v = grid[y][x]
            kind = "border" if v == maze.WALL else ("pellet" if v in (maze.PELLET, maze.POWER_PELLET) else "clear")
            screen.paste(cells[kind], (500 + 4 * x, 500 + 4 * y))
    return screen


def with_alpha(im, alpha):
    out = im.copy()
    a = np.asarray(out.getchannel("A"), np.float32) * alpha / 255.0
    out.putalpha(Image.fromarray(a.astype(np.uint8)))
    return out


def mock_title(vis):
    """The title screen as the game lays it out, with stand-in text."""
    screen = vis("Pizza.gif").convert("RGBA")
    logo = vis("Munchor_Title_Logo.gif")
    screen.alpha_composite(logo, (28, 2))
    mark = vis("Vesper_Logo.gif")
    screen.alpha_composite(mark, (464, 138))
    d = ImageDraw.Draw(screen)
    f = font(FONT_SANS_BOLD, 22)

    def text(s, x, y, colour, just):
        w = f.getlength(s)
        if just == "c":
            x = 320 - w / 2
        elif just == "r":
            x = 640 - x - w
        d.text((x, y), s, font=f, fill=colour, stroke_width=2, stroke_fill=(0, 0, 0))

    text("TM", 4, 8, (255, 255, 255), "r")
    text("Version 5.0", 4, 198, (255, 255, 0), "r")
    text("MUNCHOR", 0, 140, (255, 255, 255), "c")
    text("10000", 0, 180, (255, 255, 255), "c")
    for b, name in enumerate(["Start", "Options", "High_Scores", "How_To_Play", "History", "Exit"]):
        im = vis("Button_%s.gif" % name)
        screen.alpha_composite(with_alpha(im, 170), (320 - im.width // 2, 230 + 50 * b))
    text("=>", 150, 230, (255, 255, 0), "l")
    text("<=", 150, 230, (255, 255, 0), "r")
    text("(C) Brindlewick", 0, 522, (255, 255, 255), "c")
    text("www.example.org", 0, 560, (255, 255, 0), "c")
    text("After the arcade classics", 0, 599, (255, 255, 255), "c")
    return screen.convert("RGB")


def mock_maker_splash(vis):
    screen = Image.new("RGBA", (640, 640), (0, 0, 0, 255))
    screen.alpha_composite(vis("Brindlewick_Logo.gif"), (0, 200))
    screen.alpha_composite(vis("Brindlewick_Logo_Text.gif"), (18, 466))
    d = ImageDraw.Draw(screen)
    f = font(FONT_SANS_BOLD, 22)
    s = "www.example.org"
    d.text((320 - f.getlength(s) / 2, 560), s, font=f, fill=(255, 255, 0))
    return screen.convert("RGB")


def mock_sdl_splash(vis):
    screen = Image.new("RGBA", (640, 640), (173, 214, 255, 255))
    screen.alpha_composite(vis("Simple_Directmedia_Layer_Logo.gif"), (150, 200))
    d = ImageDraw.Draw(screen)
    f = font(FONT_SANS_BOLD, 22)
    s = "www.libsdl.org"
    d.text((320 - f.getlength(s) / 2, 500), s, font=f, fill=(255, 255, 255))
    return screen.convert("RGB")


DIRS = ["RIGHT", "LEFT", "UP", "DOWN"]
GHOSTS = ["Red", "Orange", "Aqua", "Yellow", "Green", "Blue", "Purple", "Black", "Scared"]
BUTTONS = ["Start", "Options", "High_Scores", "How_To_Play", "History", "Exit", "Back"]
BOXES = ["Black", "Red", "Orange", "Aqua", "Yellow", "Green", "Blue", "Purple", "Border", "White"]
SECTIONS = [
    ["PlayerTileTest.gif"] + ["Player_%s%d.gif" % (d, i) for d in DIRS[:2] for i in range(1, 6)],
    ["Player_%s%d.gif" % (d, i) for d in DIRS[2:] for i in range(1, 6)] + ["Player_Die.gif"],
    ["%s_Ghost%d.gif" % (g, f) for g in GHOSTS for f in (1, 2)]
    + ["Ghost_Eyes_%s.gif" % d for d in ("UP", "DOWN", "LEFT", "RIGHT")],
    ["Pellet.gif", "Power_Pellet.gif", "BoundaryTileTest.gif", "ClearTileTest.gif",
     "Map_Border.gif", "Map_Clear.gif", "Map_Pellet.gif", "FadeIn_FadeOut_Screen.bmp", "icon.bmp"]
    + ["Box_%s.gif" % b for b in BOXES],
    [n for b in BUTTONS for n in ("Button_%s.gif" % b, "Button_%s_Selected.gif" % b)],
    ["Munchor_Title_Logo.gif", "Vesper_Logo.gif", "Tumult_Logo.gif"],
    ["Simple_Directmedia_Layer_Logo.gif", "Brindlewick_Logo.gif", "Brindlewick_Logo_Text.gif"],
    ["Pizza.gif", "Daridaz_Background.gif"],
]


def build(outdir, names_keys, sheet_path):
    """names_keys: [(file name, key colour or None)] of every file under visuals/."""
    keys = dict(names_keys)
    cache = {}

    def vis(name):
        if name not in cache:
            cache[name] = load(os.path.join(outdir, "visuals", name), keys[name])
        return cache[name]

    shown = [n for sec in SECTIONS for n in sec]
    missing = sorted(set(keys) - set(shown))
    if missing:
        raise SystemExit("contact sheet has no place for: %s" % ", ".join(missing))
    lay = Layout(SHEET_W)
    for section in SECTIONS:
        for name in section:
            im = vis(name)
            label = name
            if im.width <= 12:
                im = im.resize((im.width * 4, im.height * 4), Image.NEAREST)
                label = name + " (x4)"
            elif im.width >= 640:
                im = im.resize((im.width // 2, im.height // 2), Image.LANCZOS)
                label = name + " (1/2)"
            lay.add(im, label)
        lay.newline(4)
    grid = maze.level_codes()
    ret = maze.return_codes(grid)
    lay.add(draw_level(grid).convert("RGBA"), "Level1.bmp (home red, start yellow)")
    lay.add(draw_return(ret, grid).convert("RGBA"), "Level1_Return.bmp (way home)")
    lay.newline(4)
    for mock, label in ((mock_play(vis, grid), "play screen (1/2)"),
                        (mock_title(vis), "title screen (1/2)"),
                        (mock_sdl_splash(vis), "SDL splash (1/2)"),
                        (mock_maker_splash(vis), "maker splash (1/2)")):
        lay.add(mock.resize((320, 320), Image.LANCZOS).convert("RGBA"), label)
    lay.newline()

    sheet = Image.new("RGB", (SHEET_W, lay.height()), GROUND)
    d = ImageDraw.Draw(sheet)
    small = font(FONT_SANS, 11)
    for x, y, im, label in lay.items:
        sheet.paste(im, (x, y), im)
        d.text((x, y + im.height + 1), label, font=small, fill=INK)
    os.makedirs(os.path.dirname(os.path.abspath(sheet_path)), exist_ok=True)
    sheet.save(sheet_path, format="PNG", optimize=False)
    return sheet
