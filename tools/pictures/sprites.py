"""Maze sprites: Munchor, the ghosts, their eyes, pellets and maze tiles.

All sprites are 64 x 64 on the white key (255, 255, 255); the game makes the
key transparent.  The light falls from the top left on every sprite.
"""

import math

import numpy as np

from .canvas import Canvas, lerp, ramp

WHITE_KEY = (255, 255, 255)
SIZE = 64

# Colours shared with the mini map and the contact sheet.
WALL_MAIN = (30, 42, 150)      # brick face of the wall tile
WALL_MORTAR = (18, 25, 100)
WALL_LIGHT = (44, 60, 176)
WALL_DARK = (24, 33, 124)
# The mini map lies over the maze: its walls are lighter than the bricks
# so that it reads at a glance.
MAP_WALL = (112, 144, 255)
PELLET = (255, 204, 160)
PELLET_LIGHT = (255, 236, 214)
PELLET_DARK = (226, 158, 112)

MUNCHOR_RAMP = [(0.0, (196, 112, 0)), (0.45, (250, 186, 0)), (0.75, (255, 218, 20)),
                (0.93, (255, 238, 90)), (1.0, (255, 248, 190))]

DIRECTIONS = {"UP": (0.0, -1.0), "DOWN": (0.0, 1.0), "LEFT": (-1.0, 0.0), "RIGHT": (1.0, 0.0)}

# Ghost body colours: (base, light, dark, outline).
GHOSTS = [
    ("Red", (236, 20, 28), (255, 110, 100), (170, 8, 20), (110, 0, 12)),
    ("Orange", (255, 150, 20), (255, 200, 110), (206, 100, 0), (130, 58, 0)),
    ("Aqua", (20, 235, 240), (160, 255, 255), (0, 160, 184), (0, 92, 112)),
    ("Yellow", (250, 240, 30), (255, 255, 170), (200, 176, 0), (120, 100, 0)),
    ("Green", (30, 220, 50), (150, 255, 150), (0, 150, 40), (0, 86, 24)),
    ("Blue", (40, 80, 255), (130, 165, 255), (20, 40, 190), (10, 16, 110)),
    ("Purple", (235, 30, 200), (255, 140, 240), (160, 10, 140), (96, 0, 86)),
    ("Black", (38, 38, 50), (92, 92, 112), (22, 22, 30), (168, 172, 198)),
]

SCARED = ((235, 235, 245), (247, 247, 252), (186, 196, 224), (140, 150, 192))
SCARED_MOUTH = (96, 104, 168)
EYE_WHITE = (250, 250, 250)
EYE_SHADE = (214, 220, 236)
EYE_RIM = (36, 40, 92)
PUPIL = (28, 40, 170)
PUPIL_DARK = (16, 20, 96)


def erode(mask, n):
    """Shrink a sample mask by n samples (diamond steps)."""
    m = mask.copy()
    for _ in range(n):
        p = np.pad(m, 1, constant_values=False)
        m = m & p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:]
    return m


def sphere_light(c, cx, cy, r):
    """Lambert-style light value 0..1 on a ball, light from the top left."""
    nx = (c.x - cx) / r
    ny = (c.y - cy) / r
    nz = np.sqrt(np.clip(1.0 - nx * nx - ny * ny, 0.0, 1.0))
    lx, ly, lz = -0.45, -0.55, 0.70
    n = math.sqrt(lx * lx + ly * ly + lz * lz)
    return np.clip((nx * lx + ny * ly + nz * lz) / n, 0.0, 1.0)


# ---- Munchor -----------------------------------------------------------------

def munchor(mouth_deg=0.0, direction="RIGHT", radius=25.0, lip=False, size=SIZE,
            cx=None, cy=None, ground=None):
    """Munchor with a mouth `mouth_deg` degrees wide facing `direction`.
    On a `ground` colour the picture comes back flat (smooth edges)."""
    c = Canvas(size, size, 4, ground)
    cx = size / 2 if cx is None else cx
    cy = size / 2 if cy is None else cy
    body = c.circle(cx, cy, radius)
    c.paint(body, ramp(MUNCHOR_RAMP, sphere_light(c, cx, cy, radius)))
    rim = body & ~erode(body, max(2, int(5 * radius / 25.0)))
    c.paint(rim, lerp((196, 112, 0), (226, 150, 0), np.clip(-(c.y - cy) / radius, 0, 1)))
    dx, dy = DIRECTIONS[direction]
    if mouth_deg > 0:
        vx, vy = c.x - cx, c.y - cy
        dist = np.sqrt(vx * vx + vy * vy) + 1e-6
        cosang = (vx * dx + vy * dy) / dist
        half = math.radians(mouth_deg / 2.0)
        mouth = cosang >= math.cos(half)
        # the inside of the mouth: a darker lip along the cut
        near = cosang >= math.cos(min(half + math.radians(9), math.pi))
        c.paint(body & near & ~mouth, (214, 132, 0))
        if ground is not None:
            c.paint(mouth & body, ground)
        else:
            c.erase(mouth)
    elif lip:
        # closed mouth: a short crease towards the front
        x0, y0 = cx + dx * radius * 0.55, cy + dy * radius * 0.55
        x1, y1 = cx + dx * radius * 1.0, cy + dy * radius * 1.0
        c.paint(c.line([(x0, y0), (x1, y1)], 1.6) & body, (200, 118, 0))
    if ground is not None:
        return c.flat()
    return c.keyed()


