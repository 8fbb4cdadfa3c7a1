// Stand-in: switches the random accidents of the city on and off. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "game/core/Manager.h"

class VEventSet;

class EventManager : public Manager<EventManager>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
