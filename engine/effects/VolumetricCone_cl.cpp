#include "engine/effects/VolumetricCone_cl.h"

// Cones are made by the code that places them, never by name.
V_IMPLEMENT_ABSTRACT_TYPE(VolumetricCone_cl, VisSceneElement_cl)

void VolumetricCone_cl::SetActive(bool bActive)
{
    m_bActive = bActive;
    m_bVisibilityObjectActive = bActive;
}

void VolumetricCone_cl::SetConeAngles(float fAngleX, float fAngleY)
{
    m_fConeAngleX = fAngleX;
    m_fConeAngleY = fAngleY;
}

void VolumetricCone_cl::SetStartDistance(float fDistance, bool bRebuild)
{
    m_fStartDistance = fDistance;
    if (bRebuild)
        RebuildShape();
}

void VolumetricCone_cl::RebuildShape()
{
    m_fEndSize = m_fStartSize + m_fLength * m_fOpeningFactor;
    ++m_iRebuildCount;
}
