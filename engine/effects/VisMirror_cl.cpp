#include "engine/effects/VisMirror_cl.h"

#include "engine/core/VCompiledEffect.h"

// Mirrors are made with their resolution, never by name.
V_IMPLEMENT_ABSTRACT_TYPE(VisMirror_cl, VisSceneElement_cl)

VisMirror_cl::VisMirror_cl(int iResolution) : m_iResolution(iResolution) {}

VisMirror_cl::~VisMirror_cl() = default;

void VisMirror_cl::SetSize(float fSizeX, float fSizeY)
{
    m_fSizeX = fSizeX;
    m_fSizeY = fSizeY;
}

void VisMirror_cl::SetEffect(VCompiledEffect* pEffect)
{
    m_spEffect = pEffect;
}
