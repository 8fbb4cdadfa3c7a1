// The full-screen world map's markers. Registered by the plug-in; DeInit releases its
// masks and is safe to call repeatedly.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class WorldMapManager : public IVisCallbackHandler_cl
{
public:
    static WorldMapManager& Instance();
    static const VEventSet& GetEvents();

    void Register();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
