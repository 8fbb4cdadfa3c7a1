// Draws the developer overlays (paths, sectors, routes) over the scene. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class DebugDrawer : public IVisCallbackHandler_cl
{
public:
    static DebugDrawer& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
