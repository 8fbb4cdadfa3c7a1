// The engine events one handler listens to, so that registering and deregistering use one list.
#pragma once

#include "engine/base/VCallback.h"

#include <initializer_list>
#include <vector>

class VEventSet
{
public:
    VEventSet(std::initializer_list<VCallback*> events) : m_events(events) {}

    void Register(IVisCallbackHandler_cl* pHandler) const;
    void Deregister(IVisCallbackHandler_cl* pHandler) const;

private:
    std::vector<VCallback*> m_events;
};
