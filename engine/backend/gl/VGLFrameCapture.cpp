/*
 * Keeps a copy of the window's picture in an off-screen framebuffer and writes it out as a JPEG on
 * request. Capture blits on the card and sizes the copy to the window, while the slow read back to
 * memory happens only in SaveJpeg. Capture, SaveJpeg and DeInit all need the GL context current.
 */
#include "engine/backend/gl/VGLFrameCapture.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <vector>

void VGLFrameCapture::Capture(int iWidth, int iHeight)
{
    if (iWidth <= 0 || iHeight <= 0)
        return;
    if (iWidth != m_iWidth || iHeight != m_iHeight)
        Resize(iWidth, iHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_iFramebuffer);
    // Source and target have the same size, so pixels are copied one to one.
    glBlitFramebuffer(0, 0, iWidth, iHeight, 0, 0, iWidth, iHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void VGLFrameCapture::Resize(int iWidth, int iHeight)
{
    // Frees the old pair first; a new size loses the earlier picture until the blit that follows.
    DeInit();
    glGenRenderbuffers(1, &m_iColor);
    glBindRenderbuffer(GL_RENDERBUFFER, m_iColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, iWidth, iHeight);
    glGenFramebuffers(1, &m_iFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_iFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_iColor);
    m_iWidth = iWidth;
    m_iHeight = iHeight;
}

void VGLFrameCapture::DeInit()
{
    if (m_iFramebuffer)
        glDeleteFramebuffers(1, &m_iFramebuffer);
    if (m_iColor)
        glDeleteRenderbuffers(1, &m_iColor);
    m_iFramebuffer = m_iColor = 0;
    // A size of zero makes HasFrame false and has the next Capture build the buffers again.
    m_iWidth = m_iHeight = 0;
}

bool VGLFrameCapture::SaveJpeg(const std::string& path, int iQuality) const
{
    if (!HasFrame())
        return false;
    const size_t rowBytes = size_t(m_iWidth) * 3;
    std::vector<unsigned char> rgb(rowBytes * size_t(m_iHeight));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iFramebuffer);
    // Rows are packed without gaps: 5 pixels take 15 bytes, which the default alignment of 4 would
    // pad to 16, writing past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_iWidth, m_iHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads the bottom row first; pictures start at the top.
    for (int y = 0; y < m_iHeight / 2; ++y)
        std::swap_ranges(rgb.begin() + ptrdiff_t(y * rowBytes), rgb.begin() + ptrdiff_t((y + 1) * rowBytes),
                         rgb.end() - ptrdiff_t((y + 1) * rowBytes));
    // Rows are now swapped in pairs; with an odd height the middle one stays in place.
    return stbi_write_jpg(path.c_str(), m_iWidth, m_iHeight, 3, rgb.data(), std::clamp(iQuality, 1, 100)) !=
           0;
}
