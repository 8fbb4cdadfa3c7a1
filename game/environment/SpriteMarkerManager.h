// The markers drawn over objects of interest. The plug-in registers it on its events. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class SpriteMarkerManager : public IVisCallbackHandler_cl
{
public:
    static SpriteMarkerManager& Instance();
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
