#!/usr/bin/env python3
"""Writes the weather's placeholder assets into the data set: the sky's cube-map faces as plain
PNGs (a colour per sky, the top face lighter) and the rain and storm loops as short mono WAVs of
shaped noise. The output is the same on every run, so it can be committed."""
import os
import random
import struct
import sys
import wave

from make_placeholder_pictures import png

# Sky name -> colour of its horizon faces; the top face is lighter.
SKIES = {
    "day": (110, 160, 220),
    "sunrise": (230, 150, 90),
    "night": (10, 15, 40),
    "sunset": (220, 110, 70),
    "rain": (110, 115, 125),
    "rain_sunset": (130, 100, 95),
    "rain_night": (25, 25, 35),
}
SIDES = ("right", "left", "front", "back")
# The dawn and dusk tops are named for the turn their pictures were drawn with.
TOP_NAMES = {"sunrise": "top-270", "sunset": "top_90"}
FACE_SIZE = 16

SAMPLE_RATE = 11025
# Sound file -> (seconds, smoothing of the noise: higher is duller, loudness).
SOUNDS = {
    "Rain": (1.0, 0.2, 0.5),
    "RainInsideVehicle": (1.0, 0.6, 0.35),
    "RainInsideAppartement": (1.0, 0.8, 0.25),
    "Storm": (1.5, 0.95, 0.7),
    "StormIndoor": (1.5, 0.98, 0.4),
}


def write_sky(data_dir):
    folder = os.path.join(data_dir, "Sky")
    os.makedirs(folder, exist_ok=True)
    for sky, colour in SKIES.items():
        top = tuple(min(255, v + 40) for v in colour)
        faces = [(side, colour) for side in SIDES] + [(TOP_NAMES.get(sky, "top"), top)]
        for face, c in faces:
            with open(os.path.join(folder, f"{sky}_{face}.png"), "wb") as f:
                f.write(png(FACE_SIZE, FACE_SIZE, c))


def noise(seconds, smoothing, loudness, rng):
    count = int(seconds * SAMPLE_RATE)
    value, raw = 0.0, []
    for _ in range(count):
        value = smoothing * value + (1.0 - smoothing) * rng.uniform(-1.0, 1.0)
        raw.append(value)
    peak = max(abs(v) for v in raw) or 1.0
    # A short fade at both ends keeps the loop from clicking.
    return [int(v / peak * loudness * min(1.0, i / 200.0, (count - 1 - i) / 200.0) * 32767) for i, v in enumerate(raw)]


def write_sounds(data_dir):
    folder = os.path.join(data_dir, "Sounds", "Weather")
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(20240611)
    for name, (seconds, smoothing, loudness) in SOUNDS.items():
        samples = noise(seconds, smoothing, loudness, rng)
        with wave.open(os.path.join(folder, name + ".wav"), "wb") as f:
            f.setnchannels(1)
            f.setsampwidth(2)
            f.setframerate(SAMPLE_RATE)
            f.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main(data_dir):
    write_sky(data_dir)
    write_sounds(data_dir)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data"))
