/*
 * Runs one placed particle effect: it makes a particle group for each layer of its file and steps
 * them whenever the engine reports the scene update as finished. Drawing and simulation are
 * decided separately, so an effect hidden by its visible bitmask keeps moving and emitting, while
 * one outside the scene only plays out its living particles.
 */
#include "engine/effects/VisParticleEffect_cl.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/effects/VisParticleConstraint_cl.h"
#include "engine/effects/VisParticleEffectFile_cl.h"
#include "engine/effects/VisParticleEffectLayer_cl.h"

#include <algorithm>

// Effects come from their file, never by name.
V_IMPLEMENT_ABSTRACT_TYPE(VisParticleEffect_cl, VisSceneElement_cl)

namespace {

// The affect mask has one bit per layer, so only the first 32 layers can be selected.
constexpr int kMaskBits = 32;

// True when the mask has a bit for a layer that exists. With 3 layers the layer bits are binary
// 111, so a mask of 8 selects nothing; with no layers the answer is false.
bool SelectsAnyLayer(uint32_t iMask, int iLayerCount)
{
    const int layers = std::min(iLayerCount, kMaskBits);
    // Shifting a 32-bit value by 32 is undefined, so a full set of layers gets its mask directly.
    const uint32_t layerBits = layers >= kMaskBits ? 0xFFFFFFFFu : (1u << layers) - 1u;
    return (iMask & layerBits) != 0;
}

} // namespace

VisParticleEffect_cl::VisParticleEffect_cl(VisParticleEffectFile_cl* pSourceFile)
    : m_spSourceFile(pSourceFile)
{
    if (m_spSourceFile)
        for (const VisParticleLayerDesc& layer : m_spSourceFile->GetLayers())
            m_layers.push_back(std::make_unique<VisParticleEffectLayer_cl>(layer));
    VisEngineEvents::OnUpdateSceneFinished.RegisterCallback(this);
}

VisParticleEffect_cl::~VisParticleEffect_cl()
{
    // Pairs with the registration in the constructor; without it the event could still call a
    // destroyed effect.
    VisEngineEvents::OnUpdateSceneFinished.DeregisterCallback(this);
}

void VisParticleEffect_cl::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData && pData->m_pSender == &VisEngineEvents::OnUpdateSceneFinished)
        Update(VTimer::Instance().GetTimeDifference());
}

void VisParticleEffect_cl::Update(float dt)
{
    const bool bShown = IsInScene() && GetVisibleBitmask() != 0;
    const VisMatrix3x3& r = GetRotationMatrix();
    // The third column of the rotation matrix serves as the up axis along which new particles
    // leave.
    const float up[3] = {r.m[0][2], r.m[1][2], r.m[2][2]};
    for (const std::unique_ptr<VisParticleEffectLayer_cl>& pLayer : m_layers) {
        // Set even while paused, so a frozen effect can still be hidden or shown.
        pLayer->SetDrawCount(bShown ? VisParticleGroup_cl::DRAW_ALL : 0);
        if (!m_bPaused)
            pLayer->Update(dt, GetPosition(), up, m_fScaling, !m_bHalted && IsInScene());
    }
}

const VisParticleEffectLayer_cl* VisParticleEffect_cl::GetLayer(int iIndex) const
{
    return iIndex >= 0 && iIndex < static_cast<int>(m_layers.size()) ? m_layers[size_t(iIndex)].get()
                                                                     : nullptr;
}

int VisParticleEffect_cl::GetLayerCount() const
{
    return m_spSourceFile ? static_cast<int>(m_spSourceFile->GetLayers().size()) : 0;
}

bool VisParticleEffect_cl::AddConstraint(VisParticleConstraint_cl* pConstraint, bool bCheckInfluence)
{
    // A null constraint skips the mask test and is refused by Add instead.
    if (bCheckInfluence && pConstraint && !SelectsAnyLayer(pConstraint->GetAffectBitMask(), GetLayerCount()))
        return false;
    return m_constraints.Add(pConstraint);
}
