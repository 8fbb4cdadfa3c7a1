// An achievement: earned once its rule holds, then announced (shown) in the reward window. The
// save keeps the earned flags by the reward's index in the reward manager's list.
#pragma once

#include <string>

struct Reward
{
    std::string m_szName;
    int m_iID = 0;
    bool m_bEarned = false;
    bool m_bShown = false;
};
