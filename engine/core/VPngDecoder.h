// A PNG picture read with libpng's simplified interface, whose errors come back as a result
// rather than as a jump out of the library. Every colour type, bit depth and interlacing comes
// out as RGBA8; sixteen-bit samples are taken as sRGB like eight-bit ones.
#pragma once

#include "engine/core/VPictureDecoder.h"

class VPngDecoder final : public VPictureDecoder
{
public:
    static constexpr std::string_view SIGNATURE{"\x89PNG\r\n\x1a\n", 8};

    explicit VPngDecoder(std::string_view bytes);
    ~VPngDecoder() override;

    bool ReadHeader() override;
    bool DecodeRGBA(uint8_t* pRGBA) override;

private:
    struct State; // libpng's image record, kept out of this header
    std::string_view m_bytes;
    std::unique_ptr<State> m_pState;
};
