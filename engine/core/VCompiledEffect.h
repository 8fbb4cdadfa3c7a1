// A shader effect made from a loaded shader library: the effect's name and the parameter string
// it was created with. Mirrors and vehicle surfaces hold one by reference; headless it is the
// record a renderer would compile.
#pragma once

#include "engine/base/VRefCounter.h"

#include <string>

class VCompiledEffect : public VRefCounter
{
public:
    VCompiledEffect(const char* szEffectName, const char* szParameters, int iFlags)
        : m_sEffectName(szEffectName ? szEffectName : ""), m_sParameters(szParameters ? szParameters : ""),
          m_iFlags(iFlags)
    {
    }

    const std::string& GetEffectName() const { return m_sEffectName; }
    const std::string& GetParameterString() const { return m_sParameters; }
    int GetFlags() const { return m_iFlags; }

protected:
    ~VCompiledEffect() override = default;

private:
    std::string m_sEffectName;
    std::string m_sParameters;
    int m_iFlags;
};
