// A JPEG picture read with libjpeg: baseline, progressive, grey, YCbCr, RGB, CMYK and YCCK come
// out as RGBA8. libjpeg reports an error by a jump; the jump lands in a small step function of
// this decoder that holds no C++ object, never in the texture manager's frames.
#pragma once

#include "engine/core/VPictureDecoder.h"

class VJpegDecoder final : public VPictureDecoder
{
public:
    static constexpr std::string_view SIGNATURE{"\xFF\xD8\xFF", 3};
    // Every scan is a pass over the whole picture, of up to a tenth of a second at the largest size;
    // a hostile file of thousands of tiny scans would keep the loader busy for minutes. Encoders
    // write at most about twenty (libjpeg's progressive order for CMYK has 18).
    static constexpr int MAX_SCANS = 32;

    explicit VJpegDecoder(std::string_view bytes);
    ~VJpegDecoder() override;

    bool ReadHeader() override;
    bool DecodeRGBA(uint8_t* pRGBA) override;

    struct State; // libjpeg's records and the jump back, kept out of this header

private:
    std::string_view m_bytes;
    std::unique_ptr<State> m_pState;
};
