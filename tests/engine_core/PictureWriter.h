// Writes the small pictures the texture tests read, with libpng and libjpeg themselves, so that
// each case is a few lines of samples instead of a binary file. A picture the libraries refuse to
// write ends the test program: that is a fault in the test.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace PictureWriter {

struct PngPicture
{
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> samples; // rows as the file stores them: packed, sixteen-bit big-endian
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;          // tRNS of a palette picture
    const png_color_16* pTransparent = nullptr; // tRNS of a grey or RGB picture
};

// Samples a pixel has in a file of the colour type (a palette index is one).
int ChannelCount(int colourType);

std::string WritePng(const PngPicture& picture);

enum class JpegKind
{
    Baseline,
    Progressive,
};

// samples: width x height x components bytes, as libjpeg takes them for inSpace (JCS_CMYK takes
// inks stored inverted, as Adobe's programs write them); fileSpace is what the file holds.
std::string WriteJpeg(int width, int height, int inSpace, int fileSpace, JpegKind kind,
                      const std::vector<uint8_t>& samples);

} // namespace PictureWriter
