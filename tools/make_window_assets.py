#!/usr/bin/env python3
"""Writes what the rain-on-glass effect reads from the data set: the droplet normal map
(Textures/DropletNrml.png: a hemisphere's normals, alpha fading at the rim), the RGBA noise
picture (RGBANoise256.png, from a fixed seed) and the two shader libraries the window
post-processor loads. The output is the same on every run."""
import math
import os
import random
import struct
import sys
import zlib

DROPLET_SIZE = 32
NOISE_SIZE = 256
SHADER_LIBRARIES = {
    "RainOnWindow": "RainOnWindow: sampler 0 the scene, sampler 1 the droplet normal map of the window",
    "WindowFilm": "WindowFilm: sampler 1 the film alpha of the window",
}


def png_rgba(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def droplet(x, y):
    r = DROPLET_SIZE / 2
    nx, ny = (x + 0.5 - r) / r, (y + 0.5 - r) / r
    d2 = nx * nx + ny * ny
    if d2 >= 1.0:
        return bytes((128, 128, 255, 0))
    nz = math.sqrt(1.0 - d2)
    alpha = int(255 * min(1.0, (1.0 - math.sqrt(d2)) * 4.0))
    return bytes((int(127.5 + 127.5 * nx), int(127.5 + 127.5 * ny), int(127.5 + 127.5 * nz), alpha))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(data_dir):
    write(os.path.join(data_dir, "Textures", "DropletNrml.png"), png_rgba(DROPLET_SIZE, DROPLET_SIZE, droplet))
    rng = random.Random(256)
    noise = [bytes(rng.randrange(256) for _ in range(4)) for _ in range(NOISE_SIZE * NOISE_SIZE)]
    write(os.path.join(data_dir, "RGBANoise256.png"),
          png_rgba(NOISE_SIZE, NOISE_SIZE, lambda x, y: noise[y * NOISE_SIZE + x]))
    for name, text in SHADER_LIBRARIES.items():
        write(os.path.join(data_dir, "Shaders", name + ".ShaderLib"), (text + "\n").encode())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data"))
