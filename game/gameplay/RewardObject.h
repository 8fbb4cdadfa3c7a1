// A vehicle the player can unlock with rewards or credits, as the objects half of the reward file
// lists it. The save keeps the unlocked flags by the object's index in the reward manager's list.
#pragma once

#include <string>
#include <vector>

struct RewardObject
{
    std::string m_szName; // looked up by name
    std::string m_szCategory;
    std::string m_szDesc;
    std::string m_szPrefab; // the vehicle's prefab, looked up by the reward-vehicle show room
    float m_fCredits = 0.0f;
    float m_fCancelCredits = 0.0f; // surcharge while the bad reward holds without its cancelling one
    std::vector<int> m_RequiredRewards;
    int m_iBadReward = 0; // 0 or less: none
    int m_iCancelReward = 0;
    std::string m_szScreenTexture;
    std::string m_szObjectTexture;
    std::string m_szObjectLength;
    std::string m_szSeats;
    bool m_bUnlocked = false;
};
