#!/usr/bin/env python3
"""Writes the placeholder start-up pictures of the data set: plain PNGs in distinct colours with
a lighter band, so that each logo and the loading picture can be told apart on screen. Also the
cockpit cursor, a white ring with a dot on a transparent ground that the game tints."""
import os
import struct
import sys
import zlib

PICTURES = {
    "Logos/Title": (30, 60, 120),
    "Logos/Brenwick": (120, 40, 40),
    "Logos/Qorvell": (40, 110, 60),
    "Logos/EngineMaker": (110, 90, 30),
    "Logos/PhysX": (70, 40, 110),
    "Textures/Loading/LoadingScreen": (40, 40, 40),
}


CURSOR = "GUI/Textures/mouseHigh"
CURSOR_SIZE = 32


def encode_png(width, height, colour_type, rows):
    """rows: the filtered scanlines (a 0 filter byte, then the pixels) as one byte string."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def png(width, height, colour):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        band = height // 3 <= y < 2 * height // 3
        c = tuple(min(255, v + 80) for v in colour) if band else colour
        rows.extend(bytes(c) * width)
    return encode_png(width, height, 2, bytes(rows))


def cursor_png(size):
    rows = bytearray()
    centre = (size - 1) / 2
    for y in range(size):
        rows.append(0)
        for x in range(size):
            r = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            opaque = abs(r - size * 0.35) < 1.5 or r < 2
            rows.extend(bytes((255, 255, 255, 255 if opaque else 0)))
    return encode_png(size, size, 6, bytes(rows))


def main(data_dir):
    for name, colour in PICTURES.items():
        for suffix, size in (("", (64, 48)), ("_Wide", (80, 45))):
            path = os.path.join(data_dir, name + suffix + ".png")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(png(*size, colour))
    path = os.path.join(data_dir, CURSOR + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(cursor_png(CURSOR_SIZE))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data"))
