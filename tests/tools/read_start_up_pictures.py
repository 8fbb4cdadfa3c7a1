#!/usr/bin/env python3
"""Reads the text of the shipped start-up pictures back, as a player would read it off the screen:
each logo and the loading picture, in both shapes, names the game over what it stands for. The
light pixels are cut into lines and glyphs and each glyph is looked up in the generator's font;
exit code 1, naming the picture, when one reads otherwise."""
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))
from make_placeholder_pictures import FONT, GLYPH_HEIGHT, GLYPH_WIDTH  # noqa: E402

EXPECTED = {
    "Logos/Title": ["SOLVARA", "TITLE"],
    "Logos/Brenwick": ["SOLVARA", "PUBLISHER LOGO"],
    "Logos/Qorvell": ["SOLVARA", "STUDIO LOGO"],
    "Logos/EngineMaker": ["SOLVARA", "ENGINE LOGO"],
    "Logos/PhysX": ["SOLVARA", "PHYSICS LOGO"],
    "Textures/Loading/LoadingScreen": ["SOLVARA", "LOADING"],
}


def light_pixels(path):
    """Rows of booleans: true where a pixel is light. 8-bit RGB or RGBA, unfiltered rows only,
    as the data set's generators write them."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat, width, height, channels = 8, b"", 0, 0, 3
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, _, colour_type = struct.unpack(">IIBB", body[:10])
            channels = 4 if colour_type == 6 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + width * channels
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        if line[0] != 0:
            raise ValueError(f"{path}: a filtered row")
        rows.append([min(line[1 + x * channels:4 + x * channels]) > 200 for x in range(width)])
    return rows


def runs(flags):
    """(start, end) of each stretch of true values."""
    out, start = [], None
    for i, flag in enumerate(flags + [False]):
        if flag and start is None:
            start = i
        elif not flag and start is not None:
            out.append((start, i))
            start = None
    return out


def from_first_ink(glyph):
    """A glyph as the reader meets it: from its first inked column, blank after its last."""
    blank = min(len(line) - len(line.lstrip(" ")) for line in glyph if line.strip())
    return tuple(line[blank:] + " " * blank for line in glyph)


def read_line(rows, top, bottom):
    scale = (bottom - top) // GLYPH_HEIGHT
    if scale < 1 or (bottom - top) % GLYPH_HEIGHT:
        return "?"
    columns = [any(rows[y][x] for y in range(top, bottom)) for x in range(len(rows[0]))]
    glyphs = {from_first_ink(g): c for c, g in FONT.items() if c != " "}
    text, previous_end = "", None
    for start, end in runs(columns):
        # A blank wider than a glyph between two glyphs is a space.
        if previous_end is not None and start - previous_end > GLYPH_WIDTH * scale:
            text += " "
        previous_end = end
        cell = tuple("".join("#" if x < end and rows[top + gy * scale][x] else " "
                             for x in range(start, start + GLYPH_WIDTH * scale, scale))
                     for gy in range(GLYPH_HEIGHT))
        text += glyphs.get(cell, "?")
    return text


def read(path):
    rows = light_pixels(path)
    return [read_line(rows, top, bottom) for top, bottom in runs([any(row) for row in rows])]


def main():
    failures = 0
    for name, lines in EXPECTED.items():
        for suffix in ("", "_Wide"):
            path = os.path.join(ROOT, "data", name + suffix + ".png")
            found = read(path)
            if found != lines:
                print(f"{name}{suffix}.png reads {found}, not {lines}", file=sys.stderr)
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
