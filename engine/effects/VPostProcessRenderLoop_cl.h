// The render loop of a post-processor's context: runs the post-processor's drawing while it is
// active. It does not hold the post-processor, which owns the context.
#pragma once

#include "engine/core/IVisRenderLoop_cl.h"

class VPostProcessingBaseComponent;

class VPostProcessRenderLoop_cl : public IVisRenderLoop_cl
{
    V_DECLARE_TYPE(VPostProcessRenderLoop_cl)

public:
    explicit VPostProcessRenderLoop_cl(VPostProcessingBaseComponent* pPostProcessor = nullptr)
        : m_pPostProcessor(pPostProcessor)
    {
    }

    void OnDoRenderLoop(void* pUserData) override;

private:
    VPostProcessingBaseComponent* m_pPostProcessor;
};
