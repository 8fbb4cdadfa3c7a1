#!/usr/bin/env python3
"""Writes the player's answer voices as placeholders: Sounds/Voice/Player/Answers/<mood>/<category>/1.wav
for the moods friendly, neutral and unfriendly and the categories day, evening, morning and
neutral, the files the voice catalogue names. Each is a short murmur of hummed syllables, higher
and rising when friendly, lower and falling when unfriendly, one syllable count a category, so
that the answers can be told apart by ear. Every run writes the same bytes; with --check nothing
is written and the exit code is 1 when a file on disk differs."""
import io
import math
import struct
import sys
import wave

from generated_files import run

SAMPLE_RATE = 8000
SYLLABLE_SECONDS = 0.16
PAUSE_SECONDS = 0.05
LOUDNESS = 0.5
# Mood -> (pitch of the first syllable in Hz, pitch change over the answer in Hz).
MOODS = {"friendly": (230.0, 50.0), "neutral": (180.0, 0.0), "unfriendly": (140.0, -40.0)}
# Category -> syllables.
CATEGORIES = {"day": 3, "evening": 4, "morning": 3, "neutral": 2}


def syllable(pitch):
    """A hummed vowel: the pitch with two overtones under a rise-and-fall envelope."""
    count = int(SYLLABLE_SECONDS * SAMPLE_RATE)
    samples = []
    for i in range(count):
        t = i / SAMPLE_RATE
        envelope = math.sin(math.pi * i / count)
        wave_value = sum(math.sin(2 * math.pi * pitch * k * t) / k for k in (1, 2, 3)) / 1.84
        samples.append(envelope * wave_value)
    return samples + [0.0] * int(PAUSE_SECONDS * SAMPLE_RATE)


def answer(mood, category):
    start, change = MOODS[mood]
    syllables = CATEGORIES[category]
    samples = []
    for s in range(syllables):
        samples += syllable(start + change * s / max(1, syllables - 1))
    return samples


def wav(samples):
    out = io.BytesIO()
    with wave.open(out, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(SAMPLE_RATE)
        f.writeframes(struct.pack("<%dh" % len(samples), *(int(v * LOUDNESS * 32767) for v in samples)))
    return out.getvalue()


def files():
    return {f"Sounds/Voice/Player/Answers/{mood}/{category}/1.wav": wav(answer(mood, category))
            for mood in MOODS for category in CATEGORIES}


if __name__ == "__main__":
    sys.exit(run(files(), "tools/make_voice_placeholders.py", sys.argv[1:]))
