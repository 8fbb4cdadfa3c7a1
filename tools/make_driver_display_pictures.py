#!/usr/bin/env python3
"""Writes the pictures of the buses' driver display, Textures/DriverDisplay/<name>.png, each the
whole 188 x 148 screen: an opaque background, and over it by their alpha the bus seen from above
(front to the right, the door side at the bottom), its open doors, the braked wheels, the kneeling
arrow, and the pressure and fuel pages' gauges whose black bar the display draws from (17, 94),
11 pixels high, at most 125 long. Every run writes the same bytes; with --check nothing is
written and the exit code is 1 when a file on disk differs."""
import sys

from generated_files import run
from make_window_assets import png_rgba

WIDTH, HEIGHT = 188, 148
CLEAR = bytes((0, 0, 0, 0))
BACKGROUND = (20, 34, 40)
LINE = bytes((200, 235, 225, 255))
DOOR = bytes((255, 160, 30, 255))
BRAKE = bytes((230, 40, 30, 255))
KNEEL = bytes((250, 220, 40, 255))
GAUGE = bytes((170, 220, 200, 255))
BODY = (30, 44, 160, 92)  # x0, y0, x1, y1 of the bus seen from above
DOORS = {"DoorFront": 140, "DoorMid": 95, "DoorBack": 55}  # the middle of each doorway along x
DOOR_HALF = 9
WHEELS_X = (58, 138)
BAR = (17, 94, 142, 105)  # the bar's reach: x0, y0, x1 (17 + 125), y1


def inside(x, y, box):
    x0, y0, x1, y1 = box
    return x0 <= x <= x1 and y0 <= y <= y1


def on_frame(x, y, box, width=2):
    x0, y0, x1, y1 = box
    return inside(x, y, box) and not inside(x, y, (x0 + width, y0 + width, x1 - width, y1 - width))


def background(x, y):
    shade = 1.0 - 0.3 * y / (HEIGHT - 1)
    return bytes(tuple(int(c * shade) for c in BACKGROUND) + (255,))


def chassis(x, y):
    x0, y0, x1, y1 = BODY
    front = inside(x, y, (x1 - 14, y0 + 4, x1 - 4, y1 - 4)) and not inside(x, y, (x1 - 12, y0 + 6, x1 - 6, y1 - 6))
    return LINE if on_frame(x, y, BODY) or front else CLEAR


def door(middle):
    def pixel(x, y):
        return DOOR if inside(x, y, (middle - DOOR_HALF, BODY[3] - 3, middle + DOOR_HALF, BODY[3] + 5)) else CLEAR
    return pixel


def wheels(x, y):
    for wx in WHEELS_X:
        for wy in (BODY[1] - 6, BODY[3] + 6):
            if inside(x, y, (wx - 9, wy - 4, wx + 9, wy + 4)):
                return BRAKE
    return CLEAR


def kneeling(x, y):
    """An arrow pointing down at the door side, right of the bus's middle."""
    cx = 95
    if inside(x, y, (cx - 3, 12, cx + 3, 26)):
        return KNEEL
    if 26 <= y <= 36 and abs(x - cx) <= 36 - y:
        return KNEEL
    return CLEAR


def gauge(symbol):
    """The bar's frame with a tick every fifth of its reach, and the page's symbol above it."""
    frame = (BAR[0] - 3, BAR[1] - 3, BAR[2] + 3, BAR[3] + 3)

    def pixel(x, y):
        if on_frame(x, y, frame):
            return GAUGE
        if BAR[3] + 4 <= y <= BAR[3] + 9 and (x - BAR[0]) % 25 == 0 and BAR[0] <= x <= BAR[2]:
            return GAUGE
        return GAUGE if symbol(x, y) else CLEAR
    return pixel


def pressure_symbol(x, y):
    """A round dial with its needle."""
    dx, dy = x - 94, y - 50
    ring = 22 * 22 <= dx * dx + dy * dy <= 26 * 26
    needle = 0 <= dx <= 16 and abs(dy + dx) <= 1
    return ring or needle


def fuel_symbol(x, y):
    """A fuel pump with its hose."""
    pump = on_frame(x, y, (80, 28, 104, 72)) or inside(x, y, (84, 32, 100, 44))
    hose = inside(x, y, (104, 34, 112, 36)) or inside(x, y, (110, 34, 112, 60))
    return pump or hose


def files():
    pictures = {"Background": background, "Chassis": chassis, "Wheel": wheels, "Kneeling": kneeling,
                "Pressure": gauge(pressure_symbol), "Fuel": gauge(fuel_symbol)}
    pictures.update({name: door(middle) for name, middle in DOORS.items()})
    return {f"Textures/DriverDisplay/{name}.png": png_rgba(WIDTH, HEIGHT, pixel) for name, pixel in pictures.items()}


if __name__ == "__main__":
    sys.exit(run(files(), "tools/make_driver_display_pictures.py", sys.argv[1:]))
