// A vehicle the player can unlock with rewards or credits. The save keeps the unlocked flags by
// the object's index in the reward manager's list.
#pragma once

#include <string>

struct RewardObject
{
    std::string m_szName;
    bool m_bUnlocked = false;
};
