// The main context's visibility: an entity is seen when its visible bitmask shares a bit with
// the context's filter mask and it lies within the far clip distance of the context's camera.
#pragma once

#include "engine/core/IVisVisibilityCollector_cl.h"

#include <cstdint>

class VisRenderContext_cl;

class VisVisibilityCollector_cl : public IVisVisibilityCollector_cl
{
public:
    explicit VisVisibilityCollector_cl(const VisRenderContext_cl& context) : m_context(context) {}

    bool IsEntityVisible(const VisBaseEntity_cl& entity) const override;
    void SetFilterMask(uint32_t iMask) { m_iFilterMask = iMask; }
    uint32_t GetFilterMask() const { return m_iFilterMask; }

private:
    const VisRenderContext_cl& m_context;
    uint32_t m_iFilterMask = 0xFFFFFFFFu;
};
