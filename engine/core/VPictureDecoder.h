// Decodes a picture file that players and modders may hand the game to RGBA8: PNG through libpng,
// JPEG through libjpeg. The header is read first so that the texture manager can refuse a size
// before a pixel is decoded. A library's error never leaves its decoder: it becomes false and a
// reason for the warning.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class VPictureDecoder
{
public:
    virtual ~VPictureDecoder() = default;

    // The decoder the bytes' signature asks for; null for a format the game does not decode (DDS,
    // TGA, ...). The bytes must outlive the decoder.
    static std::unique_ptr<VPictureDecoder> ForBytes(std::string_view bytes);

    // Reads the header alone; false when it is not readable.
    virtual bool ReadHeader() = 0;
    // After ReadHeader: width x height x 4 bytes into pRGBA, row by row from the top.
    virtual bool DecodeRGBA(uint8_t* pRGBA) = 0;

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    // Why the header or the pixels could not be read.
    const std::string& GetError() const { return m_error; }

protected:
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::string m_error;
};
