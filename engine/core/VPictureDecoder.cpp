/*
 * Chooses a decoder by comparing only the leading bytes with each signature; the picture's size
 * and pixels are not looked at here.
 */
#include "engine/core/VPictureDecoder.h"

#include "engine/core/VJpegDecoder.h"
#include "engine/core/VPngDecoder.h"

std::unique_ptr<VPictureDecoder> VPictureDecoder::ForBytes(std::string_view bytes)
{
    if (bytes.starts_with(VPngDecoder::SIGNATURE))
        return std::make_unique<VPngDecoder>(bytes);
    if (bytes.starts_with(VJpegDecoder::SIGNATURE))
        return std::make_unique<VJpegDecoder>(bytes);
    return nullptr;
}
