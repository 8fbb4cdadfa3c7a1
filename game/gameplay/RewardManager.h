// Grants rewards for what the player achieves. It has no de-initialisation of its
// own: the plug-in deregisters it from its events.
#pragma once

#include "game/core/Manager.h"

class VEventSet;

class RewardManager : public Manager<RewardManager>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
