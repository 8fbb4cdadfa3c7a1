// A texture holding what the bound framebuffer shows, copied on demand once a frame, for passes
// that read the finished scene (window glass, glow).
#pragma once

class VGLSceneCopy
{
public:
    // Needs the GL context current.
    void Create();
    void Destroy();
    void NewFrame() { m_bCopied = false; }
    // Copies the framebuffer's iWidth x iHeight pixels, unless done this frame at that size, and
    // leaves the texture bound to unit 0.
    void Update(int iWidth, int iHeight);
    unsigned GetTexture() const { return m_iTexture; }

private:
    unsigned m_iTexture = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bCopied = false;
};
