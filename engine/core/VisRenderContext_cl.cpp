/*
 * Keeps the view state a render loop draws with: clip planes, field of view, camera, targets and
 * textures. A file-wide pointer names the context being rendered; Execute sets it around the
 * loop's callback and the getter falls back to the main context when it is null. Camera position
 * and rotation pass through GetCameraContext, so a context that borrows a camera reads and writes
 * the lender's values, while field of view and clip planes stay its own.
 */
#include "engine/core/VisRenderContext_cl.h"

#include "engine/base/VVector.h"
#include "engine/core/IVisRenderLoop_cl.h"
#include "engine/core/VSceneCamera.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisVisibilityCollector_cl.h"

#include <cstring>

namespace {

VisRenderContext_cl* g_pCurrentContext = nullptr;

// Bounds check shared by targets and textures: indices 0 to 3 pass, while -1 and 4 make a setter
// do nothing and a getter return null.
bool IsSlot(int iIndex)
{
    return iIndex >= 0 && iIndex < VisRenderContext_cl::MAX_TEXTURE_SLOTS;
}

} // namespace

VisRenderContext_cl::VisRenderContext_cl() = default;
VisRenderContext_cl::~VisRenderContext_cl()
{
    // A context destroyed while current must not stay in the pointer, or GetCurrentContext would
    // return a dangling reference. Null sends it back to the main context.
    if (g_pCurrentContext == this)
        g_pCurrentContext = nullptr;
}

VisRenderContext_cl& VisRenderContext_cl::GetMainRenderContext()
{
    // Never destroyed: components of an unloaded module may still point at it.
    static VisRenderContext_cl* s_pContext = [] {
        auto* pContext = new VisRenderContext_cl;
        // This reference belongs to the static pointer, so a temporary holder such as the one in
        // Execute cannot release the last one and delete the main context.
        pContext->AddRef();
        auto* pCollector = new VisVisibilityCollector_cl(*pContext);
        pCollector->SetFilterMask(MAIN_VIEW_FILTER_MASK);
        pContext->SetVisibilityCollector(pCollector);
        return pContext;
    }();
    return *s_pContext;
}

VisRenderContext_cl& VisRenderContext_cl::GetCurrentContext()
{
    return g_pCurrentContext ? *g_pCurrentContext : GetMainRenderContext();
}

void VisRenderContext_cl::SetCurrentContext(VisRenderContext_cl* pContext)
{
    g_pCurrentContext = pContext;
}

void VisRenderContext_cl::SetFOV(float fHorizontal, float fVertical)
{
    m_fFovX = fHorizontal;
    m_fFovY = fVertical;
}

void VisRenderContext_cl::SetClipPlanes(float fNear, float fFar)
{
    m_fNear = fNear;
    m_fFar = fFar;
}

VisRenderContext_cl& VisRenderContext_cl::GetCameraContext()
{
    // Follows the chain of sources to its end: if A borrows from B and B from C, A uses C's
    // camera. A context set as its own source counts as having none, which stops the recursion
    // there.
    return m_pCameraSource && m_pCameraSource != this ? m_pCameraSource->GetCameraContext() : *this;
}

const VisRenderContext_cl& VisRenderContext_cl::GetCameraContext() const
{
    return m_pCameraSource && m_pCameraSource != this ? m_pCameraSource->GetCameraContext() : *this;
}

void VisRenderContext_cl::SetCameraPosition(float x, float y, float z)
{
    // On a context that borrows its camera this moves the lender's camera, and with it the view of
    // the other contexts that share it.
    float* pPosition = GetCameraContext().m_vCameraPosition;
    pPosition[0] = x;
    pPosition[1] = y;
    pPosition[2] = z;
}

const float* VisRenderContext_cl::GetCameraPosition() const
{
    return GetCameraContext().m_vCameraPosition;
}

void VisRenderContext_cl::GetCameraPosition(float position[3]) const
{
    // The size comes from the member array, three floats, because the getter returns a bare
    // pointer whose own size would be wrong here.
    std::memcpy(position, GetCameraPosition(), sizeof(m_vCameraPosition));
}

void VisRenderContext_cl::SetCameraRotation(const VisMatrix3x3& rotation)
{
    GetCameraContext().m_mCameraRotation = rotation;
}

const VisMatrix3x3& VisRenderContext_cl::GetCameraRotation() const
{
    return GetCameraContext().m_mCameraRotation;
}

void VisRenderContext_cl::GetTraceDirection(float fScreenX, float fScreenY, float fLength,
                                            float vDirection[3]) const
{
    const VVideoConfig& video = VVideo::GetConfig();
    const VSceneCamera camera = VSceneCamera::FromContext(*this, video.m_iXRes, video.m_iYRes);
    FromVec3(camera.TraceDirection(fScreenX, fScreenY, video.m_iXRes, video.m_iYRes) * fLength, vDirection);
}

void VisRenderContext_cl::SetRenderTarget(int iIndex, VTextureObject* pTexture)
{
    if (IsSlot(iIndex))
        m_spTargets[iIndex] = pTexture;
}

VTextureObject* VisRenderContext_cl::GetRenderTarget(int iIndex) const
{
    return IsSlot(iIndex) ? m_spTargets[iIndex].GetPtr() : nullptr;
}

void VisRenderContext_cl::SetDepthStencilTarget(VTextureObject* pTexture)
{
    m_spDepthStencil = pTexture;
}

VTextureObject* VisRenderContext_cl::GetDepthStencilTarget() const
{
    return m_spDepthStencil.GetPtr();
}

void VisRenderContext_cl::SetTexture(int iSlot, VTextureObject* pTexture)
{
    if (IsSlot(iSlot))
        m_spTextures[iSlot] = pTexture;
}

VTextureObject* VisRenderContext_cl::GetTexture(int iSlot) const
{
    return IsSlot(iSlot) ? m_spTextures[iSlot].GetPtr() : nullptr;
}

void VisRenderContext_cl::SetRenderLoop(IVisRenderLoop_cl* pLoop)
{
    m_spRenderLoop = pLoop;
}

IVisRenderLoop_cl* VisRenderContext_cl::GetRenderLoop() const
{
    return m_spRenderLoop.GetPtr();
}

void VisRenderContext_cl::Execute()
{
    if (!m_spRenderLoop)
        return;
    // Held for the call: a loop may drop the last other reference to its own context.
    VSmartPtr<VisRenderContext_cl> self(this);
    // The loop gets its own reference too, since the callback may replace this context's render
    // loop while that loop is still running.
    VSmartPtr<IVisRenderLoop_cl> loop(m_spRenderLoop);
    // Saved rather than reset to null, so a loop that executes another context finds itself
    // current again when the inner call returns.
    VisRenderContext_cl* pPrevious = g_pCurrentContext;
    g_pCurrentContext = this;
    loop->OnDoRenderLoop(m_pUserData);
    g_pCurrentContext = pPrevious;
}
