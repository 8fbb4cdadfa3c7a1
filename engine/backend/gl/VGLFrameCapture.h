// A copy of the last presented frame, taken on the graphics card just before each swap, so
// that a screenshot asked for at any point of a frame gets a whole picture and never the half
// drawn next one.
#pragma once

#include <string>

class VGLFrameCapture
{
public:
    // Copies the default framebuffer's back buffer; call right before the swap.
    void Capture(int iWidth, int iHeight);
    void DeInit();
    bool HasFrame() const { return m_iWidth > 0 && m_iHeight > 0; }

    // The captured frame as a JPEG of the given quality (1..100); false when there is no
    // frame yet or the file cannot be written.
    bool SaveJpeg(const std::string& path, int iQuality) const;

private:
    void Resize(int iWidth, int iHeight);

    unsigned m_iFramebuffer = 0;
    unsigned m_iColor = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
};
