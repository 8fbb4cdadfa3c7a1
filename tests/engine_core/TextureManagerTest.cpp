#include "engine/base/VFileManager.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine_base/ScopedDataDirectories.h"
#include "engine_core/PictureWriter.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include <jpeglib.h>

namespace {

using PictureWriter::JpegKind;
using Rgba = std::array<int, 4>;

// Hostile and careless pictures: each is shown as the empty texture, with one warning naming it,
// and the decoder never sees more than its header.
TEST(TextureManagerTest, PicturesTooLargeEmptyOrOfAnotherFormatAreEmptyWithOneWarning)
{
    ScopedDataDirectories scoped;
    VFileManager::Instance().AddDataDirectory(SOLVARA_FIXTURES "/pictures");
    const char* const pictures[] = {
        "Huge.png",           // 16384 x 16384 of grey in 260 KB: over 1 GB decoded
        "Grey16.pgm",         // 16-bit grey: the decoder read twice past its buffer
        "Empty.pnm",          // a header of no pixels: null went to memcpy
        "EmptyImageData.png", // its first image data is empty: the decoder copied from null
        "RedDxt1.dds",        // the names in the data say DDS, but the data set ships PNG
    };
    VTextureManager& manager = VTextureManager::Instance();
    for (const char* szPicture : pictures) {
        SCOPED_TRACE(szPicture);
        MessageCapture log;
        VTextureObject* pTexture = manager.Load2DTextureFromFile(szPicture);
        ASSERT_NE(pTexture, nullptr);
        EXPECT_EQ(pTexture->GetWidth(), 0);
        EXPECT_EQ(pTexture->GetHeight(), 0);
        ASSERT_EQ(log.Count(VMessageLevel::Warning), 1);
        EXPECT_NE(log.All()[0].text.find(szPicture), std::string::npos) << log.All()[0].text;
    }
    MessageCapture log;
    VTextureObject* pRed = manager.Load2DTextureFromFile("Red2x2.png");
    EXPECT_EQ(pRed->GetWidth(), 2);
    EXPECT_EQ(pRed->GetPixels()[0], 255);
    EXPECT_EQ(log.Count(VMessageLevel::Warning), 0);
    manager.PurgeUnusedTextures();
}

// The pictures of one test, written into a data directory of their own.
class PictureFolder
{
public:
    PictureFolder() { VFileManager::Instance().AddDataDirectory(m_dir.Path()); }
    void Put(const char* szName, const std::string& bytes)
    {
        std::ofstream(m_dir / szName, std::ios::binary) << bytes;
    }
    ~PictureFolder() { VTextureManager::Instance().PurgeUnusedTextures(); }

private:
    ScopedDataDirectories m_scoped;
    TempDir m_dir;
};

// Writes the cases into a data directory, then loads each as the game does: each has the size
// given, passes the check and brings no warning.
template <typename Case, size_t N, typename Check>
void ExpectEachLoads(const Case (&cases)[N], int iWidth, int iHeight, Check check)
{
    PictureFolder folder;
    for (const Case& c : cases)
        folder.Put(c.szFile, WriteCase(c));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szFile);
        MessageCapture log;
        const VTextureObject* pTexture = VTextureManager::Instance().Load2DTextureFromFile(c.szFile);
        ASSERT_EQ(pTexture->GetWidth(), iWidth);
        ASSERT_EQ(pTexture->GetHeight(), iHeight);
        check(*pTexture, c);
        EXPECT_EQ(log.Count(VMessageLevel::Warning), 0);
    }
}

