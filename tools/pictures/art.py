"""Menu and splash pictures: the pizza, logos, buttons, boxes and the icon."""

import math

import numpy as np
from PIL import Image

from .canvas import (Canvas, lerp, ramp, FONT_SANS_BOLD, FONT_SANS, FONT_SERIF_BOLD)
from .sprites import erode, munchor, sphere_light, MUNCHOR_RAMP, GHOSTS

RED_KEY = (255, 0, 0)
GREEN_KEY = (0, 255, 0)
BLACK_KEY = (0, 0, 0)
TUMULT_KEY = (153, 102, 0)
SPLASH_BLUE = (173, 214, 255)

# Sizes that the screens rely on.
TITLE_LOGO_SIZE = (560, 128)
VESPER_LOGO_SIZE = (170, 55)
SDL_LOGO_SIZE = (340, 250)
STUDIO_LOGO_SIZE = (640, 260)
STUDIO_TEXT_SIZE = (604, 80)
TUMULT_LOGO_SIZE = (300, 100)
BUTTON_SIZE = (250, 42)
BOX_SIZE = 24

BUTTONS = [("Start", "START"), ("Options", "OPTIONS"), ("High_Scores", "HIGH SCORES"),
           ("How_To_Play", "HOW TO PLAY"), ("History", "HISTORY"), ("Exit", "EXIT"),
           ("Back", "BACK")]


# ---- deterministic noise -----------------------------------------------------

def hash_noise(seed, h, w):
    """Uniform 0..1 values from an integer hash of (seed, row, column)."""
    y = np.arange(h, dtype=np.uint64)[:, None]
    x = np.arange(w, dtype=np.uint64)[None, :]
    v = (x * np.uint64(73856093)) ^ (y * np.uint64(19349663)) ^ np.uint64(seed * 83492791 + 1)
    v = v & np.uint64(0xFFFFFFFF)
    for _ in range(3):
        v = ((v ^ (v >> np.uint64(16))) * np.uint64(0x45D9F3B)) & np.uint64(0xFFFFFFFF)
    v = v ^ (v >> np.uint64(16))
    return (v.astype(np.float64) / 4294967296.0).astype(np.float32)


def smooth_noise(seed, w, h, cell):
    """Value noise: a coarse hash grid scaled up smoothly to w x h."""
    gw, gh = w // cell + 2, h // cell + 2
    g = (hash_noise(seed, gh, gw) * 255).astype(np.uint8)
    im = Image.fromarray(g).resize((gw * cell, gh * cell), Image.BICUBIC)
    return np.asarray(im, np.float32)[:h, :w] / 255.0


