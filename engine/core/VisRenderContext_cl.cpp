#include "engine/core/VisRenderContext_cl.h"

#include <cstring>

VisRenderContext_cl& VisRenderContext_cl::GetMainRenderContext()
{
    static VisRenderContext_cl context;
    return context;
}

void VisRenderContext_cl::SetFOV(float fHorizontal, float fVertical)
{
    m_fFovX = fHorizontal;
    m_fFovY = fVertical;
}

void VisRenderContext_cl::SetClipPlanes(float fNear, float fFar)
{
    m_fNear = fNear;
    m_fFar = fFar;
}

void VisRenderContext_cl::SetCameraPosition(float x, float y, float z)
{
    m_vCameraPosition[0] = x;
    m_vCameraPosition[1] = y;
    m_vCameraPosition[2] = z;
}

void VisRenderContext_cl::GetCameraPosition(float position[3]) const
{
    std::memcpy(position, m_vCameraPosition, sizeof(m_vCameraPosition));
}
