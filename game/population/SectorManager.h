// The grid of world sectors that the AI and the traffic lights are sorted into. Until
// its own behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class SectorManager : public IVisCallbackHandler_cl
{
public:
    static SectorManager& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
