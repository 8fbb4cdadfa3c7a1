// The grid of world sectors that the AI and the traffic lights are sorted into. Until
// its own behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "game/core/Manager.h"

class VEventSet;

class SectorManager : public Manager<SectorManager>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
