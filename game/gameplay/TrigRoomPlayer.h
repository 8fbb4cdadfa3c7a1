// A trigger box that starts a conversation when the player comes inside.
#pragma once

#include "game/gameplay/GameplayComponent.h"

#include <string>

class TrigRoomPlayer : public GameplayComponent<TrigRoomPlayer, &ComponentManager::m_TrigRoomPlayers>
{
    V_DECLARE_TYPE(TrigRoomPlayer)
    V_DECLARE_VARTABLE

public:
    TrigRoomPlayer();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iRoomID = -1;
    std::string m_szConversaton;
    bool m_bPlayOnce = true;

    // Runtime
    bool m_bInitialised = false;  // the box observes the camera
    bool m_bPlayerInside = false; // as of this frame
    bool m_bPlayed = false;       // its conversation was reached

protected:
    ~TrigRoomPlayer() override;
};
