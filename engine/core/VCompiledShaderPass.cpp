/*
 * Stores a pass's shader parameters and sampler textures. Text goes through ParseFloats into a
 * local array and reaches SetParameter only when all of it parsed, so a bad string changes neither
 * table. SetParameter writes both stages' tables, while GetParameter reads the pixel one alone.
 */
#include "engine/core/VCompiledShaderPass.h"

#include "engine/core/VCompiledEffect.h"
#include "engine/core/VTextureObject.h"

#include <charconv>
#include <cstring>

namespace {

bool IsSeparator(char c)
{
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Up to four numbers; from_chars never looks at the process locale.
bool ParseFloats(const char* szText, float value[4])
{
    const char* p = szText;
    const char* end = szText + std::strlen(szText);
    int count = 0;
    while (true) {
        while (p < end && IsSeparator(*p))
            ++p;
        if (p == end)
            break;
        // Reached only with a further number or stray text left, so a fifth value refuses the
        // whole string, while trailing separators do not.
        if (count == 4)
            return false;
        // from_chars takes a minus sign but no plus, so a plus is stepped over first.
        if (*p == '+')
            ++p;
        const auto result = std::from_chars(p, end, value[count]);
        if (result.ec != std::errc())
            return false;
        ++count;
        p = result.ptr;
        // A number must end at a separator or at the end of the text: "1.5x" is refused although
        // 1.5 was read.
        if (p < end && !IsSeparator(*p))
            return false;
    }
    return count > 0;
}

} // namespace

VCompiledShaderPass::VCompiledShaderPass(VCompiledEffect* pSourceEffect) : m_spSourceEffect(pSourceEffect) {}

VCompiledShaderPass::~VCompiledShaderPass() = default;

const char* VCompiledShaderPass::GetSourceEffectName() const
{
    return m_spSourceEffect ? m_spSourceEffect->GetEffectName().c_str() : "";
}

VShaderConstantTable& VCompiledShaderPass::GetConstantTable(int iStage)
{
    return m_tables[iStage == STAGE_VERTEX ? STAGE_VERTEX : STAGE_PIXEL];
}

const VShaderConstantTable& VCompiledShaderPass::GetConstantTable(int iStage) const
{
    return m_tables[iStage == STAGE_VERTEX ? STAGE_VERTEX : STAGE_PIXEL];
}

void VCompiledShaderPass::SetParameter(const char* szName, const float value[4])
{
    for (VShaderConstantTable& table : m_tables)
        table.SetValue(szName, value);
}

bool VCompiledShaderPass::SetParameterFromText(const char* szName, const char* szText)
{
    // The zeros stand for components the text leaves out: "0.5, 2" sets 0.5, 2, 0, 0.
    float value[4] = {0, 0, 0, 0};
    if (!szName || !szText || !ParseFloats(szText, value))
        return false;
    SetParameter(szName, value);
    return true;
}

bool VCompiledShaderPass::GetParameter(const char* szName, float value[4]) const
{
    return GetConstantTable(STAGE_PIXEL).GetValue(szName, value);
}

void VCompiledShaderPass::SetSamplerTexture(int iSampler, VTextureObject* pTexture)
{
    if (iSampler >= 0 && iSampler < MAX_SAMPLERS)
        m_spSamplers[iSampler] = pTexture;
}

VTextureObject* VCompiledShaderPass::GetSamplerTexture(int iSampler) const
{
    return iSampler >= 0 && iSampler < MAX_SAMPLERS ? m_spSamplers[iSampler].GetPtr() : nullptr;
}
