/*
 * Keeps a material's name, technique, texture and user data; user data is searched in its stored
 * order, so the first of two equal keys wins.
 */
#include "engine/core/VisSurface_cl.h"

#include "engine/base/VStringUtil.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VTextureObject.h"

VisSurface_cl::VisSurface_cl(const char* szName, VCompiledTechnique* pTechnique)
    : m_sName(szName ? szName : ""), m_spTechnique(pTechnique)
{
}

VisSurface_cl::~VisSurface_cl() = default;

void VisSurface_cl::SetTechnique(VCompiledTechnique* pTechnique)
{
    m_spTechnique = pTechnique;
}

void VisSurface_cl::SetBaseTexture(VTextureObject* pTexture)
{
    m_spBaseTexture = pTexture;
}

const std::string& VisSurface_cl::GetUserData(const char* szKey) const
{
    // Static, so the reference returned for a missing or null key stays valid after the call.
    static const std::string s_none;
    for (const auto& [key, text] : m_UserData)
        if (szKey && VStringUtil::EqualsNoCase(key, szKey))
            return text;
    return s_none;
}
