/*
 * Stores what a light is set to; nothing here lights, animates or checks a value. The setters
 * overwrite whole groups, so a caller that changes one mask or shadow flag passes the other again.
 */
#include "engine/core/VisLightSource_cl.h"

// Lights are made with their type, never by name.
V_IMPLEMENT_ABSTRACT_TYPE(VisLightSource_cl, VisSceneElement_cl)

VisLightSource_cl::VisLightSource_cl(int iType, float fMultiplier)
    : m_iType(iType), m_fMultiplier(fMultiplier)
{
}

void VisLightSource_cl::SetLightInfluenceBitMasks(uint32_t iWorldMask, uint32_t iObjectMask)
{
    m_iWorldInfluenceMask = iWorldMask;
    m_iObjectInfluenceMask = iObjectMask;
}

void VisLightSource_cl::SetFlag_CastShadows(bool bWorldShadows, bool bModelShadows)
{
    m_bCastWorldShadows = bWorldShadows;
    m_bCastModelShadows = bModelShadows;
}

void VisLightSource_cl::SetAnimationCurve(const char* szCurve, float fTiming, float fPhase)
{
    // Null clears the curve's name.
    m_sAnimationCurve = szCurve ? szCurve : "";
    m_fAnimationTiming = fTiming;
    m_fAnimationPhase = fPhase;
}