def munchor_frames():
    """Frames 1..5 per direction: open, half open, closed, then the body
    folding away (the mouth opening wider and the body shrinking)."""
    out = {}
    specs = [(80, 25.0, False), (38, 25.0, False), (0, 25.0, True), (200, 24.0, False), (310, 21.0, False)]
    for name in DIRECTIONS:
        for i, (deg, r, lip) in enumerate(specs, start=1):
            out["Player_%s%d.gif" % (name, i)] = munchor(deg, name, r, lip)
    return out


def munchor_burst():
    """The end of the death sequence: a small burst of sparks."""
    c = Canvas(SIZE, SIZE, 4)
    cx = cy = 32.0
    for k in range(12):
        a = math.radians(k * 30 + 15)
        long_ray = k % 2 == 0
        r0, r1 = (9.0, 25.0) if long_ray else (12.0, 19.0)
        w = 3.4 if long_ray else 2.6
        x0, y0 = cx + math.cos(a) * r0, cy + math.sin(a) * r0
        x1, y1 = cx + math.cos(a) * r1, cy + math.sin(a) * r1
        ray = c.line([(x0, y0), (x1, y1)], w)
        d = np.sqrt((c.x - cx) ** 2 + (c.y - cy) ** 2)
        c.paint(ray, ramp([(0.0, (255, 246, 170)), (0.6, (255, 206, 0)), (1.0, (236, 128, 0))],
                          (d - r0) / (r1 - r0)))
    c.paint(c.circle(cx, cy, 4.5), (255, 232, 80))
    c.paint(c.circle(cx, cy, 2.2), (255, 250, 214))
    return c.keyed()


# ---- ghosts ------------------------------------------------------------------

GHOST_X0, GHOST_X1 = 7.0, 57.0
GHOST_DOME_Y = 29.0
GHOST_HEM_Y = 48.0
GHOST_FOOT = 9.5


def ghost_mask(c, frame):
    """Dome, straight sides and a skirt of three feet; frame 2 shifts the
    skirt by half a foot so the hem waves."""
    cx = (GHOST_X0 + GHOST_X1) / 2
    r = (GHOST_X1 - GHOST_X0) / 2
    dome = c.circle(cx, GHOST_DOME_Y, r)
    period = (GHOST_X1 - GHOST_X0) / 3.0
    phase = 0.0 if frame == 1 else period / 2.0
    u = (c.x - GHOST_X0 + phase) / period
    wave = 0.5 - 0.5 * np.cos(2 * np.pi * u)
    bottom = GHOST_HEM_Y + GHOST_FOOT * wave ** 0.6
    side = (c.x >= GHOST_X0) & (c.x < GHOST_X1) & (c.y >= GHOST_DOME_Y) & (c.y <= bottom)
    return dome | side


def ghost_light(c):
    cx = (GHOST_X0 + GHOST_X1) / 2
    r = (GHOST_X1 - GHOST_X0) / 2
    nx = np.clip((c.x - cx) / r, -1, 1)
    ny = np.clip((c.y - GHOST_DOME_Y) / r, -1, 0)
    nz = np.sqrt(np.clip(1 - nx * nx - ny * ny, 0, 1))
    t = (-0.5 * nx - 0.45 * ny + 0.75 * nz) / 1.0
    t = t - 0.18 * np.clip((c.y - GHOST_DOME_Y) / 28.0, 0, 1)
    return np.clip(t, 0, 1)


def ghost_body(colours, frame, scared=False):
    base, light, dark, outline = colours
    c = Canvas(SIZE, SIZE, 4)
    body = ghost_mask(c, frame)
    t = ghost_light(c)
    c.paint(body, ramp([(0.0, dark), (0.55, base), (0.9, base), (1.0, light)], t))
    # a soft gloss on the dome, away from where the eyes go
    gloss = c.ellipse(18.5, 13.5, 5.0, 3.2)
    c.paint(gloss & body, lerp(base, light, 0.85))
    c.paint(body & ~erode(body, 7), outline)
    if scared:
        # worried wavy mouth and raised brows
        pts = [(16 + i * 4.0, 43.0 + (2.6 if i % 2 else -2.6)) for i in range(9)]
        c.paint(c.line(pts, 2.4), SCARED_MOUTH)
        c.paint(c.line([(15.0, 14.5), (24.0, 11.0)], 2.2), SCARED_MOUTH)
        c.paint(c.line([(49.0, 14.5), (40.0, 11.0)], 2.2), SCARED_MOUTH)
    return c.keyed()


