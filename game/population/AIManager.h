// Spawns and runs the AI agents: traffic, pedestrians, passengers. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class AIManager : public IVisCallbackHandler_cl
{
public:
    static AIManager& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
