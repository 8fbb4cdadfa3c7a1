// The GL textures behind the engine's texture objects, shared by everything that draws in the
// window's context. A texture is uploaded on first use and again whenever its pixels changed;
// the texture manager's release handler frees it when the texture object goes. Uploaded rows
// keep the engine's order (top row first), so v = 0 is the top of a picture; render targets
// stay the way GL draws them (bottom row first).
#pragma once

#include <unordered_map>

class VTextureObject;

class VGLTextureCache
{
public:
    static VGLTextureCache& Instance();

    // With the window's context current: makes the plain white texture and takes over the
    // texture manager's release handler.
    void Init();
    // Frees every GL object it made and clears the texture objects' device handles, so that
    // a later context uploads them again.
    void DeInit();

    // The GL texture to sample for a texture object, up to date; the white one for a null or
    // unloaded texture, so untextured drawing multiplies by white.
    unsigned GetTexture(VTextureObject* pTexture);
    unsigned GetWhiteTexture() const { return m_iWhite; }
    // The framebuffer that draws into a renderable texture (colour plus depth and stencil),
    // made on first use; 0 when the texture is not renderable or GL refuses it.
    unsigned GetFramebuffer(VTextureObject& target);
    int GetTextureCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry
    {
        VTextureObject* pTexture;
        unsigned iFramebuffer = 0;
        unsigned iDepthStencil = 0;
        bool bTargetFailed = false;
    };

    VGLTextureCache() = default;
    unsigned Create(VTextureObject& texture);
    void Upload(VTextureObject& texture);
    static bool AttachFramebuffer(unsigned iTexture, Entry& entry);
    void Release(unsigned iHandle);
    static void DeleteObjects(unsigned iHandle, Entry& entry);

    unsigned m_iWhite = 0;
    std::unordered_map<unsigned, Entry> m_entries; // by GL texture name
};
