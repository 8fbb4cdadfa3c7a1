#include "engine/effects/VProjectedWallmark.h"

// Wallmarks are made by the code that places them, never by name.
V_IMPLEMENT_ABSTRACT_TYPE(VProjectedWallmark, VisSceneElement_cl)

void VProjectedWallmark::SetConeAngles(float fAngleX, float fAngleY)
{
    m_fConeAngleX = fAngleX;
    m_fConeAngleY = fAngleY;
}
