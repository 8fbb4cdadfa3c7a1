#include "engine/core/VPngDecoder.h"

#include <png.h>

struct VPngDecoder::State
{
    png_image image{};
};

namespace {

// Refused since the game first read pictures (the decoder of those days copied such a chunk from a
// null buffer), and still refused, so that a picture that never showed does not start to.
bool StartsWithEmptyImageData(std::string_view bytes)
{
    constexpr size_t kLengthAndType = 8, kChecksum = 4;
    for (size_t at = VPngDecoder::SIGNATURE.size(); at + kLengthAndType <= bytes.size();) {
        const auto* pLength = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const size_t length =
            size_t(pLength[0]) << 24 | size_t(pLength[1]) << 16 | size_t(pLength[2]) << 8 | pLength[3];
        if (bytes.substr(at + 4, 4) == "IDAT")
            return length == 0;
        at += kLengthAndType + length + kChecksum;
    }
    return false;
}

} // namespace

VPngDecoder::VPngDecoder(std::string_view bytes) : m_bytes(bytes), m_pState(std::make_unique<State>())
{
    m_pState->image.version = PNG_IMAGE_VERSION;
}

VPngDecoder::~VPngDecoder()
{
    png_image_free(&m_pState->image);
}

bool VPngDecoder::ReadHeader()
{
    png_image& image = m_pState->image;
    if (StartsWithEmptyImageData(m_bytes)) {
        m_error = "its first image data chunk is empty";
        return false;
    }
    if (!png_image_begin_read_from_memory(&image, m_bytes.data(), m_bytes.size())) {
        m_error = image.message;
        return false;
    }
    // libpng takes sixteen-bit samples without a gamma chunk for linear light and would brighten
    // them; painting programs write them as they write eight-bit ones.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = PNG_FORMAT_RGBA;
    m_iWidth = int(image.width);
    m_iHeight = int(image.height);
    return true;
}

bool VPngDecoder::DecodeRGBA(uint8_t* pRGBA)
{
    png_image& image = m_pState->image;
    if (!png_image_finish_read(&image, nullptr, pRGBA, 0, nullptr)) {
        m_error = image.message;
        return false;
    }
    return true;
}
