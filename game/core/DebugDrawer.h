// Stand-in: draws the developer overlays (paths, sectors, routes) over the scene. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "game/core/Manager.h"

class VEventSet;

class DebugDrawer : public Manager<DebugDrawer>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
