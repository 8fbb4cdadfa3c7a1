#include "engine/core/VJpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// Plain C records only: a jump back over this and libjpeg's frames skips no destructor.
struct VJpegDecoder::State
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jumpBack;
    char message[JMSG_LENGTH_MAX];
    bool created;
};

namespace {

using State = VJpegDecoder::State;

State& StateOf(j_common_ptr pInfo)
{
    return *static_cast<State*>(pInfo->client_data);
}

// libjpeg's error handler, which must not return: back to the step that called libjpeg.
[[noreturn]] void JumpBack(j_common_ptr pInfo)
{
    State& state = StateOf(pInfo);
    state.errors.format_message(pInfo, state.message);
    std::longjmp(state.jumpBack, 1);
}

// libjpeg prints its warnings (a file cut short, a damaged scan) to stderr; the picture still shows.
void KeepWarningsQuiet(j_common_ptr) {}

void LimitScans(j_common_ptr pInfo)
{
    State& state = StateOf(pInfo);
    if (state.info.input_scan_number <= VJpegDecoder::MAX_SCANS)
        return;
    std::snprintf(state.message, sizeof state.message, "more than %d scans", VJpegDecoder::MAX_SCANS);
    std::longjmp(state.jumpBack, 1);
}

// The steps that call libjpeg. Each sets the jump's landing place itself: a jump may only land in
// a frame that is still live, and these hold nothing a jump could skip.
bool ReadHeaderStep(State& state, const unsigned char* pBytes, unsigned long iSize)
{
    if (setjmp(state.jumpBack))
        return false;
    jpeg_create_decompress(&state.info);
    state.created = true;
    state.info.progress = &state.progress;
    jpeg_mem_src(&state.info, pBytes, iSize);
    jpeg_read_header(&state.info, TRUE);
    return true;
}

bool ReadRowsStep(State& state, J_COLOR_SPACE outSpace, uint8_t* pRGBA)
{
    if (setjmp(state.jumpBack))
        return false;
    state.info.out_color_space = outSpace;
    jpeg_start_decompress(&state.info);
    const size_t rowBytes = size_t(state.info.output_width) * 4;
    while (state.info.output_scanline < state.info.output_height) {
        JSAMPROW pRow = pRGBA + state.info.output_scanline * rowBytes;
        jpeg_read_scanlines(&state.info, &pRow, 1);
    }
    return true;
}

// x * y / 255, rounded.
uint8_t Scale(unsigned x, unsigned y)
{
    const unsigned t = x * y + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

// Adobe's programs, which write nearly every CMYK JPEG, store each ink inverted (255 is no ink),
// so a channel's inverted ink times the inverted black is the light left of that colour.
void InksToRGBA(uint8_t* pPixels, size_t iCount)
{
    for (uint8_t* p = pPixels; p != pPixels + iCount * 4; p += 4) {
        const uint8_t black = p[3];
        p[0] = Scale(p[0], black);
        p[1] = Scale(p[1], black);
        p[2] = Scale(p[2], black);
        p[3] = 255;
    }
}

bool IsInks(J_COLOR_SPACE space)
{
    return space == JCS_CMYK || space == JCS_YCCK;
}

} // namespace

VJpegDecoder::VJpegDecoder(std::string_view bytes) : m_bytes(bytes), m_pState(std::make_unique<State>())
{
    State& state = *m_pState;
    state.info.err = jpeg_std_error(&state.errors);
    state.errors.error_exit = &JumpBack;
    state.errors.output_message = &KeepWarningsQuiet;
    state.progress.progress_monitor = &LimitScans;
    state.info.client_data = &state;
}

VJpegDecoder::~VJpegDecoder()
{
    if (m_pState->created)
        jpeg_destroy_decompress(&m_pState->info);
}

bool VJpegDecoder::ReadHeader()
{
    State& state = *m_pState;
    if (!ReadHeaderStep(state, reinterpret_cast<const unsigned char*>(m_bytes.data()), m_bytes.size())) {
        m_error = state.message;
        return false;
    }
    m_iWidth = int(state.info.image_width);
    m_iHeight = int(state.info.image_height);
    return true;
}

bool VJpegDecoder::DecodeRGBA(uint8_t* pRGBA)
{
    State& state = *m_pState;
    const bool inks = IsInks(state.info.jpeg_color_space);
    if (!ReadRowsStep(state, inks ? JCS_CMYK : JCS_EXT_RGBA, pRGBA)) {
        m_error = state.message;
        return false;
    }
    if (inks)
        InksToRGBA(pRGBA, size_t(m_iWidth) * size_t(m_iHeight));
    return true;
}
