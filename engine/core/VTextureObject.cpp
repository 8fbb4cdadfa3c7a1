/*
 * Keeps a texture's pixels in memory with a revision that rises on each update, so that a renderer
 * can tell a stale upload. Destruction passes a device handle on to the texture manager.
 */
#include "engine/core/VTextureObject.h"

#include "engine/core/VTextureManager.h"

#include <algorithm>
#include <cstring>

VTextureObject::VTextureObject(const char* szName, Kind kind, int iWidth, int iHeight)
    : m_sName(szName ? szName : ""), m_kind(kind), m_iWidth(std::max(iWidth, 0)),
      m_iHeight(std::max(iHeight, 0))
{
    // A renderable target gets no pixel store, so UpdatePixels leaves it unchanged.
    if (kind != Kind::Renderable)
        m_pixels.assign(size_t(m_iWidth) * size_t(m_iHeight) * 4, 0);
}

VTextureObject::~VTextureObject()
{
    if (m_iDeviceHandle != 0)
        VTextureManager::Instance().ReleaseDeviceHandle(m_iDeviceHandle);
}

void VTextureObject::UpdatePixels(const uint8_t* pRGBA, size_t iBytes)
{
    // An empty texture has no pixel store for memcpy to be given, even for no bytes.
    if (!pRGBA || m_pixels.empty())
        return;
    // Input beyond the store is cut off: a 2 x 2 texture takes 16 bytes at most.
    std::memcpy(m_pixels.data(), pRGBA, std::min(iBytes, m_pixels.size()));
    ++m_iRevision;
}

void VTextureObject::SetDeviceHandle(unsigned iHandle, unsigned iUploadedRevision)
{
    m_iDeviceHandle = iHandle;
    m_iUploadedRevision = iUploadedRevision;
}
