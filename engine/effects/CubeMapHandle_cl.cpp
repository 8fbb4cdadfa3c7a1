/*
 * Stores the cube map's key, face size and clip planes as given, without range checks.
 */
#include "engine/effects/CubeMapHandle_cl.h"

V_IMPLEMENT_TYPE(CubeMapHandle_cl, VisBaseEntity_cl)

CubeMapHandle_cl::CubeMapHandle_cl() = default;

void CubeMapHandle_cl::SetCubemapKey(const char* szKey, int iEdgeSize)
{
    // Null becomes an empty key, because a std::string must not be assigned from a null pointer.
    m_sCubemapKey = szKey ? szKey : "";
    m_iEdgeSize = iEdgeSize;
}

void CubeMapHandle_cl::SetClipPlanes(float fNear, float fFar)
{
    m_fNearClip = fNear;
    m_fFarClip = fFar;
}
