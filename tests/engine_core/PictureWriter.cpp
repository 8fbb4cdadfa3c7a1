/*
 * Encodes raw samples as a PNG or JPEG in memory and returns the file's bytes in a string. Rows
 * are read top to bottom with no padding between them, so the sample vector must hold height times
 * the row size. libpng hands its output to a callback that appends to the string, while libjpeg
 * fills a buffer that is copied and then freed. Library errors end the process, so neither path
 * has error returns.
 */
#include "engine_core/PictureWriter.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace PictureWriter {

namespace {

// libpng requires that an error handler never return; aborting here also makes a setjmp in
// WritePng unnecessary.
[[noreturn]] void Fail(png_structp, png_const_charp szMessage)
{
    std::fprintf(stderr, "libpng cannot write the test picture: %s\n", szMessage);
    std::abort();
}

// Called repeatedly with pieces of the file; the io pointer is the string given to
// png_set_write_fn.
void Append(png_structp pPng, png_bytep pData, size_t size)
{
    static_cast<std::string*>(png_get_io_ptr(pPng))->append(reinterpret_cast<const char*>(pData), size);
}

// Rounds up to whole bytes: 9 pixels of one 1-bit channel give (9 + 7) / 8 = 2.
size_t RowBytes(const PngPicture& picture)
{
    return (size_t(picture.width) * ChannelCount(picture.colourType) * picture.bitDepth + 7) / 8;
}

} // namespace

int ChannelCount(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_RGBA:
        return 4;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    // Grey and palette pictures both store one sample per pixel.
    default:
        return 1;
    }
}

std::string WritePng(const PngPicture& picture)
{
    std::string file;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &Fail, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    png_set_write_fn(pPng, &file, &Append, nullptr);
    png_set_IHDR(pPng, pInfo, picture.width, picture.height, picture.bitDepth, picture.colourType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty())
        png_set_PLTE(pPng, pInfo, picture.palette.data(), int(picture.palette.size()));
    // Transparency is either one alpha per palette entry or a single transparent colour.
    if (!picture.paletteAlpha.empty() || picture.pTransparent)
        png_set_tRNS(pPng, pInfo, picture.paletteAlpha.data(), int(picture.paletteAlpha.size()),
                     picture.pTransparent);
    std::vector<png_bytep> rows;
    // The rows point into the samples without copying; the cast only satisfies libpng's non-const
    // type.
    for (int y = 0; y < picture.height; ++y)
        rows.push_back(const_cast<png_bytep>(picture.samples.data()) + y * RowBytes(picture));
    png_set_rows(pPng, pInfo, rows.data());
    png_write_png(pPng, pInfo, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    return file;
}

std::string WriteJpeg(int width, int height, int inSpace, int fileSpace, JpegKind kind,
                      const std::vector<uint8_t>& samples)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors; // its default ends the program on an error
    // Set before jpeg_create_compress, which can already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* pFile = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &pFile, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.in_color_space = J_COLOR_SPACE(inSpace);
    info.input_components = inSpace == JCS_GRAYSCALE ? 1 : inSpace == JCS_CMYK ? 4 : 3;
    // Needs in_color_space set first; the file's colour space then replaces the default choice.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, J_COLOR_SPACE(fileSpace));
    jpeg_set_quality(&info, 100, TRUE);
    // Comes after the colour space, because the scan script depends on it and on the component
    // count.
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = size_t(width) * info.input_components;
    while (info.next_scanline < info.image_height) {
        // libjpeg advances next_scanline itself. With 3 RGB pixels a row is 9 bytes, so row 2
        // starts at byte 18.
        JSAMPROW pRow = const_cast<JSAMPROW>(samples.data()) + info.next_scanline * rowBytes;
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocated this buffer with malloc and leaves it to the caller, so it is copied
    // before being freed.
    std::string file(reinterpret_cast<const char*>(pFile), size);
    std::free(pFile);
    return file;
}

} // namespace PictureWriter
