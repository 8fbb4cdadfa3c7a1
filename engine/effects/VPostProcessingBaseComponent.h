// The base of the renderer node's post-processors: a component with an active switch. Headless,
// a post-processor is its settings; the GL back-end reads them when it draws.
#pragma once

#include "engine/core/IVObjectComponent.h"

class VPostProcessingBaseComponent : public IVObjectComponent
{
    V_DECLARE_TYPE(VPostProcessingBaseComponent)

public:
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }

    // Only a renderer node (VDeferredRenderer) holds post-processors.
    bool CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const override;

protected:
    ~VPostProcessingBaseComponent() override = default;

private:
    bool m_bActive = true;
};
