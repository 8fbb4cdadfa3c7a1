#include "engine/effects/VisParticleEffect_cl.h"

#include "engine/effects/VisParticleConstraint_cl.h"
#include "engine/effects/VisParticleEffectFile_cl.h"

#include <algorithm>

// Effects come from their file, never by name.
V_IMPLEMENT_ABSTRACT_TYPE(VisParticleEffect_cl, VisSceneElement_cl)

namespace {

// The affect mask has one bit per layer, so only the first 32 layers can be selected.
constexpr int kMaskBits = 32;

bool SelectsAnyLayer(uint32_t iMask, int iLayerCount)
{
    const int layers = std::min(iLayerCount, kMaskBits);
    const uint32_t layerBits = layers >= kMaskBits ? 0xFFFFFFFFu : (1u << layers) - 1u;
    return (iMask & layerBits) != 0;
}

} // namespace

VisParticleEffect_cl::VisParticleEffect_cl(VisParticleEffectFile_cl* pSourceFile)
    : m_spSourceFile(pSourceFile)
{
}

VisParticleEffect_cl::~VisParticleEffect_cl() = default;

int VisParticleEffect_cl::GetLayerCount() const
{
    return m_spSourceFile ? static_cast<int>(m_spSourceFile->GetLayers().size()) : 0;
}

bool VisParticleEffect_cl::AddConstraint(VisParticleConstraint_cl* pConstraint, bool bCheckInfluence)
{
    if (bCheckInfluence && pConstraint && !SelectsAnyLayer(pConstraint->GetAffectBitMask(), GetLayerCount()))
        return false;
    return m_constraints.Add(pConstraint);
}
