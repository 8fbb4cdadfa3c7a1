/*
 * Keeps one texture as large as the framebuffer and copies the picture into it at most once
 * between two NewFrame calls, unless the size changes. Passes that share a copy therefore see the
 * scene as it was at the first Update.
 */
#include "engine/backend/gl/VGLSceneCopy.h"

#include <epoxy/gl.h>

void VGLSceneCopy::Create()
{
    glGenTextures(1, &m_iTexture);
    glBindTexture(GL_TEXTURE_2D, m_iTexture);
    // The default minifying filter expects mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void VGLSceneCopy::Destroy()
{
    if (m_iTexture)
        glDeleteTextures(1, &m_iTexture);
    m_iTexture = 0;
    m_iWidth = m_iHeight = 0;
    m_bCopied = false;
}

void VGLSceneCopy::Update(int iWidth, int iHeight)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_iTexture);
    if (m_bCopied && iWidth == m_iWidth && iHeight == m_iHeight)
        return;
    if (iWidth != m_iWidth || iHeight != m_iHeight) {
        // New storage has undefined contents until the copy below fills it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, iWidth, iHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        m_iWidth = iWidth;
        m_iHeight = iHeight;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, iWidth, iHeight);
    m_bCopied = true;
}
