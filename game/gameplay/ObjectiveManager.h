// Runs the player's schedules and side missions. Until its own behaviour is built it
// only takes part in the game's event lifecycle.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class ObjectiveManager : public IVisCallbackHandler_cl
{
public:
    static ObjectiveManager& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
