/*
 * Forwards the context's render loop call to the post-processor's Execute, doing nothing when it
 * is null or inactive.
 */
#include "engine/effects/VPostProcessRenderLoop_cl.h"

#include "engine/effects/VPostProcessingBaseComponent.h"

V_IMPLEMENT_TYPE(VPostProcessRenderLoop_cl, IVisRenderLoop_cl)

void VPostProcessRenderLoop_cl::OnDoRenderLoop(void*)
{
    if (m_pPostProcessor && m_pPostProcessor->IsActive())
        m_pPostProcessor->Execute();
}
