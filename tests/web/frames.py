"""Comparing a browser frame with the desktop build's frame of the same
moment.

Where the text lies is found from the desktop build itself: the same
moment drawn once with the game's fonts and once with other fonts differs
exactly where text is drawn.  Those pixels, grown into one box per line
of text, are the text boxes; everywhere else the two builds must agree to
the pixel, and inside the boxes the browser's text must be the game's
fonts, within a small difference.
"""
import numpy

CELL = 4          # pixels a side of the cells that text is grouped in
GAP_CELLS = 2     # letters this many cells apart belong to one box
PAD = 3           # pixels added round each box: edges of anti-aliased letters
BRIGHT_DIFFERENCE = 64   # a channel this far off counts a pixel as different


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


def compare(browser, desktop, desktop_other_fonts):
    """Figures for one moment:
    outside: pixels outside the text boxes that differ at all;
    text_share: of the pixels inside the boxes, the share that differs by
      more than BRIGHT_DIFFERENCE in some channel;
    text_mean: the mean difference inside the boxes (0..255, over channels);
    other_fonts_mean: the same against the frame drawn with other fonts, for
      scale: the browser's text must be much nearer the game's fonts."""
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
    return {"outside": outside, "text_share": text_share, "text_mean": text_mean,
            "other_fonts_mean": other_mean, "boxes": boxes}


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
