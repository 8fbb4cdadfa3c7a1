/*
 * Hands out GL textures for engine texture objects and keeps one map entry for each name it
 * generates. The object carries that name as its device handle, so a lookup runs from object to
 * handle to entry. GetTexture creates the texture on a miss and uploads it again when the
 * revisions differ; GetFramebuffer goes through GetTexture and then adds the drawing attachments
 * on demand. Entries hold plain pointers to the objects, so Release has to drop an entry before
 * its object dies. Init comes first, and DeInit needs the context still current, because no
 * destructor frees GL objects.
 */
#include "engine/backend/gl/VGLTextureCache.h"

#include "engine/base/VMessageLog.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"

#include <epoxy/gl.h>

namespace {

bool IsRenderable(const VTextureObject& texture)
{
    return texture.GetKind() == VTextureObject::Kind::Renderable;
}

// Acts on whatever texture is bound to GL_TEXTURE_2D, so Create binds the new name first.
void SetSampling(const VTextureObject& texture)
{
    // File pictures tile across the world and are seen from afar; the others are drawn 1:1.
    const bool bFile = texture.GetKind() == VTextureObject::Kind::File;
    const GLint wrap = bFile ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Only file pictures get mipmaps in Upload; a mipmap filter on the others would leave them
    // incomplete, and they would not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bFile ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

} // namespace

VGLTextureCache& VGLTextureCache::Instance()
{
    static VGLTextureCache cache;
    return cache;
}

void VGLTextureCache::Init()
{
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_iWhite);
    glBindTexture(GL_TEXTURE_2D, m_iWhite);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    VTextureManager::Instance().SetDeviceReleaseHandler([this](unsigned iHandle) { Release(iHandle); });
}

void VGLTextureCache::DeInit()
{
    // The old handler holds this and erases from m_entries, so it is taken out before the loop
    // walks that map.
    VTextureManager::Instance().SetDeviceReleaseHandler({});
    for (auto& [handle, entry] : m_entries) {
        entry.pTexture->SetDeviceHandle(0, 0);
        DeleteObjects(handle, entry);
    }
    m_entries.clear();
    if (m_iWhite)
        glDeleteTextures(1, &m_iWhite);
    m_iWhite = 0;
}

// Creating or uploading binds the texture to the active texture unit, while the other paths bind
// nothing. Callers therefore select their unit first and bind the returned name themselves.
unsigned VGLTextureCache::GetTexture(VTextureObject* pTexture)
{
    if (!pTexture || !pTexture->IsLoaded())
        return m_iWhite;
    const unsigned handle = pTexture->GetDeviceHandle();
    // A handle that is not in the map is treated like no handle at all, and the object gets a
    // fresh texture.
    if (handle == 0 || !m_entries.contains(handle))
        return Create(*pTexture);
    // A renderable's picture is made by GL drawing, so a changed revision must not overwrite it
    // with pixels from memory.
    if (!IsRenderable(*pTexture) && pTexture->GetUploadedRevision() != pTexture->GetRevision()) {
        glBindTexture(GL_TEXTURE_2D, handle);
        Upload(*pTexture);
    }
    return handle;
}

unsigned VGLTextureCache::Create(VTextureObject& texture)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    SetSampling(texture);
    m_entries[name] = Entry{&texture};
    // The handle is set before Upload, which reads it back from the object when it records the
    // revision.
    texture.SetDeviceHandle(name, texture.GetRevision());
    // A render target only gets storage here; its contents are undefined until something is drawn
    // or cleared into it.
    if (IsRenderable(texture))
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.GetWidth(), texture.GetHeight(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    else
        Upload(texture);
    return name;
}

void VGLTextureCache::Upload(VTextureObject& texture)
{
    // Rows follow each other without padding: a row 3 pixels wide takes 12 bytes, where an
    // alignment of 8 would make GL step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.GetWidth(), texture.GetHeight(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.GetPixels().data());
    // Replacing level 0 leaves the smaller levels as they were, so they are rebuilt after each
    // upload.
    if (texture.GetKind() == VTextureObject::Kind::File)
        glGenerateMipmap(GL_TEXTURE_2D);
    // The handle stays the same and only the revision moves on, which stops GetTexture from
    // uploading again at the next call.
    texture.SetDeviceHandle(texture.GetDeviceHandle(), texture.GetRevision());
}

unsigned VGLTextureCache::GetFramebuffer(VTextureObject& target)
{
    if (!IsRenderable(target))
        return 0;
    // For an unloaded target GetTexture returns the white texture, which has no entry, so the
    // search fails and the result is 0.
    auto it = m_entries.find(GetTexture(&target));
    if (it == m_entries.end() || it->second.bTargetFailed)
        return 0;
    Entry& entry = it->second;
    if (!entry.iFramebuffer && !AttachFramebuffer(it->first, entry)) {
        VMessageLog::Warning("Render target '%s' (%dx%d) cannot be drawn into", target.GetName().c_str(),
                             target.GetWidth(), target.GetHeight());
        // Remembered until the entry goes, so a refused target is neither tried nor reported again
        // at each call.
        entry.bTargetFailed = true;
    }
    return entry.iFramebuffer;
}

bool VGLTextureCache::AttachFramebuffer(unsigned iTexture, Entry& entry)
{
    const VTextureObject& target = *entry.pTexture;
    glGenRenderbuffers(1, &entry.iDepthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, entry.iDepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.GetWidth(), target.GetHeight());
    glGenFramebuffers(1, &entry.iFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, entry.iFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, iTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              entry.iDepthStencil);
    const bool bComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Framebuffer 0 is bound afterwards, whatever was bound before; the caller binds its own
    // target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (bComplete)
        return true;
    glDeleteFramebuffers(1, &entry.iFramebuffer);
    glDeleteRenderbuffers(1, &entry.iDepthStencil);
    // Zeroed names make GetFramebuffer return 0 and keep DeleteObjects from deleting them a second
    // time.
    entry.iFramebuffer = entry.iDepthStencil = 0;
    return false;
}

void VGLTextureCache::Release(unsigned iHandle)
{
    auto it = m_entries.find(iHandle);
    if (it == m_entries.end())
        return;
    // The GL objects go first, as the names of the attachments are lost once the entry is erased.
    DeleteObjects(iHandle, it->second);
    m_entries.erase(it);
}

void VGLTextureCache::DeleteObjects(unsigned iHandle, Entry& entry)
{
    if (entry.iFramebuffer)
        glDeleteFramebuffers(1, &entry.iFramebuffer);
    if (entry.iDepthStencil)
        glDeleteRenderbuffers(1, &entry.iDepthStencil);
    glDeleteTextures(1, &iHandle);
}
