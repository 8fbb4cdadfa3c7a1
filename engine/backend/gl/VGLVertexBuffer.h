// A vertex array with the one vertex buffer it reads, as the window's simple passes (debug lines,
// the sky) use them: made together, bound together, freed together.
#pragma once

class VGLVertexBuffer
{
public:
    // With the GL context current; leaves both bound for the attribute set-up that follows.
    void Create();
    void Destroy();
    void Bind() const;

private:
    unsigned m_iArray = 0;
    unsigned m_iBuffer = 0;
};