class Rand:
    """A small linear congruential generator, the same on every machine."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x80000000

    def uniform(self, a, b):
        return a + (b - a) * self.next()


# ---- the pizza ---------------------------------------------------------------

def pizza():
    W = H = 640
    ss = 2
    c = Canvas(W, H, ss)
    x, y = c.x, c.y
    # gingham cloth: red bands across and down, darker where they cross
    band_x = ((x // 40) % 2 == 0)
    band_y = ((y // 40) % 2 == 0)
    cloth = np.zeros(x.shape + (3,), np.float32)
    cloth[:] = (150, 132, 112)
    cloth[band_x ^ band_y] = (150, 34, 36)
    cloth[band_x & band_y] = (104, 18, 24)
    weave = hash_noise(11, *x.shape)
    cloth *= (0.9 + 0.1 * weave)[..., None]
    c.paint(np.ones(x.shape, bool), cloth)

    cx, cy, R = 320.0, 338.0, 292.0
    d = np.sqrt((x - cx) ** 2 + (y - cy) ** 2)
    ang = np.arctan2(y - cy, x - cx)
    # soft shadow of the pizza on the cloth
    sh = np.sqrt((x - cx - 8) ** 2 + (y - cy - 12) ** 2)
    shadow = np.clip((R + 14 - sh) / 24.0, 0, 1) * 0.55
    c.rgb *= (1.0 - shadow)[..., None]

    big = smooth_noise(21, W * ss, H * ss, 48 * ss)
    fine = smooth_noise(22, W * ss, H * ss, 7 * ss)
    # crust
    crust = d <= R
    t = np.clip((d - (R - 30)) / 30.0, 0, 1)
    bump = 0.5 + 0.5 * np.sin(ang * 23 + big * 6)
    crust_col = ramp([(0.0, (186, 112, 46)), (0.45, (222, 160, 82)), (0.8, (200, 128, 58)),
                      (1.0, (120, 66, 26))], t * (0.85 + 0.15 * bump))
    char = (fine > 0.78) & (d > R - 26)
    crust_col[char] = lerp(crust_col, (92, 48, 20), 0.6)[char]
    c.paint(crust, crust_col)
    # sauce rim and cheese
    sauce = d <= R - 26
    c.paint(sauce, lerp((150, 26, 16), (112, 16, 12), fine))
    cheese = d <= R - 33 + 5 * np.sin(ang * 17 + big * 9)
    cheese_col = ramp([(0.0, (226, 150, 48)), (0.5, (244, 196, 88)), (1.0, (252, 222, 130))],
                      0.35 * big + 0.65 * fine)
    brown = (fine * big > 0.55)
    cheese_col[brown] = lerp(cheese_col, (196, 118, 40), 0.55)[brown]
    c.paint(cheese, cheese_col)

    rnd = Rand(1234)
    # pepperoni
    placed = []
    tries = 0
    while len(placed) < 17 and tries < 400:
        tries += 1
        a = rnd.uniform(0, 2 * math.pi)
        rr = math.sqrt(rnd.next()) * (R - 80)
        px, py = cx + math.cos(a) * rr, cy + math.sin(a) * rr
        r = rnd.uniform(24, 31)
        if any((px - qx) ** 2 + (py - qy) ** 2 < (r + qr + 6) ** 2 for qx, qy, qr in placed):
            continue
        placed.append((px, py, r))
    for px, py, r in placed:
        v, sl = c.window(px - r - 1, py - r - 1, px + r + 1, py + r + 1)
        dd = np.sqrt((v.x - px) ** 2 + (v.y - py) ** 2) / r
        col = ramp([(0.0, (176, 44, 30)), (0.75, (160, 34, 24)), (0.9, (118, 22, 16)),
                    (1.0, (90, 16, 12))], dd)
        spots = fine[sl] > 0.7
        col[spots] = lerp(col, (204, 96, 70), 0.5)[spots]
        v.paint(dd <= 1.0, col)
    # olives and basil between the pepperoni
    olives = 0
    leaves = 0
    tries = 0
    while (olives < 14 or leaves < 9) and tries < 2000:
        tries += 1
        a = rnd.uniform(0, 2 * math.pi)
        rr = math.sqrt(rnd.next()) * (R - 60)
        px, py = cx + math.cos(a) * rr, cy + math.sin(a) * rr
        if any((px - qx) ** 2 + (py - qy) ** 2 < (qr + 14) ** 2 for qx, qy, qr in placed):
            continue
        v, sl = c.window(px - 20, py - 20, px + 20, py + 20)
        if olives < 14:
            ring = v.circle(px, py, 9.5) & ~v.circle(px, py, 4.0)
            v.paint(ring, lerp((30, 28, 34), (70, 66, 80), np.clip((py - v.y) / 9.5, 0, 1)))
            placed.append((px, py, 10))
            olives += 1
        else:
            rot = rnd.uniform(0, math.pi)
            ca, sa = math.cos(rot), math.sin(rot)
            u = (v.x - px) * ca + (v.y - py) * sa
            w_ = -(v.x - px) * sa + (v.y - py) * ca
            leaf = (u / 17.0) ** 2 + (w_ / 8.0) ** 2 <= 1.0
            v.paint(leaf, lerp((38, 110, 36), (70, 150, 56), np.clip(0.5 + w_ / 16.0, 0, 1)))
            v.paint(leaf & (np.abs(w_) < 0.8), (30, 84, 30))
            placed.append((px, py, 16))
            leaves += 1
    # eight cuts
    for k in range(8):
        a = math.pi / 8 + k * math.pi / 4
        cut = c.line([(cx, cy), (cx + math.cos(a) * (R - 30), cy + math.sin(a) * (R - 30))], 2.2)
        c.paint(cut & cheese, lerp(c.rgb, (90, 40, 14), 0.55))

    # dim the picture so that the menu's text reads on it: darkest and
    # flattest in the middle band where the buttons stand, lighter at the rim
    ex = (x - 320) / 300.0
    ey = (y - 370) / 260.0
    e = np.clip(np.sqrt(ex * ex + ey * ey), 0, 1) ** 1.5
    flat = np.asarray((120, 70, 40), np.float32)
    keep = 0.4 + 0.6 * e
    c.rgb = c.rgb * keep[..., None] + flat * (1 - keep)[..., None]
    c.rgb *= (0.38 + 0.4 * e)[..., None]
    return c.flat()


# ---- logos -------------------------------------------------------------------

def gradient_y(c, y0, y1, stops):
    return ramp(stops, (c.y - y0) / max(y1 - y0, 1))


def title_logo():
    w, h = TITLE_LOGO_SIZE
    c = Canvas(w, h, 3)
    sx = 0.92
    shear = 0.12
    left = "MUNCH"
    top = 12.0
    gap = 4.0
    # fit the lettering and the ball (standing in for the O) into the width
    size = 118.0
    for _ in range(3):
        lo = c.ink_box(c.text_layers(left, FONT_SANS_BOLD, size, 0, top, (9,), "lt",
                                     scale_x=sx, shear=shear)[0])
        ro = c.ink_box(c.text_layers("R", FONT_SANS_BOLD, size, 0, top, (9,), "lt",
                                     scale_x=sx, shear=shear)[0])
        lw, rw, lh = lo[2] - lo[0], ro[2] - ro[0], lo[3] - lo[1] - 18
        ball = lh + 2
        total = lw + gap + ball + 16 + gap + rw + 8
        if total <= w - 4 and lo[3] + 8 <= h:
            break
        size *= min((w - 4) / total, (h - 8 - top) / (lo[3] - top)) * 0.99
    x0 = (w - total) / 2
    top = (h - 6 - (lo[3] - lo[1])) / 2
    fill_stops = [(0.0, (255, 246, 150)), (0.42, (255, 208, 20)), (0.7, (255, 160, 0)),
                  (1.0, (226, 86, 0))]
    layers = []
    for text, tx in ((left, x0), ("R", x0 + lw + gap + ball + 16 + gap)):
        layers.append(c.text_layers(text, FONT_SANS_BOLD, size, tx, top, (9, 5, 0), "lt",
                                    scale_x=sx, shear=shear))
    # extruded shadow, outline, then the fill
    for (outer, mid, inner) in layers:
        for k in range(7, 0, -1):
            sh = np.roll(np.roll(outer, k * c.ss // 2, axis=0), k * c.ss // 3, axis=1)
            c.paint(sh, lerp((40, 6, 26), (84, 14, 40), k / 7.0))
    for (outer, mid, inner) in layers:
        c.paint(outer, (58, 8, 30))
        c.paint(mid, (255, 250, 214))
        fill = gradient_y(c, top + 4, top + lh + 4, fill_stops)
        c.paint(inner, fill)
        shine = inner & (c.y < top + lh * 0.33) & (c.y > top + lh * 0.2)
        c.paint(shine, lerp(fill, (255, 255, 220), 0.35))
    # Munchor himself stands in for the O, chomping towards the R
    bx = x0 + lw + gap + ball / 2 + 8
    by = top + 9 + ball / 2
    br = ball / 2
    outer = c.circle(bx, by, br + 8)
    for k in range(7, 0, -1):
        sh = c.circle(bx + k / 2.0 * 0.67, by + k / 2.0, br + 8)
        c.paint(sh, lerp((40, 6, 26), (84, 14, 40), k / 7.0))
    c.paint(outer, (58, 8, 30))
    c.paint(c.circle(bx, by, br + 4), (255, 250, 214))
    body = c.circle(bx, by, br)
    c.paint(body, ramp(MUNCHOR_RAMP, sphere_light(c, bx, by, br)))
    vx, vy = c.x - bx, c.y - by
    dist = np.sqrt(vx * vx + vy * vy) + 1e-6
    mouth = (vx / dist >= math.cos(math.radians(34))) & c.circle(bx, by, br + 5)
    c.paint(mouth & c.circle(bx, by, br + 9), (58, 8, 30))
    eye = c.ellipse(bx + 2, by - br * 0.45, br * 0.11, br * 0.16)
    c.paint(eye, (50, 20, 10))
    return c.keyed()


def vesper_logo():
    w, h = VESPER_LOGO_SIZE
    c = Canvas(w, h, 4)
    outer, inner = c.text_layers("VESPER", FONT_SERIF_BOLD, 34, w / 2 + 10, h / 2 + 2, (3.2, 0),
                                 "mm", spacing=1.5, scale_x=0.88, shear=0.18)
    for k in range(3, 0, -1):
        c.paint(np.roll(np.roll(outer, k * 2, axis=0), k * 2, axis=1), (30, 16, 60))
    c.paint(outer, (34, 18, 74))
    c.paint(inner, gradient_y(c, 12, 44, [(0.0, (236, 226, 255)), (0.45, (190, 160, 255)),
                                          (0.55, (160, 110, 240)), (1.0, (250, 140, 220))]))
    # the evening star
    sx, sy = 13.0, 15.0
    for r_out, r_in, col in ((14.0, 4.8, (34, 18, 74)), (11.0, 3.0, (255, 236, 150))):
        pts = []
        for k in range(8):
            a = -math.pi / 2 + k * math.pi / 4
            r = r_out if k % 2 == 0 else r_in
            pts.append((sx + math.cos(a) * r, sy + math.sin(a) * r))
        c.paint(c.polygon(pts), col)
    c.paint(c.circle(sx, sy, 1.6), (255, 252, 230))
    # a thin swash under the word
    swash = c.line([(30, 49), (90, 50.5), (160, 48)], 2.2)
    c.paint(swash & ~outer, (200, 150, 250))
    return c.keyed()


def sdl_logo():
    w, h = SDL_LOGO_SIZE
    c = Canvas(w, h, 3, SPLASH_BLUE)
    # three stacked layers
    for i, col in enumerate([(40, 70, 170), (70, 120, 220), (120, 180, 250)]):
        yy = 70 - i * 20
        pts = [(170 - 80, yy), (170, yy - 26), (170 + 80, yy), (170, yy + 26)]
        c.paint(c.polygon([(px, py + 4) for px, py in pts]), (120, 160, 210))
        c.paint(c.polygon(pts), col)
        c.paint(c.line(pts + [pts[0]], 1.5), (235, 245, 255))
    outer, mid, inner = c.text_layers("SDL", FONT_SANS_BOLD, 92, 170, 160, (7, 3.5, 0), "mm",
                                      spacing=4)
    c.paint(np.roll(np.roll(outer, 4 * 3, axis=0), 4 * 3, axis=1), (120, 160, 210))
    c.paint(outer, (16, 30, 84))
    c.paint(mid, (250, 252, 255))
    c.paint(inner, gradient_y(c, 120, 200, [(0.0, (40, 90, 200)), (1.0, (14, 34, 110))]))
    for text, y, size in (("Simple DirectMedia Layer", 222, 21),):
        o, i = c.text_layers(text, FONT_SANS_BOLD, size, 170, y, (2, 0), "mm")
        c.paint(o, (250, 252, 255))
        c.paint(i, (16, 30, 84))
    return c.flat()


def brindlewick_logo():
    """A candle on a brick plinth, its glow fading into the black screen."""
    w, h = STUDIO_LOGO_SIZE
    c = Canvas(w, h, 3)
    fx, fy = 320.0, 74.0
    d = np.sqrt((c.x - fx) ** 2 + ((c.y - fy) * 1.1) ** 2)
    glow_r = 128.0
    glow = d <= glow_r
    t = np.clip(1 - d / glow_r, 0, 1) ** 1.8
    c.paint(glow, lerp((0, 0, 0), (130, 66, 12), t))
    # plinth of bricks
    px0, px1, py0, py1 = 212.0, 428.0, 186.0, 252.0
    plinth = c.rect(px0, py0, px1, py1)
    c.paint(plinth, (44, 18, 10))
    for row in range(3):
        by0 = py0 + row * 22
        off = 0 if row % 2 == 0 else 18
        bx = px0 - off
        while bx < px1:
            v, _ = c.window(px0, by0, px1, by0 + 22)
            b = v.rrect(max(bx + 2, px0 + 2), by0 + 2, min(bx + 34, px1 - 2), by0 + 20, 2)
            light = np.clip(1 - (v.y - by0) / 20.0, 0, 1) * np.clip(1 - np.abs(v.x - fx) / 160, 0, 1)
            v.paint(b, lerp((112, 40, 24), (196, 96, 50), light))
            bx += 36
    # candle
    cx0, cx1, cy0 = 298.0, 342.0, 100.0
    wax = c.rect(cx0, cy0, cx1, py0) | c.ellipse(320, cy0, 22, 6)
    shade = np.clip((c.x - cx0) / (cx1 - cx0), 0, 1)
    c.paint(wax, ramp([(0.0, (255, 244, 214)), (0.4, (246, 226, 184)), (1.0, (176, 140, 100))], shade))
    for dx, ln in ((-14, 22), (9, 34), (17, 14)):
        drip = c.rrect(320 + dx - 3.5, cy0, 320 + dx + 3.5, cy0 + ln, 3.5)
        c.paint(drip, (255, 248, 226))
    c.paint(c.ellipse(320, cy0, 18, 4.5), (236, 210, 160))
    c.paint(c.line([(320, cy0), (321, cy0 - 10)], 2.4), (46, 30, 20))
    # flame: a teardrop
    fl = ((c.x - 321) / 13.0) ** 2 + ((c.y - 80) / 17.0) ** 2 <= 1.0
    tip = c.polygon([(309, 76), (333, 76), (323, 40)])
    flame = fl | tip
    fd = np.sqrt(((c.x - 321) / 13.0) ** 2 + ((c.y - 84) / 22.0) ** 2)
    c.paint(flame, ramp([(0.0, (255, 252, 236)), (0.35, (255, 236, 120)), (0.7, (255, 170, 30)),
                         (1.0, (236, 96, 10))], fd))
    c.paint(c.ellipse(321, 88, 3.5, 5), (120, 150, 255))
    # a thin gold rule either side of the plinth
    for x0, x1 in ((40, 200), (440, 600)):
        rule = c.rect(x0, 218, x1, 221)
        fade = np.clip(np.minimum(c.x - x0, x1 - c.x) / 60.0, 0, 1)
        c.paint(rule, lerp((60, 30, 6), (220, 160, 60), fade))
    return c.keyed()


def brindlewick_text():
    w, h = STUDIO_TEXT_SIZE
    c = Canvas(w, h, 4)
    outer, inner = c.text_layers("BRINDLEWICK", FONT_SERIF_BOLD, 50, w / 2, 4, (3, 0), "mt",
                                 spacing=5, scale_x=0.98)
    c.paint(np.roll(outer, 3 * c.ss, axis=0), (40, 16, 6))
    c.paint(outer, (70, 30, 8))
    c.paint(inner, gradient_y(c, 6, 52, [(0.0, (255, 236, 170)), (0.45, (236, 170, 70)),
                                         (0.55, (206, 128, 40)), (1.0, (250, 196, 110))]))
    g_outer, g_inner = c.text_layers("S T U D I O", FONT_SANS_BOLD, 15, w / 2, 72, (1.5, 0), "mm",
                                     spacing=3)
    c.paint(g_outer, (50, 22, 6))
    c.paint(g_inner, (246, 214, 150))
    for x0, x1 in ((150, 226), (378, 454)):
        c.paint(c.rect(x0, 70.5, x1, 73), (210, 150, 60))
    return c.keyed()


def tumult_logo():
    w, h = TUMULT_LOGO_SIZE
    c = Canvas(w, h, 3)
    outer, inner = c.text_layers("TUMULT", FONT_SANS_BOLD, 50, 178, h / 2, (5, 0), "mm",
                                 shear=0.2, spacing=1, scale_x=0.92)
    bolt_pts = [(30, 8), (56, 8), (46, 40), (64, 40), (26, 94), (36, 54), (18, 54)]
    bolt = c.polygon(bolt_pts)
    c.paint(c.polygon([(p[0] + 3, p[1] + 3) for p in bolt_pts]), (40, 20, 40))
    c.paint(outer, (40, 20, 40))
    c.paint(inner, gradient_y(c, 20, 80, [(0.0, (255, 120, 90)), (0.5, (220, 30, 40)),
                                          (1.0, (130, 0, 40))]))
    c.paint(bolt, (255, 236, 80))
    return c.keyed()


def daridaz_background():
    W = H = 640
    c = Canvas(W, H, 1)
    t = c.y / H
    base = ramp([(0.0, (18, 10, 48)), (0.6, (60, 20, 90)), (1.0, (120, 40, 90))], t)
    c.paint(np.ones(c.x.shape, bool), base)
    rnd = Rand(77)
    for _ in range(16):
        bx, by = rnd.uniform(0, W), rnd.uniform(0, H)
        br = rnd.uniform(30, 110)
        d = np.sqrt((c.x - bx) ** 2 + (c.y - by) ** 2)
        a = np.clip(1 - d / br, 0, 1) ** 2 * 0.25
        c.rgb = c.rgb * (1 - a[..., None]) + np.asarray((200, 140, 255), np.float32) * a[..., None]
    stars = hash_noise(5, H, W) > 0.9975
    c.rgb[stars] = (236, 230, 255)
    return c.flat()


def box(colour):
    n = BOX_SIZE
    c = Canvas(n, n, 4)
    base = np.asarray(colour, np.float32)
    light = base + (255 - base) * 0.55
    dark = base * 0.5
    c.paint(c.rect(0, 0, n, n), dark)
    c.paint(c.polygon([(0, 0), (n, 0), (n - 4, 4), (4, 4), (4, n - 4), (0, n)]), light)
    face = c.rect(4, 4, n - 4, n - 4)
    c.paint(face, lerp(base + (255 - base) * 0.15, base * 0.85, np.clip((c.x + c.y - 8) / (2 * n - 16), 0, 1)))
    return c.flat()


BOXES = [("Black", (48, 48, 58)), ("Red", GHOSTS[0][1]), ("Orange", GHOSTS[1][1]),
         ("Aqua", GHOSTS[2][1]), ("Yellow", GHOSTS[3][1]), ("Green", GHOSTS[4][1]),
         ("Blue", GHOSTS[5][1]), ("Purple", GHOSTS[6][1]), ("Border", (104, 112, 150)),
         ("White", (232, 232, 240))]


def button(label, selected):
    w, h = BUTTON_SIZE
    c = Canvas(w, h, 4)
    outer = c.rrect(0, 0, w, h, 14)
    inner = c.rrect(2.5, 2.5, w - 2.5, h - 2.5, 11.5)
    if selected:
        rim = (255, 250, 210)
        stops = [(0.0, (255, 240, 140)), (0.48, (255, 196, 30)), (0.52, (250, 170, 10)),
                 (1.0, (230, 110, 0))]
        ink, shadow = (70, 24, 0), (255, 232, 150)
    else:
        rim = (126, 156, 230)
        stops = [(0.0, (70, 104, 200)), (0.48, (36, 62, 150)), (0.52, (28, 50, 130)),
                 (1.0, (16, 28, 84))]
        ink, shadow = (246, 246, 252), (8, 12, 48)
    c.paint(outer, rim)
    c.paint(inner, gradient_y(c, 2, h - 2, stops))
    (text,) = c.text_layers(label, FONT_SANS_BOLD, 20, w / 2, h / 2 + 0.5, (0,), "mm", spacing=1.2)
    c.paint(np.roll(np.roll(text, 2 * c.ss // 2, axis=0), c.ss, axis=1) & inner, shadow)
    c.paint(text, ink)
    return c.keyed()


def icon():
    rgb = munchor(70, "RIGHT", radius=14.5, size=32, ground=(14, 20, 70))
    return rgb


# The desktop icons, one drawing per size so that the small ones stay crisp:
# size: (corner radius, Munchor's centre x, radius, mouth degrees, pellet
#        radius, shaded body, outline width in pixels).  The ball's centre
# and the pellet's sit on pixel corners or centres so that their edges fall
# the same way on both sides.
ICON_GROUND = (14, 20, 70)
ICON_GROUND_LIGHT = (34, 48, 130)
ICON_OUTLINE = (120, 62, 0)
ICON_PELLET = (255, 236, 200)
DESKTOP_ICONS = {
    16: (3, 7.5, 6.5, 96, 1.0, False, 1),
    22: (4, 10.0, 9.0, 92, 1.5, False, 1),
    24: (4, 11.0, 10.0, 90, 1.5, False, 1),
    32: (5, 14.5, 13.0, 84, 2.0, True, 1),
    48: (7, 21.0, 20.0, 80, 3.0, True, 1.5),
    64: (9, 28.0, 27.0, 76, 4.0, True, 2),
    128: (18, 56.0, 54.0, 72, 7.0, True, 3),
    256: (36, 112.0, 108.0, 70, 14.0, True, 5),
}


def desktop_icon(size):
    """The desktop icon at one of the sizes of DESKTOP_ICONS, as RGBA: Munchor
    about to eat a pellet on a rounded dark square.  Small sizes get a flat
    body with a hard outline and a wider mouth; large ones the shaded ball."""
    return draw_icon(size, *DESKTOP_ICONS[size])


# The browser's app icons: the largest desktop icon's drawing at any size;
# the maskable one fills its whole square, Munchor shrunk into the middle
# circle (four fifths of the side across) that every mask keeps.
WEB_ICONS = {"icon-192.png": (192, False), "icon-512.png": (512, False),
             "icon-maskable-512.png": (512, True)}
MASKABLE_SHRINK = 0.8


def web_icon(name):
    """An app icon of WEB_ICONS for the browser's manifest, as RGBA."""
    size, maskable = WEB_ICONS[name]
    largest = max(DESKTOP_ICONS)
    corner, cx, radius, mouth_deg, pellet, shaded, outline = DESKTOP_ICONS[largest]
    scale = size / float(largest)
    if not maskable:
        return draw_icon(size, corner * scale, cx * scale, radius * scale, mouth_deg,
                         pellet * scale, shaded, outline * scale)
    shrink = scale * MASKABLE_SHRINK
    centre = size / 2.0
    return draw_icon(size, 0, centre + (cx - largest / 2.0) * shrink, radius * shrink, mouth_deg,
                     pellet * shrink, shaded, outline * shrink)


