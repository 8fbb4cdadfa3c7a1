#!/usr/bin/env python3
"""Writes the game's interface sounds: Sounds/Game/button_01.wav, the short click of a pressed
device button, and Sounds/Game/incomming.wav, the rising two-note chime of a message coming in on
the IBIS device. Every run writes the same bytes; with --check nothing is written and the exit
code is 1 when a file on disk differs."""
import math
import sys

from generated_files import run
from make_voice_placeholders import SAMPLE_RATE, wav

CLICK_SECONDS = 0.03
CLICK_PITCH = 1800.0
# (pitch in Hz, seconds) of each note of the chime.
CHIME = [(660.0, 0.18), (880.0, 0.32)]


def tone(pitch, seconds, decay):
    """A sine that dies away exponentially, decay being its time constant in seconds."""
    count = int(seconds * SAMPLE_RATE)
    return [math.sin(2 * math.pi * pitch * i / SAMPLE_RATE) * math.exp(-i / SAMPLE_RATE / decay)
            for i in range(count)]


def click():
    return tone(CLICK_PITCH, CLICK_SECONDS, CLICK_SECONDS / 4)


def chime():
    samples = []
    for pitch, seconds in CHIME:
        samples += tone(pitch, seconds, seconds / 2)
    return samples


def files():
    return {"Sounds/Game/button_01.wav": wav(click()), "Sounds/Game/incomming.wav": wav(chime())}


if __name__ == "__main__":
    sys.exit(run(files(), "tools/make_game_sounds.py", sys.argv[1:]))
