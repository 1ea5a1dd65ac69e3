#!/usr/bin/env python3
"""Draws the texture tiles offered by "Load Texture" as 24-bit BMP files in data/bmbrush.

Usage: make_textures.py [--output DIR]

Every texture is computed from a fixed seed, so running the script again gives the same bytes. Each tile
repeats without a seam (the noise is periodic over the tile), since shapes and text lay it side by side.
Tiles are at most 128 x 128 pixels.
"""

import argparse
import math
import os
import random
import struct

DEFAULT_OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "bmbrush")


def write_bmp(path, width, height, pixels):
    """Writes rows of (r, g, b) tuples, top row first, as a bottom-up 24-bit BMP."""
    stride = (width * 3 + 3) & ~3
    image = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for r, g, b in pixels[y]:
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        image += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + image)


class PeriodicNoise:
    """Smooth value noise that repeats every `period` lattice cells in x and y."""

    def __init__(self, period, seed):
        rnd = random.Random(seed)
        self.period = period
        self.grid = [[rnd.random() for _ in range(period)] for _ in range(period)]

    def at(self, x, y):
        p = self.period
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        g = self.grid
        a = g[y0 % p][x0 % p]
        b = g[y0 % p][(x0 + 1) % p]
        c = g[(y0 + 1) % p][x0 % p]
        d = g[(y0 + 1) % p][(x0 + 1) % p]
        top = a + (b - a) * sx
        bottom = c + (d - c) * sx
        return top + (bottom - top) * sy


def fractal(size, seed, octaves=4, base=4):
    """A function (x, y) -> 0..1 of summed periodic octaves over a tile of size pixels."""
    layers = [PeriodicNoise(base << i, seed + i) for i in range(octaves)]

    def value(x, y):
        total, weight, amplitude = 0.0, 0.0, 1.0
        for i, layer in enumerate(layers):
            cells = base << i
            total += amplitude * layer.at(x * cells / size, y * cells / size)
            weight += amplitude
            amplitude *= 0.5
        return total / weight

    return value


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(clamp(a[i] + (b[i] - a[i]) * t) for i in range(3))


def texture(size, colour_at):
    return [[colour_at(x, y) for x in range(size)] for y in range(size)]


def paper(size=96):
    noise = fractal(size, 11, octaves=5, base=6)
    fibres = fractal(size, 17, octaves=3, base=12)

    def at(x, y):
        t = noise(x, y) * 0.6 + fibres(x, y) * 0.4
        return mix((236, 229, 212), (252, 249, 240), t)

    return texture(size, at)


def wood(size=128):
    warp = fractal(size, 23, octaves=3, base=2)
    rnd = random.Random(29)
    # fine pores along the grain: one random shade per row, smoothed a little
    pores = [rnd.random() for _ in range(size)]

    def at(x, y):
        # rings across the tile: a whole number of periods vertically so the tile repeats
        rings = math.sin(2 * math.pi * (y / size * 9 + warp(x, y) * 1.2))
        ring = ((rings + 1) / 2) ** 1.6
        pore = (pores[y] + pores[(y + 1) % size]) / 2
        t = ring * 0.75 + pore * 0.25
        return mix((112, 66, 32), (204, 150, 92), t)

    return texture(size, at)


def marble(size=128):
    turbulence = fractal(size, 31, octaves=5, base=3)

    def at(x, y):
        v = math.sin(2 * math.pi * ((x + y) / size * 2 + turbulence(x, y) * 3))
        t = abs(v) ** 0.35
        base = mix((118, 124, 132), (244, 244, 242), t)
        return base

    return texture(size, at)


def canvas(size=64):
    noise = fractal(size, 41, octaves=3, base=8)

    def at(x, y):
        # an over-under weave of 4-pixel threads
        cell_x, cell_y = x // 4, y // 4
        warp_on_top = (cell_x + cell_y) % 2 == 0
        along = (y % 4) if warp_on_top else (x % 4)
        shade = 1 - abs(along - 1.5) / 2.5
        t = shade * 0.6 + noise(x, y) * 0.4
        return mix((178, 160, 124), (226, 212, 180), t)

    return texture(size, at)


def brushed_metal(size=128):
    rnd = random.Random(53)
    # streaks run horizontally: one random brightness per row, smoothed along the row by periodic noise
    rows = [rnd.random() for _ in range(size)]
    along = fractal(size, 59, octaves=3, base=4)

    def at(x, y):
        streak = (rows[y] + rows[(y + 1) % size] + rows[(y - 1) % size]) / 3
        t = streak * 0.55 + along(x, y) * 0.25 + 0.2
        return mix((128, 132, 138), (214, 218, 224), t)

    return texture(size, at)


def dots(size=32):
    def at(x, y):
        # one dot in the middle of the tile and quarter dots in its corners: a staggered pattern when tiled
        cx, cy = size / 2 - 0.5, size / 2 - 0.5
        d_middle = math.hypot(x - cx, y - cy)
        d_corner = min(math.hypot(x - cx + dx, y - cy + dy) for dx in (-size / 2, size / 2)
                       for dy in (-size / 2, size / 2))
        r = size * 0.17
        d = min(d_middle, d_corner)
        t = max(0.0, min(1.0, r + 0.5 - d))
        return mix((255, 255, 255), (200, 40, 48), t)

    return texture(size, at)


TEXTURES = {
    "PAPER.BMP": paper,
    "WOOD.BMP": wood,
    "MARBLE.BMP": marble,
    "CANVAS.BMP": canvas,
    "METAL.BMP": brushed_metal,
    "DOTS.BMP": dots,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    args = parser.parse_args()
    os.makedirs(args.output, exist_ok=True)
    for name, make in TEXTURES.items():
        pixels = make()
        size = len(pixels)
        assert size <= 128 and len(pixels[0]) <= 128
        write_bmp(os.path.join(args.output, name), len(pixels[0]), size, pixels)
        print("%s: %d x %d" % (name, len(pixels[0]), size))


if __name__ == "__main__":
    main()
