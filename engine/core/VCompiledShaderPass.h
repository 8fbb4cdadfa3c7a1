// One pass of a shader technique: the effect it was compiled from and the constant tables of its
// vertex and pixel stages. Parameters are set by name, from floats or from text, in both tables,
// which is how the weather and the vegetation reach the scene's materials.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VShaderConstantTable.h"

class VCompiledEffect;
class VTextureObject;

class VCompiledShaderPass : public VRefCounter
{
public:
    static constexpr int STAGE_VERTEX = 0;
    static constexpr int STAGE_PIXEL = 1;
    static constexpr int STAGE_COUNT = 2;

    explicit VCompiledShaderPass(VCompiledEffect* pSourceEffect);

    VCompiledEffect* GetSourceEffect() const { return m_spSourceEffect.GetPtr(); }
    // The effect's name, or "" for a pass without one.
    const char* GetSourceEffectName() const;

    // Stages outside 0..1 reach the pixel table.
    VShaderConstantTable& GetConstantTable(int iStage);
    const VShaderConstantTable& GetConstantTable(int iStage) const;

    // Into both stages' tables.
    void SetParameter(const char* szName, const float value[4]);
    // "x, y, z, w" in the C locale, commas or blanks between; missing components are 0. False,
    // setting nothing, when the text does not start with a number or holds more than four.
    bool SetParameterFromText(const char* szName, const char* szText);
    // The value in the pixel table (both tables hold the same unless a caller wrote one alone).
    bool GetParameter(const char* szName, float value[4]) const;

    static constexpr int MAX_SAMPLERS = 4;
    // The texture a sampler reads; null outside 0..MAX_SAMPLERS-1. The pass holds a reference.
    void SetSamplerTexture(int iSampler, VTextureObject* pTexture);
    VTextureObject* GetSamplerTexture(int iSampler) const;
    // The back-end re-binds the samplers of a pass whose sampler states were marked changed.
    void MarkSamplerStatesChanged() { ++m_iSamplerRevision; }
    unsigned GetSamplerRevision() const { return m_iSamplerRevision; }

protected:
    ~VCompiledShaderPass() override;

private:
    VSmartPtr<VCompiledEffect> m_spSourceEffect;
    VShaderConstantTable m_tables[STAGE_COUNT];
    VSmartPtr<VTextureObject> m_spSamplers[MAX_SAMPLERS];
    unsigned m_iSamplerRevision = 0;
};
