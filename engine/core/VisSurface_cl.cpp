#include "engine/core/VisSurface_cl.h"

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
