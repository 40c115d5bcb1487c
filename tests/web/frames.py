"""Comparing a browser frame with the desktop build's frame of the same
moment.

Where the text lies is found from the desktop build itself: the same
moment drawn once with the game's fonts and once with other fonts differs
exactly where text is drawn.  Those pixels, grown into one box per line
of text, are the text boxes; everywhere else the two builds must agree to
the pixel, and inside the boxes the browser's text must be the game's
fonts, within a small difference, on the desktop's lines, with the
desktop's letters.

The browser lays letters out with its own advance widths, so a line's
letters may stand a pixel left or right of the desktop's, further along a
long line; their height on the line is the same.  So a line is on the
desktop's line when no vertical offset of the desktop's box matches the
browser's better than none does, and its letters are the desktop's when
each short stretch of the line matches, at its best horizontal offset,
but for the edges of anti-aliasing.
"""
import numpy

CELL = 4          # pixels a side of the cells that text is grouped in
GAP_CELLS = 2     # letters this many cells apart belong to one box
PAD = 3           # pixels added round each box: edges of anti-aliased letters
BRIGHT_DIFFERENCE = 64   # a channel this far off counts a pixel as different
REACH = 2         # pixels a line may be moved, each way, when it is placed
STRETCH = 24      # the width of the stretches a line's letters are matched in
LETTER_REACH = 3  # pixels a stretch may be moved left or right to match


def as_array(image):
    return numpy.asarray(image.convert("RGB"), dtype=numpy.int16)


def text_boxes(with_game_fonts, with_other_fonts):
    """The boxes (left, top, right, bottom; right and bottom exclusive)
    round the pixels where the two desktop frames differ."""
    a, b = as_array(with_game_fonts), as_array(with_other_fonts)
    differs = numpy.abs(a - b).max(axis=2) > 0
    height, width = differs.shape
    rows, columns = (height + CELL - 1) // CELL, (width + CELL - 1) // CELL
    padded = numpy.zeros((rows * CELL, columns * CELL), dtype=bool)
    padded[:height, :width] = differs
    cells = padded.reshape(rows, CELL, columns, CELL).any(axis=(1, 3))
    grown = cells.copy()
    for dy in range(-GAP_CELLS, GAP_CELLS + 1):
        for dx in range(-GAP_CELLS, GAP_CELLS + 1):
            grown |= numpy.roll(numpy.roll(cells, dy, axis=0), dx, axis=1) & _inside(rows, columns, dy, dx)
    seen = numpy.zeros_like(grown)
    boxes = []
    for row in range(rows):
        for column in range(columns):
            if not grown[row, column] or seen[row, column]:
                continue
            stack = [(row, column)]
            seen[row, column] = True
            top, bottom, left, right = row, row, column, column
            while stack:
                r, c = stack.pop()
                top, bottom, left, right = min(top, r), max(bottom, r), min(left, c), max(right, c)
                for nr, nc in ((r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)):
                    if 0 <= nr < rows and 0 <= nc < columns and grown[nr, nc] and not seen[nr, nc]:
                        seen[nr, nc] = True
                        stack.append((nr, nc))
            # Back to the pixels that truly differ inside the component.
            part = differs[top * CELL:(bottom + 1) * CELL, left * CELL:(right + 1) * CELL]
            ys, xs = numpy.nonzero(part)
            if len(ys) == 0:
                continue
            boxes.append((max(0, left * CELL + xs.min() - PAD), max(0, top * CELL + ys.min() - PAD),
                          min(width, left * CELL + xs.max() + 1 + PAD),
                          min(height, top * CELL + ys.max() + 1 + PAD)))
    return boxes


def _inside(rows, columns, dy, dx):
    """Cells that a shift by (dy, dx) filled from inside (numpy.roll wraps)."""
    mask = numpy.ones((rows, columns), dtype=bool)
    if dy > 0:
        mask[:dy, :] = False
    elif dy < 0:
        mask[dy:, :] = False
    if dx > 0:
        mask[:, :dx] = False
    elif dx < 0:
        mask[:, dx:] = False
    return mask


def box_mask(boxes, shape):
    mask = numpy.zeros(shape, dtype=bool)
    for left, top, right, bottom in boxes:
        mask[top:bottom, left:right] = True
    return mask


