// A texture as the engine holds it: a picture loaded from a file, a renderable target that a
// render context paints, or a 2-D texture the game fills from memory. Headless a texture is its
// size and, for loaded and game-filled ones, its RGBA8 pixels; the GL back-end keeps the device
// texture in the handle and re-uploads the pixels whenever the revision changes.
#pragma once

#include "engine/base/VRefCounter.h"

#include <cstdint>
#include <string>
#include <vector>

class VTextureObject : public VRefCounter
{
public:
    enum class Kind
    {
        File,
        Renderable,
        Memory,
    };
    // Set on every texture a render context draws into.
    static constexpr unsigned FLAG_RENDER_TARGET = 0x200;
    // A target that is the window itself: drawing into it draws on screen.
    static constexpr unsigned FLAG_SCREEN = 0x400;
    // Read by a pass, it holds the finished scene as drawn so far.
    static constexpr unsigned FLAG_SCENE_COLOR = 0x800;

    VTextureObject(const char* szName, Kind kind, int iWidth, int iHeight);

    const std::string& GetName() const { return m_sName; }
    Kind GetKind() const { return m_kind; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    // A file texture whose picture was not found or not readable has no size and draws as
    // untextured geometry.
    bool IsLoaded() const { return m_iWidth > 0 && m_iHeight > 0; }

    void AddFlags(unsigned iFlags) { m_iFlags |= iFlags; }
    unsigned GetFlags() const { return m_iFlags; }

    // Width x height x 4 bytes, row by row from the top; shorter input fills what it covers.
    void UpdatePixels(const uint8_t* pRGBA, size_t iBytes);
    const std::vector<uint8_t>& GetPixels() const { return m_pixels; }
    unsigned GetRevision() const { return m_iRevision; }

    // The back-end's own object for this texture (0 while it has none).
    void SetDeviceHandle(unsigned iHandle, unsigned iUploadedRevision);
    unsigned GetDeviceHandle() const { return m_iDeviceHandle; }
    unsigned GetUploadedRevision() const { return m_iUploadedRevision; }

protected:
    ~VTextureObject() override;

private:
    std::string m_sName;
    Kind m_kind;
    int m_iWidth;
    int m_iHeight;
    unsigned m_iFlags = 0;
    std::vector<uint8_t> m_pixels;
    unsigned m_iRevision = 0;
    unsigned m_iDeviceHandle = 0;
    unsigned m_iUploadedRevision = 0;
};
