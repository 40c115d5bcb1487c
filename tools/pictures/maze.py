"""The maze and its return map.

The maze is laid out on a lattice: crossing points every third tile
(columns and rows 1, 4, 7, ... 25), joined by straight corridors two tiles
long.  Corridors are therefore one tile wide and never form an open 2 x 2
block, and the walls between them are solid blocks.  The lattice plan below
has 17 x 17 characters: '+' at even positions is a crossing point, '-'
joins two points across, '|' joins two points down; a blank is wall.
The plan is left-right symmetric, so the maze is symmetric about column 13.

Tile codes of Level1.bmp: 0 wall, 11 pellet, 10 power pellet, 12 open floor.
Codes of Level1_Return.bmp: 9 up, 11 down, 6 left, 14 right, 0 no way.
"""

from collections import deque

PLAN = [
    "+-+-+-+   +-+-+-+",
    "|   | |   | |   |",
    "+-+-+-+-+-+-+-+-+",
    "|   |   |   |   |",
    "+-+ +-+-+-+-+ +-+",
    "  |   |   |   |  ",
    "+-+-+ +-+-+ +-+-+",
    "|   | |   | |   |",
    "+   + +-+-+ +   +",
    "|   | |   | |   |",
    "+-+-+ +-+-+ +-+-+",
    "|   |   |   |   |",
    "+-+-+-+-+-+-+-+-+",
    "  |   |   |   |  ",
    "+-+-+ +-+-+ +-+-+",
    "|   |   |   |   |",
    "+-+-+-+-+-+-+-+-+",
]

N = 27
HOME = (13, 13)
START = (13, 19)
POWER = [(1, 1), (25, 1), (1, 25), (25, 25)]
# The ghost pen: the home tile and the stretch of corridor either side of it.
NO_PELLET = [(11, 13), (12, 13), (13, 13), (14, 13), (15, 13), START]

WALL, POWER_PELLET, PELLET, FLOOR = 0, 10, 11, 12
RET_UP, RET_DOWN, RET_LEFT, RET_RIGHT, RET_NONE = 9, 11, 6, 14, 0

# (dx, dy, return code) in the order the search looks at neighbours
STEPS = [(0, -1, RET_UP), (0, 1, RET_DOWN), (-1, 0, RET_LEFT), (1, 0, RET_RIGHT)]

LEVEL_PALETTE = {WALL: (30, 42, 150), POWER_PELLET: (255, 120, 200), PELLET: (255, 204, 160),
                 FLOOR: (0, 0, 0)}
RETURN_PALETTE = {RET_NONE: (20, 24, 60), RET_UP: (90, 200, 255), RET_DOWN: (255, 120, 90),
                  RET_LEFT: (120, 240, 120), RET_RIGHT: (255, 226, 80), 10: (255, 255, 255)}


def open_tiles():
    """Set of open (x, y) tiles drawn from the plan."""
    tiles = set()
    for py, row in enumerate(PLAN):
        for px, ch in enumerate(row):
            if ch == " ":
                continue
            # plan (px, py) -> tile (1 + 1.5 px, 1 + 1.5 py); joins cover two tiles
            if px % 2 == 0 and py % 2 == 0:
                tiles.add((1 + 3 * (px // 2), 1 + 3 * (py // 2)))
            elif ch == "-":
                x = 1 + 3 * (px // 2)
                y = 1 + 3 * (py // 2)
                tiles.update({(x + 1, y), (x + 2, y)})
            elif ch == "|":
                x = 1 + 3 * (px // 2)
                y = 1 + 3 * (py // 2)
                tiles.update({(x, y + 1), (x, y + 2)})
    return tiles


def level_codes():
    """grid[y][x] of Level1 codes."""
    tiles = open_tiles()
    grid = [[WALL] * N for _ in range(N)]
    for x, y in sorted(tiles):
        grid[y][x] = PELLET
    for x, y in NO_PELLET:
        grid[y][x] = FLOOR
    for x, y in POWER:
        grid[y][x] = POWER_PELLET
    return grid


def return_codes(grid):
    """grid[y][x] of return codes: a breadth-first search from home over the
    open tiles; each tile points at the tile it was reached from, which is
    one step nearer home.  Home itself points out along its first exit."""
    ret = [[RET_NONE] * N for _ in range(N)]
    seen = {HOME}
    queue = deque([HOME])
    while queue:
        x, y = queue.popleft()
        for dx, dy, _ in STEPS:
            nx, ny = x + dx, y + dy
            if 0 <= nx < N and 0 <= ny < N and grid[ny][nx] != WALL and (nx, ny) not in seen:
                seen.add((nx, ny))
                # from (nx, ny) the way home is back towards (x, y)
                ret[ny][nx] = [code for ddx, ddy, code in STEPS if (ddx, ddy) == (-dx, -dy)][0]
                queue.append((nx, ny))
    hx, hy = HOME
    for dx, dy, code in (STEPS[2], STEPS[3], STEPS[0], STEPS[1]):
        if grid[hy + dy][hx + dx] != WALL:
            ret[hy][hx] = code
            break
    return ret


def palette(colours):
    return [colours.get(i, (64, 64, 64)) for i in range(256)]
