"""Supersampled drawing surface and the file writers used by the picture tool.

Every picture is drawn on a Canvas at `ss` samples per pixel and reduced to
its final size.  Keyed pictures (sprites, logos, buttons) keep hard edges:
a pixel is either fully part of the picture or it is the key colour, and the
colour of an edge pixel is the average of the picture's own samples only, so
no pixel is ever blended with the key colour (which would show as a fringe
once the game makes the key transparent).
"""

import math
import os
import struct

import numpy as np
from PIL import Image, ImageDraw, ImageFont

# Fonts come from Debian's fonts-dejavu-core package.
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT_SANS_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
FONT_SANS = os.path.join(FONT_DIR, "DejaVuSans.ttf")
FONT_SERIF_BOLD = os.path.join(FONT_DIR, "DejaVuSerif-Bold.ttf")

_font_cache = {}


def font(path, size):
    key = (path, int(size))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(path, int(size))
    return _font_cache[key]


def lerp(a, b, t):
    """Blend colour a towards colour b; t may be a scalar or an array."""
    a = np.asarray(a, np.float32)
    b = np.asarray(b, np.float32)
    t = np.asarray(t, np.float32)
    if t.ndim:
        t = t[..., None]
    return a + (b - a) * t


def ramp(stops, t):
    """Piecewise linear colour ramp through `stops` [(pos, colour), ...]."""
    t = np.asarray(t, np.float32)
    pos = np.array([p for p, _ in stops], np.float32)
    cols = np.array([c for _, c in stops], np.float32)
    out = np.empty(t.shape + (3,), np.float32)
    for k in range(3):
        out[..., k] = np.interp(t, pos, cols[:, k])
    return out


