// A trigger box that notices items dropped inside it.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class TrigRoomDeposit : public GameplayComponent<TrigRoomDeposit, &ComponentManager::m_TrigRoomDeposits>
{
    V_DECLARE_TYPE(TrigRoomDeposit)
    V_DECLARE_VARTABLE

public:
    TrigRoomDeposit();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iRoomID = -1;

    // Runtime
    bool m_bInitialised = false; // the box observes entities

protected:
    ~TrigRoomDeposit() override;
};
