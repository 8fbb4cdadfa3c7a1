#!/usr/bin/env python3
"""Writes the placeholder start-up pictures of the data set: each logo and the loading picture on
a ground of its own colour, naming the game and what the picture stands for in light capitals, so
that a player can tell them apart and read them. Also the cockpit cursor, a white ring with a dot
on a transparent ground that the game tints. The output is the same on every run. With --check
nothing is written and the exit code says whether the files on disk differ."""
import struct
import sys
import zlib

from generated_files import run

GAME_NAME = "SOLVARA"

# The start-up order: the title, then the publisher's, the studio's, the engine's and the physics
# library's logos; then the picture behind the loading bar.
PICTURES = (
    ("Logos/Title", (30, 60, 120), "TITLE"),
    ("Logos/Brenwick", (120, 40, 40), "PUBLISHER LOGO"),
    ("Logos/Qorvell", (40, 110, 60), "STUDIO LOGO"),
    ("Logos/EngineMaker", (110, 90, 30), "ENGINE LOGO"),
    ("Logos/PhysX", (70, 40, 110), "PHYSICS LOGO"),
    ("Textures/Loading/LoadingScreen", (40, 40, 40), "LOADING"),
)
# The normal (4:3) and the wide (16:9) shape; the screen scales them to its size.
SHAPES = (("", (320, 240)), ("_Wide", (384, 216)))
INK = (235, 235, 225)
# Screen pixels per font pixel: the game's name and the role under it.
NAME_SCALE = 6
ROLE_SCALE = 3

CURSOR = "GUI/Textures/mouseHigh"
CURSOR_SIZE = 32

# Capitals of five by seven pixels, a row a string, "#" for ink.
GLYPH_WIDTH, GLYPH_HEIGHT = 5, 7
FONT = {
    " ": ("     ",) * 7,
    "A": (" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"),
    "B": ("#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "),
    "C": (" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "),
    "D": ("#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "),
    "E": ("#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"),
    "F": ("#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "),
    "G": (" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"),
    "H": ("#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"),
    "I": (" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "),
    "J": ("  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "),
    "K": ("#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"),
    "L": ("#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"),
    "M": ("#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"),
    "N": ("#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"),
    "O": (" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "),
    "P": ("#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "),
    "Q": (" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"),
    "R": ("#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"),
    "S": (" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "),
    "T": ("#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "),
    "U": ("#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "),
    "V": ("#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "),
    "W": ("#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "),
    "X": ("#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"),
    "Y": ("#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "),
    "Z": ("#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"),
}


def encode_png(width, height, colour_type, rows):
    """rows: the filtered scanlines (a 0 filter byte, then the pixels) as one byte string."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def png(width, height, colour):
    """A plain picture with a lighter band across its middle third."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        band = height // 3 <= y < 2 * height // 3
        c = tuple(min(255, v + 80) for v in colour) if band else colour
        rows.extend(bytes(c) * width)
    return encode_png(width, height, 2, bytes(rows))


def text_width(text, scale):
    """Glyphs one blank font pixel apart."""
    return (len(text) * (GLYPH_WIDTH + 1) - 1) * scale


def draw_text(pixels, width, text, left, top, scale):
    """pixels: one bytearray row per line of the picture, RGB."""
    for i, char in enumerate(text):
        glyph = FONT[char]
        x0 = left + i * (GLYPH_WIDTH + 1) * scale
        for gy, line in enumerate(glyph):
            for gx, mark in enumerate(line):
                if mark != "#":
                    continue
                for y in range(top + gy * scale, top + (gy + 1) * scale):
                    for x in range(x0 + gx * scale, x0 + (gx + 1) * scale):
                        if 0 <= x < width:
                            pixels[y][3 * x:3 * x + 3] = bytes(INK)


def titled_png(width, height, colour, role):
    """The game's name over the role, both centred on a plain ground."""
    pixels = [bytearray(bytes(colour) * width) for _ in range(height)]
    gap = GLYPH_HEIGHT * ROLE_SCALE
    block = GLYPH_HEIGHT * NAME_SCALE + gap + GLYPH_HEIGHT * ROLE_SCALE
    top = (height - block) // 2
    for text, scale, y in ((GAME_NAME, NAME_SCALE, top),
                           (role, ROLE_SCALE, top + GLYPH_HEIGHT * NAME_SCALE + gap)):
        draw_text(pixels, width, text, (width - text_width(text, scale)) // 2, y, scale)
    return encode_png(width, height, 2, b"".join(b"\x00" + bytes(row) for row in pixels))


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


def files():
    out = {}
    for name, colour, role in PICTURES:
        for suffix, size in SHAPES:
            out[f"{name}{suffix}.png"] = titled_png(*size, colour, role)
    out[CURSOR + ".png"] = cursor_png(CURSOR_SIZE)
    return out


if __name__ == "__main__":
    sys.exit(run(files(), "tools/make_placeholder_pictures.py", sys.argv[1:]))