def draw_icon(size, corner, cx, radius, mouth_deg, pellet, shaded, outline):
    """Munchor about to eat a pellet on a dark square with rounded corners."""
    ss = 8 if size <= 32 else 4
    c = Canvas(size, size, ss)
    square = c.rrect(0, 0, size, size, corner)
    c.paint(square, lerp(ICON_GROUND_LIGHT, ICON_GROUND, np.clip(c.y / size, 0, 1)))
    cy = size / 2.0
    body = c.circle(cx, cy, radius)
    if shaded:
        c.paint(body, ramp(MUNCHOR_RAMP, sphere_light(c, cx, cy, radius)))
    else:
        # two flat tones and a highlight read better than a gradient at 16 pixels
        c.paint(body, (250, 186, 0))
        c.paint(body & c.circle(cx - radius * 0.25, cy - radius * 0.3, radius * 0.62), (255, 218, 20))
        c.paint(body & c.circle(cx - radius * 0.4, cy - radius * 0.45, radius * 0.2), (255, 248, 190))
    rim = body & ~c.circle(cx, cy, radius - outline)
    c.paint(rim, ICON_OUTLINE)
    vx, vy = c.x - cx, c.y - cy
    cosang = vx / (np.sqrt(vx * vx + vy * vy) + 1e-6)
    mouth = body & (cosang >= math.cos(math.radians(mouth_deg / 2.0)))
    lip = body & (cosang >= math.cos(math.radians(mouth_deg / 2.0 + 360.0 * outline / (2 * math.pi * radius))))
    c.paint(lip, ICON_OUTLINE)
    c.paint(mouth, lerp(ICON_GROUND_LIGHT, ICON_GROUND, np.clip(c.y / size, 0, 1)))
    c.paint(c.circle(round(cx + radius * 0.72), cy, pellet), ICON_PELLET)
    rgb = c.flat()
    alpha = square.reshape(size, ss, size, ss).mean(axis=(1, 3))
    alpha = np.clip(np.round(alpha * 255), 0, 255).astype(np.uint8)
    return np.dstack([rgb, alpha])


def make_all():
    out = {}
    out["Pizza.gif"] = ("opaque", pizza())
    out["Munchor_Title_Logo.gif"] = ("keyed",) + title_logo() + (RED_KEY,)
    out["Vesper_Logo.gif"] = ("keyed",) + vesper_logo() + (RED_KEY,)
    out["Simple_Directmedia_Layer_Logo.gif"] = ("opaque", sdl_logo())
    out["Brindlewick_Logo.gif"] = ("keyed",) + brindlewick_logo() + (GREEN_KEY,)
    out["Brindlewick_Logo_Text.gif"] = ("keyed",) + brindlewick_text() + (BLACK_KEY,)
    out["Tumult_Logo.gif"] = ("keyed",) + tumult_logo() + (TUMULT_KEY,)
    out["Daridaz_Background.gif"] = ("opaque", daridaz_background())
    for name, colour in BOXES:
        out["Box_%s.gif" % name] = ("opaque", box(colour))
    for name, label in BUTTONS:
        out["Button_%s.gif" % name] = ("keyed",) + button(label, False) + (GREEN_KEY,)
        out["Button_%s_Selected.gif" % name] = ("keyed",) + button(label, True) + (GREEN_KEY,)
    return out
