// Switches the random accidents of the city on and off. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class EventManager : public IVisCallbackHandler_cl
{
public:
    static EventManager& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