def _moved_difference(a, b, box, dx, dy):
    """The mean difference inside the box between a and b moved by (dx,
    dy), or None where b moved leaves the frame."""
    left, top, right, bottom = box
    height, width = a.shape[:2]
    if top - dy < 0 or left - dx < 0 or bottom - dy > height or right - dx > width:
        return None
    return float(numpy.abs(a[top:bottom, left:right]
                           - b[top - dy:bottom - dy, left - dx:right - dx]).mean())


def line_offset(a, b, box):
    """0 when the text in the box stands on the same line in a as in b, else
    the vertical offset (pixels, down) that makes a match b best."""
    best = {}
    for dy in range(-REACH, REACH + 1):
        found = [_moved_difference(a, b, box, dx, dy) for dx in range(-REACH, REACH + 1)]
        found = [f for f in found if f is not None]
        if found:
            best[dy] = min(found)
    level = best.get(0)
    moved = min((dy for dy in best if dy != 0), key=best.get, default=None)
    if level is None or moved is None or best[moved] >= level:
        return 0
    return moved


def letters_off(a, b, box):
    """The largest share of pixels off by more than BRIGHT_DIFFERENCE in a
    stretch of the box, each stretch at its best horizontal offset."""
    left, top, right, bottom = box
    width = a.shape[1]
    worst = 0.0
    for start in range(left, right, STRETCH):
        end = min(right, start + STRETCH)
        shares = []
        for dx in range(-LETTER_REACH, LETTER_REACH + 1):
            if start - dx < 0 or end - dx > width:
                continue
            off = numpy.abs(a[top:bottom, start:end] - b[top:bottom, start - dx:end - dx]).max(axis=2)
            shares.append(float((off > BRIGHT_DIFFERENCE).sum()) / off.size)
        worst = max(worst, min(shares))
    return worst


def compare(browser, desktop, desktop_other_fonts):
    """Figures for one moment:
    outside: pixels outside the text boxes that differ at all;
    text_share: of the pixels inside the boxes, the share that differs by
      more than BRIGHT_DIFFERENCE in some channel;
    text_mean: the mean difference inside the boxes (0..255, over channels);
    other_fonts_mean: the same against the frame drawn with other fonts, for
      scale: the browser's text must be much nearer the game's fonts;
    moved_lines: (box, offset) of each box whose text stands higher or lower
      than the desktop's (offset in pixels, down);
    letters_off: (box, share) for each box, the share of letters_off()."""
    a, b, c = as_array(browser), as_array(desktop), as_array(desktop_other_fonts)
    if a.shape != b.shape:
        raise AssertionError("frames of %s and %s pixels" % (a.shape[:2], b.shape[:2]))
    boxes = text_boxes(desktop, desktop_other_fonts)
    inside = box_mask(boxes, a.shape[:2])
    difference = numpy.abs(a - b)
    outside = int((difference.max(axis=2)[~inside] > 0).sum())
    count = max(1, int(inside.sum()))
    text_share = float((difference.max(axis=2)[inside] > BRIGHT_DIFFERENCE).sum()) / count
    text_mean = float(difference[inside].mean()) if inside.any() else 0.0
    other_mean = float(numpy.abs(a - c)[inside].mean()) if inside.any() else 0.0
    moved = [(box, line_offset(a, b, box)) for box in boxes]
    return {"outside": outside, "text_share": text_share, "text_mean": text_mean,
            "other_fonts_mean": other_mean, "boxes": boxes,
            "moved_lines": [(box, offset) for box, offset in moved if offset],
            "letters_off": [(box, letters_off(a, b, box)) for box in boxes]}


def difference_picture(browser, desktop, boxes):
    """A picture for a person: the differing pixels in red over a dimmed
    desktop frame, the text boxes outlined in yellow."""
    from PIL import Image, ImageDraw
    a, b = as_array(browser), as_array(desktop)
    differs = numpy.abs(a - b).max(axis=2) > 0
    picture = (b // 3).astype(numpy.uint8)
    picture[differs] = (255, 0, 0)
    image = Image.fromarray(picture, "RGB")
    draw = ImageDraw.Draw(image)
    for left, top, right, bottom in boxes:
        draw.rectangle((left, top, right - 1, bottom - 1), outline=(255, 255, 0))
    return image
