// Stand-in: the full-screen world map's markers. Registered by the plug-in; DeInit releases its
// masks and is safe to call repeatedly.
#pragma once

#include "game/core/Manager.h"

class VEventSet;

class WorldMapManager : public Manager<WorldMapManager>
{
public:
    static const VEventSet& GetEvents();

    void Register();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
