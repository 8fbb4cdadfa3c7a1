#include "engine/core/VisRenderContext_cl.h"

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
