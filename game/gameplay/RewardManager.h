// Grants rewards for what the player achieves. It has no de-initialisation of its
// own: the plug-in deregisters it from its events.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class RewardManager : public IVisCallbackHandler_cl
{
public:
    static RewardManager& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