def ghost_eyes(direction):
    c = Canvas(SIZE, SIZE, 4)
    dx, dy = DIRECTIONS[direction]
    for ex in (22.5, 41.5):
        cx, cy = ex + 1.6 * dx, 27.0 + 1.6 * dy
        rim = c.ellipse(cx, cy, 7.6, 9.2)
        c.paint(rim, EYE_RIM)
        white = c.ellipse(cx, cy, 6.2, 7.8)
        shade = np.clip((c.y - cy) / 7.8 * 0.5 + (c.x - cx) / 6.2 * 0.25, 0, 1)
        c.paint(white, lerp(EYE_WHITE, EYE_SHADE, shade))
        px, py = cx + 3.2 * dx, cy + 3.8 * dy
        c.paint(c.circle(px, py, 3.7) & white, PUPIL)
        c.paint(c.circle(px + 0.8, py + 0.8, 2.0) & white, PUPIL_DARK)
        c.paint(c.circle(px - 1.3, py - 1.4, 0.9) & white, (200, 210, 245))
    return c.keyed()


# ---- pellets -----------------------------------------------------------------

def pellet(radius):
    c = Canvas(SIZE, SIZE, 4)
    body = c.circle(32, 32, radius)
    c.paint(body, ramp([(0.0, PELLET_DARK), (0.6, PELLET), (1.0, PELLET_LIGHT)],
                       sphere_light(c, 32, 32, radius)))
    return c.keyed()


# ---- maze tiles --------------------------------------------------------------

def wall_tile():
    """Brickwork that joins seamlessly on every side: 4 courses of 16 px,
    bricks 32 px long, every other course offset by half a brick."""
    y = np.arange(SIZE)[:, None] * np.ones((1, SIZE), int)
    x = np.ones((SIZE, 1), int) * np.arange(SIZE)[None, :]
    course = y // 16
    bx = (x + np.where(course % 2 == 1, 16, 0)) % 32
    by = y % 16
    rgb = np.zeros((SIZE, SIZE, 3), np.float32)
    rgb[:] = WALL_MAIN
    top = by == 1
    left = bx == 1
    bottom = by == 14
    right = bx == 30
    rgb[top | left] = WALL_LIGHT
    rgb[bottom | right] = WALL_DARK
    mortar = (by == 15) | (bx == 31)
    rgb[mortar] = WALL_MORTAR
    # grain: a few faint speckles in each brick, laid out by a fixed rule
    speck = ((x * 7 + y * 13) % 23 == 0) & ~mortar & (by > 2) & (by < 13)
    rgb[speck] = lerp(WALL_MAIN, WALL_DARK, 0.6)
    return rgb.astype(np.uint8)


def floor_tile():
    return np.zeros((SIZE, SIZE, 3), np.uint8)


def mini_cell(kind):
    rgb = np.zeros((4, 4, 3), np.uint8)
    if kind == "border":
        rgb[:] = MAP_WALL
    elif kind == "pellet":
        rgb[1:3, 1:3] = PELLET
    return rgb


def make_all():
    """{file name: ('keyed', rgb, opaque) or ('opaque', rgb)} for the sprites."""
    out = {}
    out["PlayerTileTest.gif"] = ("keyed",) + munchor(0, "RIGHT") + (WHITE_KEY, "munchor")
    for name, pic in munchor_frames().items():
        out[name] = ("keyed",) + pic + (WHITE_KEY, "munchor")
    out["Player_Die.gif"] = ("keyed",) + munchor_burst() + (WHITE_KEY, "munchor")
    for name, base, light, dark, outline in GHOSTS:
        for frame in (1, 2):
            out["%s_Ghost%d.gif" % (name, frame)] = ("keyed",) + ghost_body((base, light, dark, outline), frame) + (WHITE_KEY, name)
    for frame in (1, 2):
        out["Scared_Ghost%d.gif" % frame] = ("keyed",) + ghost_body(SCARED, frame, scared=True) + (WHITE_KEY, "Scared")
    for d in DIRECTIONS:
        out["Ghost_Eyes_%s.gif" % d] = ("keyed",) + ghost_eyes(d) + (WHITE_KEY, "eyes")
    out["Pellet.gif"] = ("keyed",) + pellet(5.0) + (WHITE_KEY,)
    out["Power_Pellet.gif"] = ("keyed",) + pellet(14.0) + (WHITE_KEY,)
    out["BoundaryTileTest.gif"] = ("opaque", wall_tile())
    out["ClearTileTest.gif"] = ("opaque", floor_tile())
    out["Map_Border.gif"] = ("opaque", mini_cell("border"))
    out["Map_Clear.gif"] = ("opaque", mini_cell("clear"))
    out["Map_Pellet.gif"] = ("opaque", mini_cell("pellet"))
    return out
