// Writes small mono 16-bit WAV files for the sound tests, so no binary fixture is needed.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

inline void WriteTestWav(const std::string& path, float seconds, int rate = 8000)
{
    const auto put = [](std::ofstream& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(char((value >> (8 * i)) & 0xFF));
    };
    const uint32_t frames = uint32_t(seconds * float(rate));
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    put(out, 36 + frames * 2, 4);
    out << "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2); // PCM
    put(out, 1, 2); // mono
    put(out, uint32_t(rate), 4);
    put(out, uint32_t(rate) * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out << "data";
    put(out, frames * 2, 4);
    // A quiet saw wave.
    for (uint32_t i = 0; i < frames; ++i)
        put(out, uint32_t(int16_t((i % 64) * 200 - 6400)) & 0xFFFF, 2);
}
