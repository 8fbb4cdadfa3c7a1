// A shader technique: the effect it was made from and its passes, drawn in order. A surface
// holds one; game code walks its passes to set parameters by name.
#pragma once

#include "engine/base/VRefCounter.h"

#include <vector>

class VCompiledEffect;
class VCompiledShaderPass;

class VCompiledTechnique : public VRefCounter
{
public:
    // With that many passes, each compiled from the same effect.
    explicit VCompiledTechnique(VCompiledEffect* pSourceEffect, int iPassCount = 1);

    VCompiledEffect* GetSourceEffect() const { return m_spSourceEffect.GetPtr(); }
    // The effect's name, or "" for a technique without one.
    const char* GetSourceEffectName() const;

    // Takes a reference; null is ignored.
    void AddPass(VCompiledShaderPass* pPass);
    int GetPassCount() const { return static_cast<int>(m_passes.size()); }
    // Null outside 0..count-1.
    VCompiledShaderPass* GetPass(int iIndex) const;

protected:
    ~VCompiledTechnique() override;

private:
    VSmartPtr<VCompiledEffect> m_spSourceEffect;
    std::vector<VSmartPtr<VCompiledShaderPass>> m_passes;
};
