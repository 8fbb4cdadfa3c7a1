// Finds, loads and creates textures. A file texture is loaded once per name (ignoring case) and
// shared; a name without a readable picture gives an empty texture, never null, so that callers
// draw untextured. The back-end is told when a texture goes, to free its device object.
#pragma once

#include <functional>
#include <vector>

class VTextureObject;

class VTextureManager
{
public:
    static VTextureManager& Instance();

    // The widest and tallest picture that is decoded (RGBA8 of this square is 256 MB); a larger one,
    // or one in a format the game does not ship (PNG and JPEG only), is refused with a warning from
    // its header alone and shown as the empty texture.
    static constexpr int MAX_PICTURE_SIDE = 8192;

    // The picture behind the name (see VTextureFinder), decoded to RGBA8.
    VTextureObject* Load2DTextureFromFile(const char* szFile);
    // A colour target for a render context, flagged as one.
    VTextureObject* CreateRenderableTexture(const char* szName, int iWidth, int iHeight);
    // Zeroed pixels the game fills with UpdatePixels.
    VTextureObject* Create2DTexture(const char* szName, int iWidth, int iHeight);

    // Drops the file textures nobody else holds.
    void PurgeUnusedTextures();
    int GetCachedTextureCount() const { return static_cast<int>(m_cache.size()); }

    // Called with the texture's device handle when a texture that has one is destroyed.
    void SetDeviceReleaseHandler(std::function<void(unsigned)> handler) { m_release = std::move(handler); }
    void ReleaseDeviceHandle(unsigned iHandle) const;

private:
    VTextureManager() = default;

    std::vector<VTextureObject*> m_cache; // each holds a reference
    std::function<void(unsigned)> m_release;
};
