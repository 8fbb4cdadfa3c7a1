#!/usr/bin/env python3
"""Writes the placeholder start-up pictures of the data set: plain PNGs in distinct colours with
a lighter band, so that each logo and the loading picture can be told apart on screen."""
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


def png(width, height, colour):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        band = height // 3 <= y < 2 * height // 3
        c = tuple(min(255, v + 80) for v in colour) if band else colour
        rows.extend(bytes(c) * width)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def main(data_dir):
    for name, colour in PICTURES.items():
        for suffix, size in (("", (64, 48)), ("_Wide", (80, 45))):
            path = os.path.join(data_dir, name + suffix + ".png")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(png(*size, colour))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data"))
