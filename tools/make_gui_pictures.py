#!/usr/bin/env python3
"""Writes the menus' pictures: the start screen behind the main menu and the background behind
the other menus (Textures/Menu, each in a normal and a wide shape), the message box's window
(GUI/Textures/BaseWindow.png) and the menu cursor, an arrow with a dark rim
(GUI/Textures/MenuCursor.png). The output is the same on every run. With --check nothing is
written and the exit code says whether the files on disk differ."""
import sys

from generated_files import run
from make_window_assets import png_rgba

NORMAL = (160, 128)
WIDE = (192, 108)
WINDOW = (64, 48)
CURSOR = 32


def start_screen(width, height):
    """A night-blue sky over a darker street band, the horizon at two thirds."""
    def pixel(x, y):
        t = y / (height - 1)
        if t < 0.66:
            return bytes((int(20 + 40 * t), int(40 + 60 * t), int(90 + 80 * t), 255))
        return bytes((30, 32, 40, 255)) if (x // 8 + y // 8) % 2 else bytes((36, 38, 46, 255))
    return pixel


def background(width, height):
    """A dark blue-grey that lightens towards the middle."""
    def pixel(x, y):
        dx = abs(x / (width - 1) - 0.5) * 2
        dy = abs(y / (height - 1) - 0.5) * 2
        light = 1.0 - 0.5 * max(dx, dy)
        return bytes((int(30 * light + 10), int(40 * light + 12), int(60 * light + 16), 255))
    return pixel


def base_window(x, y):
    """A dark, slightly see-through panel with a light two-pixel frame."""
    width, height = WINDOW
    if min(x, y, width - 1 - x, height - 1 - y) < 2:
        return bytes((200, 210, 230, 255))
    return bytes((24, 30, 44, 230))


def cursor(x, y):
    """An arrow from the top left corner: white inside, a dark rim, clear elsewhere."""
    def inside(px, py):
        return 0 <= px <= py < 22 and px <= (22 - py) * 1.2 + py * 0.45
    if inside(x, y) and inside(x - 1, y) and inside(x + 1, y + 1) and inside(x, y - 1):
        return bytes((255, 255, 255, 255))
    if inside(x, y):
        return bytes((20, 20, 20, 255))
    return bytes((0, 0, 0, 0))


def files():
    out = {}
    for name, make in (("MenuStart", start_screen), ("MenuBackground", background)):
        for suffix, size in (("", NORMAL), ("_Wide", WIDE)):
            out[f"Textures/Menu/{name}{suffix}.png"] = png_rgba(*size, make(*size))
    out["GUI/Textures/BaseWindow.png"] = png_rgba(*WINDOW, base_window)
    out["GUI/Textures/MenuCursor.png"] = png_rgba(CURSOR, CURSOR, cursor)
    return out


if __name__ == "__main__":
    sys.exit(run(files(), "tools/make_gui_pictures.py", sys.argv[1:]))
