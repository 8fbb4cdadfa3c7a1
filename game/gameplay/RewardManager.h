// Stand-in: grants rewards for what the player achieves. What it does already: at every scene
// load it reads the unlockable vehicles (the objects half of Strings\Rewards\Rewards.xml) into its
// object list, the AN440 unlocked from the start and a save's flags over that, and empties the
// list when the world goes; the rewards themselves, their rules and their window are not read or
// run yet. It has no de-initialisation of its own: the plug-in deregisters it from its events.
#pragma once

#include "game/core/Manager.h"
#include "game/gameplay/Reward.h"
#include "game/gameplay/RewardObject.h"

#include <memory>
#include <vector>

class TiXmlElement;
class VEventSet;

class RewardManager : public Manager<RewardManager>
{
public:
    static constexpr const char* REWARDS_FILE = "Strings\\Rewards\\Rewards.xml";
    // The object the player may drive from the start.
    static constexpr const char* DEFAULT_OBJECT = "AN440";

    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // Replaces the object list by the file's, then applies the current game state's flags.
    void LoadRewardObjects();
    // The first object with exactly that name or prefab; null when none.
    RewardObject* FindRewardObject(const char* szName) const;
    RewardObject* FindRewardObjectByPrefab(const char* szPrefab) const;

    // Indices in these lists are the indices of the flags a save keeps.
    std::vector<std::unique_ptr<Reward>> m_Rewards;
    std::vector<std::unique_ptr<RewardObject>> m_RewardObjects;

private:
    static std::unique_ptr<RewardObject> ReadRewardObject(TiXmlElement* pElement);
    static void ReadRequiredRewards(TiXmlElement* pElement, RewardObject& object);
};
