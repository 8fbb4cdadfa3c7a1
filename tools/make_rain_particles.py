#!/usr/bin/env python3
"""Writes the pictures the rain is drawn with: Weather/RainParticle.png, one streak (white,
opaque along its middle, fading to its sides and its tail), and Weather/RainSplat.png, a soft
ring for a drop landing. The colour comes from the particles; the pictures give the shape and
the alpha. The output is the same on every run. With --check nothing is written and the exit
code says whether the files on disk differ."""
import math
import os
import sys

from generated_files import write_or_check
from make_window_assets import png_rgba

STREAK_SIZE = (8, 64)  # width, length; v runs from the tail (0) to the head (1)
SPLAT_SIZE = 32


def streak(x, y):
    width, length = STREAK_SIZE
    across = abs((x + 0.5) / width * 2.0 - 1.0)
    along = (y + 0.5) / length
    alpha = max(0.0, 1.0 - across * across) * min(1.0, along * 1.5)
    return bytes((255, 255, 255, int(255 * alpha)))


def splat(x, y):
    r = SPLAT_SIZE / 2
    d = math.hypot(x + 0.5 - r, y + 0.5 - r) / r
    alpha = max(0.0, 1.0 - abs(d - 0.7) / 0.3)
    return bytes((255, 255, 255, int(255 * alpha)))


def files():
    return {
        "Weather/RainParticle.png": png_rgba(*STREAK_SIZE, streak),
        "Weather/RainSplat.png": png_rgba(SPLAT_SIZE, SPLAT_SIZE, splat),
    }


def main(args):
    check = "--check" in args
    rest = [a for a in args if a != "--check"]
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    return write_or_check(files(), root, "tools/make_rain_particles.py", check)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