class Canvas:
    def __init__(self, w, h, ss=4, ground=None):
        self.w, self.h, self.ss = w, h, ss
        H, W = h * ss, w * ss
        self.rgb = np.zeros((H, W, 3), np.float32)
        self.cov = np.zeros((H, W), bool)
        if ground is not None:
            self.rgb[:] = ground
            self.cov[:] = True
        ys = (np.arange(H, dtype=np.float32) + 0.5) / ss
        xs = (np.arange(W, dtype=np.float32) + 0.5) / ss
        self.x = np.broadcast_to(xs[None, :], (H, W))
        self.y = np.broadcast_to(ys[:, None], (H, W))

    def window(self, x0, y0, x1, y1):
        """A view of part of the canvas (pixel box) that paints through to it.
        Only the analytic masks (circle, ellipse, rect, rrect) work in a view.
        Returns (view, index) where index slices full-size sample arrays."""
        s = self.ss
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        sl = (slice(y0 * s, y1 * s), slice(x0 * s, x1 * s))
        v = Canvas.__new__(Canvas)
        v.w, v.h, v.ss = x1 - x0, y1 - y0, s
        v.x, v.y, v.rgb, v.cov = self.x[sl], self.y[sl], self.rgb[sl], self.cov[sl]
        return v, sl

    # ---- masks -------------------------------------------------------
    def circle(self, cx, cy, r):
        return (self.x - cx) ** 2 + (self.y - cy) ** 2 <= r * r

    def ellipse(self, cx, cy, rx, ry):
        return ((self.x - cx) / rx) ** 2 + ((self.y - cy) / ry) ** 2 <= 1.0

    def rect(self, x0, y0, x1, y1):
        return (self.x >= x0) & (self.x < x1) & (self.y >= y0) & (self.y < y1)

    def rrect(self, x0, y0, x1, y1, r):
        cx = np.clip(self.x, x0 + r, x1 - r)
        cy = np.clip(self.y, y0 + r, y1 - r)
        inside = self.rect(x0, y0, x1, y1)
        return inside & ((self.x - cx) ** 2 + (self.y - cy) ** 2 <= r * r)

    def _pil_mask(self, draw_fn):
        im = Image.new("L", (self.w * self.ss, self.h * self.ss), 0)
        draw_fn(ImageDraw.Draw(im), self.ss)
        return np.asarray(im) >= 128

    def polygon(self, pts):
        s = self.ss
        return self._pil_mask(lambda d, s=s: d.polygon([(x * s, y * s) for x, y in pts], fill=255))

    def line(self, pts, width):
        s = self.ss

        def fn(d, s=s):
            sp = [(x * s, y * s) for x, y in pts]
            d.line(sp, fill=255, width=max(1, int(round(width * s))), joint="curve")
            r = width * s / 2.0
            for x, y in sp:
                d.ellipse((x - r, y - r, x + r, y + r), fill=255)

        return self._pil_mask(fn)

    def text_layers(self, s, path, size, x, y, strokes=(0,), anchor="mm",
                    spacing=0.0, scale_x=1.0, shear=0.0):
        """Masks of the same lettering drawn with each stroke width in
        `strokes` (pixels), all aligned.  The ink box of the first layer is
        placed at (x, y) by `anchor`: l/m/r then t/m/b.  `spacing` adds
        pixels between letters, `scale_x` squeezes the lettering, `shear`
        slants it (x shift per pixel of height)."""
        ss = self.ss
        f = font(path, size * ss)
        pad = int(max(strokes) * ss) + 8
        widths = [f.getlength(ch) for ch in s]
        total = sum(widths) + spacing * ss * (len(s) - 1)
        asc, desc = f.getmetrics()
        sw = int(total + 2 * pad + abs(shear) * (asc + desc + 2 * pad))
        sh = int(asc + desc + 2 * pad)
        layers = []
        for st in strokes:
            im = Image.new("L", (sw, sh), 0)
            d = ImageDraw.Draw(im)
            cx = pad + (abs(shear) * sh if shear > 0 else 0)
            stw = int(round(st * ss))
            for ch, wd in zip(s, widths):
                d.text((cx, pad), ch, font=f, fill=255, stroke_width=stw, stroke_fill=255)
                cx += wd + spacing * ss
            if shear:
                im = im.transform(im.size, Image.AFFINE, (1, shear, 0, 0, 1, 0), Image.BILINEAR)
            if scale_x != 1.0:
                im = im.resize((max(1, int(round(sw * scale_x))), sh), Image.BILINEAR)
            layers.append(im)
        box = layers[0].getbbox()
        bw, bh = box[2] - box[0], box[3] - box[1]
        px = x * ss - {"l": 0, "m": bw / 2, "r": bw}[anchor[0]] - box[0]
        py = y * ss - {"t": 0, "m": bh / 2, "b": bh}[anchor[1]] - box[1]
        out = []
        for im in layers:
            full = Image.new("L", (self.w * ss, self.h * ss), 0)
            full.paste(im, (int(round(px)), int(round(py))))
            out.append(np.asarray(full) >= 128)
        return out

    def text(self, s, path, size, x, y, anchor="mm", stroke=0, **kw):
        return self.text_layers(s, path, size, x, y, (stroke,), anchor, **kw)[0]

    def ink_box(self, mask):
        """(x0, y0, x1, y1) in pixels of the samples set in a mask."""
        ys, xs = np.nonzero(mask)
        s = float(self.ss)
        return xs.min() / s, ys.min() / s, (xs.max() + 1) / s, (ys.max() + 1) / s

    @staticmethod
    def text_box(s, path, size, spacing=0.0, scale_x=1.0):
        """Ink width and height in pixels of lettering drawn without stroke."""
        f = font(path, size)
        im = Image.new("L", (int(f.getlength(s) + spacing * len(s) + 40), int(size * 2)), 0)
        d = ImageDraw.Draw(im)
        cx = 10
        for ch in s:
            d.text((cx, 10), ch, font=f, fill=255)
            cx += f.getlength(ch) + spacing
        b = im.getbbox()
        return (b[2] - b[0]) * scale_x, b[3] - b[1]

    # ---- painting ----------------------------------------------------
    def paint(self, mask, colour):
        if isinstance(colour, np.ndarray) and colour.ndim == 3:
            self.rgb[mask] = colour[mask]
        else:
            self.rgb[mask] = np.asarray(colour, np.float32)
        self.cov |= mask

    def erase(self, mask):
        self.cov &= ~mask

    # ---- reduction ---------------------------------------------------
    def keyed(self):
        """Reduce to (rgb uint8 HxWx3, opaque bool HxW) with hard edges."""
        s = self.ss
        cov = self.cov.reshape(self.h, s, self.w, s).astype(np.float32)
        rgb = self.rgb.reshape(self.h, s, self.w, s, 3) * cov[..., None]
        n = cov.sum(axis=(1, 3))
        tot = rgb.sum(axis=(1, 3))
        opaque = n >= (s * s) / 2.0
        col = tot / np.maximum(n, 1)[..., None]
        return np.clip(np.round(col), 0, 255).astype(np.uint8), opaque

    def flat(self):
        """Reduce an opaque picture (box filter over the samples)."""
        s = self.ss
        rgb = self.rgb.reshape(self.h, s, self.w, s, 3).mean(axis=(1, 3))
        return np.clip(np.round(rgb), 0, 255).astype(np.uint8)


