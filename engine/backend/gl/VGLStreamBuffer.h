// A vertex array with the one vertex buffer it reads, made, bound and freed together: filled anew
// each frame (debug lines, particles) or once (the sky's box).
#pragma once

#include <cstddef>

class VGLStreamBuffer
{
public:
    VGLStreamBuffer() = default;
    ~VGLStreamBuffer() = default; // Destroy needs the GL context, so the owner calls it
    VGLStreamBuffer(const VGLStreamBuffer&) = delete;
    VGLStreamBuffer& operator=(const VGLStreamBuffer&) = delete;

    // Makes both and leaves them bound, so the caller declares its attributes next.
    void Create();
    void Destroy();
    // Binds both and replaces the buffer's contents.
    void Upload(const void* pData, size_t iBytes);
    void Bind() const;
    void Unbind() const;
    // One attribute of a vertex of iStride bytes, taken from iOffset.
    static void Attribute(unsigned iIndex, int iSize, unsigned eType, bool bNormalized, size_t iStride,
                          size_t iOffset);

private:
    unsigned m_iVertexArray = 0;
    unsigned m_iVertexBuffer = 0;
};
