// A bridge whose crossing on foot and by vehicle, and at what speed, the game counts.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class BridgePassComponent : public GameplayComponent<BridgePassComponent, &ComponentManager::m_BridgePasses>
{
    V_DECLARE_TYPE(BridgePassComponent)
    V_DECLARE_VARTABLE

public:
    enum BridgeType
    {
        GOLDEN_GATE_BRIDGE = 0,
        BAY_BRIDGE = 1
    };

    BridgePassComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iBridgeType = GOLDEN_GATE_BRIDGE;

protected:
    ~BridgePassComponent() override;
};