# ---- palettes and files ---------------------------------------------------

def _nudge(c, key):
    c = list(c)
    if tuple(c) == tuple(key):
        c[2] = c[2] - 1 if c[2] > 0 else 1
    return tuple(c)


def quantise(rgb, ncolours, dither=False):
    """Median-cut an RGB array to at most `ncolours`; returns (indices, palette list)."""
    im = Image.fromarray(rgb)
    q = im.quantize(colors=ncolours, method=Image.Quantize.MEDIANCUT,
                    dither=Image.Dither.FLOYDSTEINBERG if dither else Image.Dither.NONE)
    idx = np.asarray(q).copy()
    pal = q.getpalette()[: 3 * ncolours]
    used = int(idx.max()) + 1
    colours = [tuple(pal[3 * i: 3 * i + 3]) for i in range(used)]
    return idx, colours


def keyed_image(rgb, opaque, key):
    """Palette image: index 0 is the key colour, every other entry differs from it."""
    return keyed_images([(rgb, opaque)], key)[0]


def keyed_images(pictures, key):
    """Keyed palette images sharing one palette, so that the frames of an
    animation keep exactly the same colours where they are alike."""
    key = tuple(key)
    px = np.concatenate([rgb[opaque] for rgb, opaque in pictures])
    if len(px):
        q, colours = quantise(px.reshape(1, -1, 3), 255)
        q = q.reshape(-1)
    else:
        colours = []
    colours = [key] + [_nudge(c, key) for c in colours]
    out = []
    start = 0
    for rgb, opaque in pictures:
        n = int(opaque.sum())
        idx = np.zeros(opaque.shape, np.uint8)
        idx[opaque] = q[start:start + n] + 1
        start += n
        out.append(palette_image(idx, colours))
    return out


def opaque_image(rgb, dither=False, avoid=None):
    idx, colours = quantise(rgb, 256, dither)
    if avoid is not None:
        colours = [_nudge(c, avoid) for c in colours]
    return palette_image(idx, colours)


def palette_image(idx, colours):
    im = Image.fromarray(idx.astype(np.uint8), "P")
    flat = []
    for c in colours:
        flat.extend(int(v) for v in c)
    flat.extend([0] * (768 - len(flat)))
    im.putpalette(flat)
    return im


def save_gif(im, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im.save(path, format="GIF", optimize=False)


def write_bmp8(path, idx, colours):
    """8-bit palettised Windows BMP (BI_RGB, 256-entry palette, bottom-up)."""
    idx = np.asarray(idx, np.uint8)
    h, w = idx.shape
    row = (w + 3) & ~3
    pal = bytearray()
    for i in range(256):
        r, g, b = colours[i] if i < len(colours) else (0, 0, 0)
        pal += bytes((b, g, r, 0))
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        pixels += bytes(idx[y]) + bytes(row - w)
    _write_bmp(path, w, h, 8, bytes(pal), bytes(pixels), 256)


def write_bmp24(path, rgb):
    rgb = np.asarray(rgb, np.uint8)
    h, w, _ = rgb.shape
    row = (w * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        pixels += bytes(rgb[y][:, ::-1].reshape(-1)) + bytes(row - w * 3)
    _write_bmp(path, w, h, 24, b"", bytes(pixels), 0)


def _write_bmp(path, w, h, bpp, palette, pixels, ncolours):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    offset = 14 + 40 + len(palette)
    size = offset + len(pixels)
    header = b"BM" + struct.pack("<IHHI", size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(pixels),
                       2835, 2835, ncolours, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)