Rgba PixelAt(const VTextureObject& texture, int x, int y)
{
    const uint8_t* p = texture.GetPixels().data() + (size_t(y) * texture.GetWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Odd sides: every interlace pass holds pixels and rows of fewer than eight bits a pixel end
// inside a byte.
constexpr int W = 9, H = 7;

int Ramp(int x, int y, int channel)
{
    return (x * 29 + y * 53 + channel * 71) & 255;
}

struct PngCase
{
    const char* szFile;
    int colourType;
    int bitDepth;
    std::function<int(int x, int y, int channel)> sample; // as the file stores it
    std::function<Rgba(int x, int y)> expected;
    bool interlaced = false;
    std::vector<png_color> palette = {};
    std::vector<uint8_t> paletteAlpha = {};
    std::optional<png_color_16> transparent = {};
};

// The case's samples packed as a PNG row holds them: several to a byte, or two bytes each.
std::string WriteCase(const PngCase& c)
{
    PictureWriter::PngPicture picture;
    picture.width = W;
    picture.height = H;
    picture.colourType = c.colourType;
    picture.bitDepth = c.bitDepth;
    picture.interlaced = c.interlaced;
    const int channels = PictureWriter::ChannelCount(c.colourType);
    for (int y = 0; y < H; ++y) {
        unsigned bits = 0, count = 0;
        for (int x = 0; x < W; ++x)
            for (int channel = 0; channel < channels; ++channel) {
                bits = bits << c.bitDepth | unsigned(c.sample(x, y, channel));
                for (count += c.bitDepth; count >= 8; count -= 8)
                    picture.samples.push_back(uint8_t(bits >> (count - 8)));
            }
        if (count > 0)
            picture.samples.push_back(uint8_t(bits << (8 - count)));
    }
    picture.palette = c.palette;
    picture.paletteAlpha = c.paletteAlpha;
    picture.pTransparent = c.transparent ? &*c.transparent : nullptr;
    return PictureWriter::WritePng(picture);
}

Rgba RampWithAlpha(int x, int y, int alpha)
{
    return {Ramp(x, y, 0), Ramp(x, y, 1), Ramp(x, y, 2), alpha};
}

Rgba RampRgba(int x, int y)
{
    return RampWithAlpha(x, y, Ramp(x, y, 3));
}

Rgba Grey(int g, int alpha = 255)
{
    return {g, g, g, alpha};
}

const std::vector<png_color> kPalette = {
    {200, 10, 10}, {10, 200, 10}, {10, 10, 200}, {90, 90, 90}, {255, 255, 0}};
const std::vector<uint8_t> kPaletteAlpha = {0, 128, 255}; // the later entries are opaque

Rgba PaletteEntry(int index)
{
    const png_color& c = kPalette[index];
    return {c.red, c.green, c.blue, index < int(kPaletteAlpha.size()) ? kPaletteAlpha[index] : 255};
}

int PaletteIndex(int x, int y)
{
    return (x + 2 * y) % 5;
}

// Each PNG colour type and bit depth, with and without transparency and interlacing, comes out as
// the RGBA8 the file means: grey spread to three channels, missing alpha opaque, sixteen-bit
// samples to eight bits, palette entries and a keyed colour with their own alpha.
TEST(TextureManagerTest, PngsOfEveryKindDecodeToTheirColours)
{
    const png_color_16 key{0, uint16_t(Ramp(4, 3, 0)), uint16_t(Ramp(4, 3, 1)), uint16_t(Ramp(4, 3, 2)), 0};
    const auto keyed = [](int x, int y) { return RampWithAlpha(x, y, x == 4 && y == 3 ? 0 : 255); };
    const PngCase cases[] = {
        {"Grey8.png", PNG_COLOR_TYPE_GRAY, 8, Ramp, [](int x, int y) { return Grey(Ramp(x, y, 0)); }},
        {"Grey1.png", PNG_COLOR_TYPE_GRAY, 1, [](int x, int y, int) { return (x + y) & 1; },
         [](int x, int y) { return Grey((x + y) & 1 ? 255 : 0); }},
        {"GreyAlpha8.png", PNG_COLOR_TYPE_GRAY_ALPHA, 8, Ramp,
         [](int x, int y) { return Grey(Ramp(x, y, 0), Ramp(x, y, 1)); }},
        {"Grey16.png", PNG_COLOR_TYPE_GRAY, 16, [](int x, int y, int c) { return Ramp(x, y, c) * 257; },
         [](int x, int y) { return Grey(Ramp(x, y, 0)); }},
        {"Rgb8.png", PNG_COLOR_TYPE_RGB, 8, Ramp, [](int x, int y) { return RampWithAlpha(x, y, 255); }},
        {"RgbKeyed.png", PNG_COLOR_TYPE_RGB, 8, Ramp, keyed, false, {}, {}, key},
        {"Rgba8.png", PNG_COLOR_TYPE_RGBA, 8, Ramp, RampRgba},
        {"Rgba16.png", PNG_COLOR_TYPE_RGBA, 16, [](int x, int y, int c) { return Ramp(x, y, c) * 257; },
         RampRgba},
        {"RgbaInterlaced.png", PNG_COLOR_TYPE_RGBA, 8, Ramp, RampRgba, true},
        {"Palette4.png", PNG_COLOR_TYPE_PALETTE, 4, [](int x, int y, int) { return PaletteIndex(x, y); },
         [](int x, int y) { return PaletteEntry(PaletteIndex(x, y)); }, false, kPalette, kPaletteAlpha},
        {"Palette2Interlaced.png",
         PNG_COLOR_TYPE_PALETTE,
         2,
         [](int x, int y, int) { return PaletteIndex(x, y) % 4; },
         [](int x, int y) { return PaletteEntry(PaletteIndex(x, y) % 4); },
         true,
         {kPalette.begin(), kPalette.begin() + 4},
         kPaletteAlpha},
    };
    ExpectEachLoads(cases, W, H, [](const VTextureObject& texture, const PngCase& c) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(PixelAt(texture, x, y), c.expected(x, y)) << "at " << x << ", " << y;
    });
}

// A JPEG's top half of one colour over a bottom half of another: the samples as the file is
// written from them, and the colours it should show.
struct Halves
{
    std::vector<uint8_t> top, bottom;
    Rgba expectedTop, expectedBottom;
};

const Halves kOrangeOverBlue{{200, 60, 30}, {40, 120, 220}, {200, 60, 30, 255}, {40, 120, 220, 255}};
const Halves kLightOverDarkGrey{{200}, {40}, Grey(200), Grey(40)};
// Inks stored inverted: the top is no cyan, half magenta, full yellow and some black; the bottom
// full cyan and nothing else.
const Halves kInks{{255, 128, 0, 200}, {0, 255, 255, 255}, {200, 100, 0, 255}, {0, 255, 255, 255}};

struct JpegCase
{
    const char* szFile;
    J_COLOR_SPACE inSpace;
    J_COLOR_SPACE fileSpace;
    JpegKind kind;
    const Halves& halves;
};

constexpr int JPEG_SIDE = 32; // two blocks of 16 rows, the largest a block of YCbCr 4:2:0 has

std::string WriteCase(const JpegCase& c)
{
    std::vector<uint8_t> samples;
    for (int y = 0; y < JPEG_SIDE; ++y)
        for (int x = 0; x < JPEG_SIDE; ++x) {
            const std::vector<uint8_t>& pixel = y < JPEG_SIDE / 2 ? c.halves.top : c.halves.bottom;
            samples.insert(samples.end(), pixel.begin(), pixel.end());
        }
    return PictureWriter::WriteJpeg(JPEG_SIDE, JPEG_SIDE, c.inSpace, c.fileSpace, c.kind, samples);
}

// Whole rows away from the edge between the halves, where the colours blur into each other.
void ExpectHalves(const VTextureObject& texture, const JpegCase& c)
{
    constexpr int kTolerance = 3;
    for (int y = 0; y < JPEG_SIDE; ++y) {
        if (std::abs(y - JPEG_SIDE / 2) < 4)
            continue;
        const Rgba& expected = y < JPEG_SIDE / 2 ? c.halves.expectedTop : c.halves.expectedBottom;
        for (int x = 0; x < JPEG_SIDE; ++x) {
            const Rgba pixel = PixelAt(texture, x, y);
            for (int channel = 0; channel < 4; ++channel)
                ASSERT_NEAR(pixel[channel], expected[channel], kTolerance)
                    << "channel " << channel << " at " << x << ", " << y;
        }
    }
}

// Baseline and progressive, grey, YCbCr, RGB and the two ink spaces of Adobe's programs all come out
// as RGBA8 the right way up; inks are stored inverted, so 255 is no ink.
TEST(TextureManagerTest, JpegsOfEveryKindDecodeToTheirColours)
{
    const JpegCase cases[] = {
        {"Baseline.jpg", JCS_RGB, JCS_YCbCr, JpegKind::Baseline, kOrangeOverBlue},
        {"Progressive.jpg", JCS_RGB, JCS_YCbCr, JpegKind::Progressive, kOrangeOverBlue},
        {"Rgb.jpg", JCS_RGB, JCS_RGB, JpegKind::Baseline, kOrangeOverBlue},
        {"Grey.jpg", JCS_GRAYSCALE, JCS_GRAYSCALE, JpegKind::Progressive, kLightOverDarkGrey},
        {"Cmyk.jpg", JCS_CMYK, JCS_CMYK, JpegKind::Baseline, kInks},
        {"Ycck.jpg", JCS_CMYK, JCS_YCCK, JpegKind::Progressive, kInks},
    };
    ExpectEachLoads(cases, JPEG_SIDE, JPEG_SIDE, &ExpectHalves);
}

// A JPEG of many scans: its last scan again and again, each a further pass over the whole picture.
std::string WithLastScanRepeated(const std::string& jpeg, int times)
{
    const size_t lastScan = jpeg.rfind("\xFF\xDA");
    const size_t end = jpeg.size() - 2; // the end marker
    std::string repeated = jpeg.substr(0, end);
    for (int i = 0; i < times; ++i)
        repeated += jpeg.substr(lastScan, end - lastScan);
    return repeated + jpeg.substr(end);
}

// Pictures whose header reads but whose pixels do not, or would take too long to: the empty
// texture, with one warning naming the file.
TEST(TextureManagerTest, DamagedPicturesAreEmptyWithOneWarning)
{
    const std::string png = WriteCase(PngCase{"", PNG_COLOR_TYPE_RGBA, 8, Ramp, nullptr});
    std::string badChecksum = png;
    const size_t imageDataChecksum = png.size() - 12 - 4; // before the closing IEND chunk
    badChecksum[imageDataChecksum] = char(badChecksum[imageDataChecksum] ^ 0x55);
    const std::string jpeg =
        WriteCase(JpegCase{"", JCS_RGB, JCS_YCbCr, JpegKind::Progressive, kOrangeOverBlue});
    const std::pair<const char*, std::string> pictures[] = {
        {"CutShort.png", png.substr(0, png.size() - 24)},
        {"BadChecksum.png", badChecksum},
        {"ManyScans.jpg", WithLastScanRepeated(jpeg, 200)},
    };
    PictureFolder folder;
    for (const auto& [szFile, bytes] : pictures)
        folder.Put(szFile, bytes);
    for (const auto& [szFile, bytes] : pictures) {
        SCOPED_TRACE(szFile);
        MessageCapture log;
        const VTextureObject* pTexture = VTextureManager::Instance().Load2DTextureFromFile(szFile);
        EXPECT_FALSE(pTexture->IsLoaded());
        ASSERT_EQ(log.Count(VMessageLevel::Warning), 1);
        EXPECT_NE(log.All()[0].text.find(szFile), std::string::npos) << log.All()[0].text;
    }
}

} // namespace
