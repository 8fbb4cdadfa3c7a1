// Stand-in: grants rewards for what the player achieves. It has no de-initialisation of its
// own: the plug-in deregisters it from its events.
#pragma once

#include "game/core/Manager.h"
#include "game/gameplay/Reward.h"
#include "game/gameplay/RewardObject.h"

#include <memory>
#include <vector>

class VEventSet;

class RewardManager : public Manager<RewardManager>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // Indices in these lists are the indices of the flags a save keeps.
    std::vector<std::unique_ptr<Reward>> m_Rewards;
    std::vector<std::unique_ptr<RewardObject>> m_RewardObjects;
};
