// The base of the renderer node's post-processors: a component with an active switch. Headless,
// a post-processor is its settings; the GL back-end reads them when it draws.
#pragma once

#include "engine/core/IVObjectComponent.h"

class VPostProcessingBaseComponent : public IVObjectComponent
{
    V_DECLARE_TYPE(VPostProcessingBaseComponent)

public:
    virtual void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }

    // The per-frame drawing, called by the post-processing render loop of its context.
    virtual void Execute() {}
    virtual void InitializePostProcessor() { m_bInitialized = true; }
    virtual void DeInitializePostProcessor() { m_bInitialized = false; }
    bool IsInitialized() const { return m_bInitialized; }
    void SetPriority(float fPriority) { m_fPriority = fPriority; }
    float GetPriority() const { return m_fPriority; }

    // Only a renderer node (VDeferredRenderer) holds post-processors.
    bool CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const override;

protected:
    ~VPostProcessingBaseComponent() override = default;

private:
    bool m_bActive = true;
    bool m_bInitialized = false;
    float m_fPriority = 0.0f;
};
