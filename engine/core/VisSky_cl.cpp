/*
 * Keeps the layers of a sky and the one sky that is active for the whole process. Setters reach a
 * layer through GetLayer, whose null result for a bad index turns them into no-ops. The layer
 * count therefore has to be set before the layers are filled.
 */
#include "engine/core/VisSky_cl.h"

#include "engine/core/VTextureFinder.h"

#include <algorithm>
#include <cmath>

namespace {

// Returned by reference, so SetActiveSky assigns into the one shared pointer; assigning null
// leaves no active sky.
VSmartPtr<VisSky_cl>& ActiveSky()
{
    // Never destroyed: the sky may be held by a module that is gone at process exit.
    static auto* s_pSky = new VSmartPtr<VisSky_cl>;
    return *s_pSky;
}

} // namespace

VisSky_cl::VisSky_cl(int iLayerCount)
{
    SetLayerCount(iLayerCount);
}

VisSky_cl::~VisSky_cl() = default;

void VisSky_cl::SetLayerCount(int iCount)
{
    m_layers.resize(size_t(std::max(iCount, 0)));
}

// The pointer leads into the vector, so a later SetLayerCount can invalidate it.
VisSky_cl::Layer* VisSky_cl::GetLayer(int iIndex)
{
    return iIndex >= 0 && iIndex < GetLayerCount() ? &m_layers[size_t(iIndex)] : nullptr;
}

const VisSky_cl::Layer* VisSky_cl::GetLayer(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetLayerCount() ? &m_layers[size_t(iIndex)] : nullptr;
}

void VisSky_cl::SetLayerMapping(int iLayer, int iMappingMode, float fFactor)
{
    if (Layer* pLayer = GetLayer(iLayer)) {
        pLayer->m_iMappingMode = iMappingMode;
        pLayer->m_fFactor = fFactor;
    }
}

void VisSky_cl::SetLayerCubeMap(int iLayer, const char* szRight, const char* szLeft, const char* szFront,
                                const char* szBack, const char* szTop, const char* szBottom)
{
    Layer* pLayer = GetLayer(iLayer);
    if (!pLayer)
        return;
    // The order has to match the FACE_ constants, since the position here becomes the index into
    // m_Faces and m_ResolvedFaces.
    const char* faces[FACE_COUNT] = {szRight, szLeft, szFront, szBack, szTop, szBottom};
    for (int i = 0; i < FACE_COUNT; ++i) {
        pLayer->m_Faces[i] = faces[i] ? faces[i] : "";
        pLayer->m_ResolvedFaces[i] = VTextureFinder::FindTextureFile(faces[i]);
    }
}

void VisSky_cl::SetLayerWeight(int iLayer, float fWeight)
{
    Layer* pLayer = GetLayer(iLayer);
    // NaN has to be caught first because std::clamp would let it through: its comparisons are all
    // false.
    if (pLayer && !std::isnan(fWeight))
        pLayer->m_fWeight = std::clamp(fWeight, 0.0f, 1.0f);
}

float VisSky_cl::GetLayerWeight(int iLayer) const
{
    const Layer* pLayer = GetLayer(iLayer);
    return pLayer ? pLayer->m_fWeight : 0.0f;
}

void VisSky_cl::SetActiveSky(VisSky_cl* pSky)
{
    ActiveSky() = pSky;
}

VisSky_cl* VisSky_cl::GetActiveSky()
{
    return ActiveSky().GetPtr();
}
