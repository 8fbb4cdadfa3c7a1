// Ambient sound by zone: traffic, birds, the harbour. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class AmbientSoundManager : public IVisCallbackHandler_cl
{
public:
    static AmbientSoundManager& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
