// Draws the streaming zones' boxes and names for the developer. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class DebugZoneManager : public IVisCallbackHandler_cl
{
public:
    static DebugZoneManager& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
