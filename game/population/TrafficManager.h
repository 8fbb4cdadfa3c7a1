// Runs the traffic lights. It has no de-initialisation of its own: the plug-in
// deregisters it from its events.
#pragma once

#include "game/core/Manager.h"

class VEventSet;

class TrafficManager : public Manager<TrafficManager>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
