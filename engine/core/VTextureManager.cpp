/*
 * Turns texture names into shared, reference-counted textures. A lookup in the cache comes first;
 * only a miss goes on to the finder, the file read, the header check and the full decode. A
 * failure at any of these steps ends in a 0 x 0 texture that is cached like a good one, so a bad
 * name is not searched for or warned about again until a purge drops it. Renderable and memory
 * textures bypass the cache.
 */
#include "engine/core/VTextureManager.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/core/VPictureDecoder.h"
#include "engine/core/VTextureFinder.h"
#include "engine/core/VTextureObject.h"

#include <algorithm>
#include <new>

VTextureManager& VTextureManager::Instance()
{
    // Never destroyed: textures may be released after static destruction by an unloaded module.
    static auto* s_pInstance = new VTextureManager;
    return *s_pInstance;
}

namespace {

// From the header alone, before the decoder allocates anything for the pixels.
bool MayDecode(const std::string& file, VPictureDecoder* pDecoder)
{
    // Bytes that no decoder takes and a header that does not read share one warning.
    if (!pDecoder || !pDecoder->ReadHeader()) {
        VMessageLog::Warning("Picture '%s' is not a PNG or JPEG picture that can be read; it is not shown",
                             file.c_str());
        return false;
    }
    const int w = pDecoder->GetWidth(), h = pDecoder->GetHeight();
    if (w <= 0 || h <= 0 || w > VTextureManager::MAX_PICTURE_SIDE || h > VTextureManager::MAX_PICTURE_SIDE) {
        VMessageLog::Warning(
            "Picture '%s' is %d x %d pixels, outside the 1 to %d a side may have; it is not shown",
            file.c_str(), w, h, VTextureManager::MAX_PICTURE_SIDE);
        return false;
    }
    return true;
}

VTextureObject* DecodeFile(const char* szName, const std::string& file, const std::string& bytes)
{
    const std::unique_ptr<VPictureDecoder> pDecoder = VPictureDecoder::ForBytes(bytes);
    if (!MayDecode(file, pDecoder.get()))
        return nullptr;
    const int w = pDecoder->GetWidth(), h = pDecoder->GetHeight();
    // MayDecode has capped both sides at 8192, so this is at most 8192 x 8192 x 4 = 268435456
    // bytes and cannot overflow.
    const size_t size = size_t(w) * size_t(h) * 4;
    // Not zeroed: a large picture cut short costs only the pages its rows reached.
    const std::unique_ptr<uint8_t[]> pPixels(new (std::nothrow) uint8_t[size]);
    // A failed allocation arrives as null instead of an exception, and the order of the tests
    // keeps the decoder from writing to it.
    if (!pPixels || !pDecoder->DecodeRGBA(pPixels.get())) {
        VMessageLog::Warning("Picture '%s' could not be decoded (%s); it is not shown", file.c_str(),
                             pPixels ? pDecoder->GetError().c_str() : "out of memory");
        return nullptr;
    }
    // The texture carries the name as asked for, not the file found, because the cache compares
    // against the former: "sky.dds" must match again even when "sky.png" was read.
    auto* pTexture = new VTextureObject(szName, VTextureObject::Kind::File, w, h);
    pTexture->UpdatePixels(pPixels.get(), size);
    return pTexture;
}

VTextureObject* DecodeTexture(const char* szName)
{
    const std::string file = VTextureFinder::FindTextureFile(szName);
    std::string bytes;
    VTextureObject* pTexture = nullptr;
    if (!file.empty() && VFileManager::Instance().ReadDataFile(file, bytes, VFileManager::MAX_PICTURE_BYTES))
        pTexture = DecodeFile(szName, file, bytes);
    return pTexture ? pTexture : new VTextureObject(szName, VTextureObject::Kind::File, 0, 0);
}

} // namespace

VTextureObject* VTextureManager::Load2DTextureFromFile(const char* szFile)
{
    const char* szName = szFile ? szFile : "";
    for (VTextureObject* pTexture : m_cache)
        if (VStringUtil::EqualsNoCase(pTexture->GetName(), szName))
            return pTexture;
    VTextureObject* pTexture = DecodeTexture(szName);
    // The cache's own reference, the one PurgeUnusedTextures expects to find last.
    pTexture->AddRef();
    m_cache.push_back(pTexture);
    return pTexture;
}

VTextureObject* VTextureManager::CreateRenderableTexture(const char* szName, int iWidth, int iHeight)
{
    // Each call makes a separate texture, even for a name used before, and a purge does not reach
    // it.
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
    // A count of 1 means that only the cache still holds the texture. Entries leave the vector
    // first and are released afterwards, because a destructor may call back into this manager to
    // free its device handle, and m_cache should not be halfway through an erase then.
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
