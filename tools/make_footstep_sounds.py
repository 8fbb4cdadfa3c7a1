#!/usr/bin/env python3
"""Writes the player's footstep loops for plain ground: Sounds/Walk/terrainWalk.wav and
terrainRun.wav, the files the character on foot plays for the material "terrain". Each is a loop
of a second: two steps when walking, three when running (harder and shorter). A step is a heel's
thud and the toe's scuff after it, shaped noise over a low knock; left and right feet differ a
little. Every run writes the same bytes; with --check nothing is written and the exit code is 1
when a file on disk differs."""
import io
import math
import random
import struct
import sys
import wave

from generated_files import run

SAMPLE_RATE = 11025
LOOP_SECONDS = 1.0
# Gait -> (steps in the loop, loudness, decay of a footfall in seconds, heel-to-toe seconds).
GAITS = {
    "Walk": (2, 0.55, 0.060, 0.045),
    "Run": (3, 0.75, 0.040, 0.025),
}
KNOCK_HZ = 85.0
# The noise's smoothing (higher is duller) and the toe's share of the heel's loudness.
SMOOTHING = 0.55
TOE_SHARE = 0.45


def footfall(count, decay, rng):
    """One hit: shaped noise with a knock under it, sharp at the start and dying away."""
    value, samples = 0.0, []
    for i in range(count):
        t = i / SAMPLE_RATE
        value = SMOOTHING * value + (1.0 - SMOOTHING) * rng.uniform(-1.0, 1.0)
        envelope = min(1.0, t / 0.002) * math.exp(-t / decay)
        knock = math.sin(2 * math.pi * KNOCK_HZ * t) * math.exp(-t / (decay * 0.7))
        samples.append(envelope * (0.7 * value / (1.0 - SMOOTHING) * 0.5 + 0.5 * knock))
    return samples


def add(track, start, samples, gain):
    for i, v in enumerate(samples):
        if start + i < len(track):
            track[start + i] += v * gain


def loop(steps, loudness, decay, heel_to_toe, rng):
    total = int(LOOP_SECONDS * SAMPLE_RATE)
    track = [0.0] * total
    hit = int(decay * 6 * SAMPLE_RATE)
    for step in range(steps):
        # The first step starts a little in, so that the loop's seam is silent.
        start = int((step + 0.1) / steps * total)
        foot = 1.0 if step % 2 == 0 else 0.85
        add(track, start, footfall(hit, decay, rng), foot)
        add(track, start + int(heel_to_toe * SAMPLE_RATE), footfall(hit, decay * 0.6, rng), foot * TOE_SHARE)
    peak = max(abs(v) for v in track) or 1.0
    return [v / peak * loudness for v in track]


def wav(samples):
    out = io.BytesIO()
    with wave.open(out, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(SAMPLE_RATE)
        f.writeframes(struct.pack("<%dh" % len(samples), *(int(v * 32767) for v in samples)))
    return out.getvalue()


def files():
    rng = random.Random(20241127)
    return {f"Sounds/Walk/terrain{gait}.wav": wav(loop(*GAITS[gait], rng)) for gait in GAITS}


if __name__ == "__main__":
    sys.exit(run(files(), "tools/make_footstep_sounds.py", sys.argv[1:]))
