// Runs the traffic lights. It has no de-initialisation of its own: the plug-in
// deregisters it from its events.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class TrafficManager : public IVisCallbackHandler_cl
{
public:
    static TrafficManager& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
