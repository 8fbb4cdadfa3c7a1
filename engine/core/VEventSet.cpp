/*
 * Registers and deregisters a handler by walking the same list, so both reach the same events.
 */
#include "engine/core/VEventSet.h"

void VEventSet::Register(IVisCallbackHandler_cl* pHandler) const
{
    for (VCallback* event : m_events)
        event->RegisterCallback(pHandler);
}

void VEventSet::Deregister(IVisCallbackHandler_cl* pHandler) const
{
    for (VCallback* event : m_events)
        event->DeregisterCallback(pHandler);
}
