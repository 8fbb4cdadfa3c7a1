/*
 * Builds and hands out a technique's passes. The constructor makes each one from the technique's
 * own effect through AddPass; a count of zero or less leaves the list empty.
 */
#include "engine/core/VCompiledTechnique.h"

#include "engine/core/VCompiledEffect.h"
#include "engine/core/VCompiledShaderPass.h"

VCompiledTechnique::VCompiledTechnique(VCompiledEffect* pSourceEffect, int iPassCount)
    : m_spSourceEffect(pSourceEffect)
{
    for (int i = 0; i < iPassCount; ++i)
        AddPass(new VCompiledShaderPass(pSourceEffect));
}

VCompiledTechnique::~VCompiledTechnique() = default;

const char* VCompiledTechnique::GetSourceEffectName() const
{
    return m_spSourceEffect ? m_spSourceEffect->GetEffectName().c_str() : "";
}

void VCompiledTechnique::AddPass(VCompiledShaderPass* pPass)
{
    if (pPass)
        m_passes.emplace_back(pPass);
}

VCompiledShaderPass* VCompiledTechnique::GetPass(int iIndex) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return iIndex >= 0 && iIndex < GetPassCount() ? m_passes[size_t(iIndex)].GetPtr() : nullptr;
}
