#include "engine/core/VTextureManager.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/core/VTextureFinder.h"
#include "engine/core/VTextureObject.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
// The decoder is not made for hostile files: only the formats the data ships are compiled in.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

#include <algorithm>
#include <string_view>

VTextureManager& VTextureManager::Instance()
{
    // Never destroyed: textures may be released after static destruction by an unloaded module.
    static auto* s_pInstance = new VTextureManager;
    return *s_pInstance;
}

namespace {

const stbi_uc* Bytes(const std::string& bytes)
{
    return reinterpret_cast<const stbi_uc*>(bytes.data());
}

// The decoder copies a PNG's first image data chunk from a null buffer when that chunk is empty.
bool StartsWithEmptyImageData(std::string_view bytes)
{
    constexpr size_t kSignature = 8, kLengthAndType = 8, kChecksum = 4;
    if (!bytes.starts_with("\x89PNG"))
        return false;
    for (size_t at = kSignature; at + kLengthAndType <= bytes.size();) {
        const auto* pLength = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const size_t length =
            size_t(pLength[0]) << 24 | size_t(pLength[1]) << 16 | size_t(pLength[2]) << 8 | pLength[3];
        if (bytes.substr(at + 4, 4) == "IDAT")
            return length == 0;
        at += kLengthAndType + length + kChecksum;
    }
    return false;
}

// From the header alone, before the decoder allocates anything for the pixels.
bool MayDecode(const std::string& file, const std::string& bytes)
{
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(Bytes(bytes), int(bytes.size()), &w, &h, &channels) ||
        StartsWithEmptyImageData(bytes)) {
        VMessageLog::Warning("Picture '%s' is not a PNG or JPEG picture that can be read; it is not shown",
                             file.c_str());
        return false;
    }
    if (w <= 0 || h <= 0 || w > VTextureManager::MAX_PICTURE_SIDE || h > VTextureManager::MAX_PICTURE_SIDE) {
        VMessageLog::Warning(
            "Picture '%s' is %d x %d pixels, outside the 1 to %d a side may have; it is not shown",
            file.c_str(), w, h, VTextureManager::MAX_PICTURE_SIDE);
        return false;
    }
    return true;
}

VTextureObject* DecodeTexture(const char* szName)
{
    const std::string file = VTextureFinder::FindTextureFile(szName);
    std::string bytes;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pPixels = nullptr;
    if (!file.empty() &&
        VFileManager::Instance().ReadDataFile(file, bytes, VFileManager::MAX_PICTURE_BYTES) &&
        MayDecode(file, bytes))
        pPixels = stbi_load_from_memory(Bytes(bytes), int(bytes.size()), &w, &h, &channels, 4);
    if (!pPixels || w <= 0 || h <= 0) {
        stbi_image_free(pPixels);
        return new VTextureObject(szName, VTextureObject::Kind::File, 0, 0);
    }
    auto* pTexture = new VTextureObject(szName, VTextureObject::Kind::File, w, h);
    pTexture->UpdatePixels(pPixels, size_t(w) * size_t(h) * 4);
    stbi_image_free(pPixels);
    return pTexture;
}

} // namespace

VTextureObject* VTextureManager::Load2DTextureFromFile(const char* szFile)
{
    const char* szName = szFile ? szFile : "";
    for (VTextureObject* pTexture : m_cache)
        if (VStringUtil::EqualsNoCase(pTexture->GetName(), szName))
            return pTexture;
    VTextureObject* pTexture = DecodeTexture(szName);
    pTexture->AddRef();
    m_cache.push_back(pTexture);
    return pTexture;
}

VTextureObject* VTextureManager::CreateRenderableTexture(const char* szName, int iWidth, int iHeight)
{
    auto* pTexture = new VTextureObject(szName, VTextureObject::Kind::Renderable, iWidth, iHeight);
    pTexture->AddFlags(VTextureObject::FLAG_RENDER_TARGET);
    return pTexture;
}

VTextureObject* VTextureManager::Create2DTexture(const char* szName, int iWidth, int iHeight)
{
    return new VTextureObject(szName, VTextureObject::Kind::Memory, iWidth, iHeight);
}

void VTextureManager::PurgeUnusedTextures()
{
    std::vector<VTextureObject*> unused;
    std::erase_if(m_cache, [&](VTextureObject* pTexture) {
        if (pTexture->GetRefCount() != 1)
            return false;
        unused.push_back(pTexture);
        return true;
    });
    for (VTextureObject* pTexture : unused)
        pTexture->Release();
}

void VTextureManager::ReleaseDeviceHandle(unsigned iHandle) const
{
    if (m_release)
        m_release(iHandle);
}
