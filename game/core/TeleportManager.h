// Moves the player across the city behind a fade, with streaming switched off meanwhile. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class TeleportManager : public IVisCallbackHandler_cl
{
public:
    static TeleportManager& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
