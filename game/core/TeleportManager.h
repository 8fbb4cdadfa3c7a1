// Stand-in: moves the player across the city behind a fade, with streaming switched off meanwhile.
// Until its own behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "game/core/Manager.h"

class VEventSet;

class TeleportManager : public Manager<TeleportManager>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
