// A vehicle on show that the player unlocks as a reward.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class RewardVehicleComponent
    : public GameplayComponent<RewardVehicleComponent, &ComponentManager::m_RewardVehicles>
{
    V_DECLARE_TYPE(RewardVehicleComponent)
    V_DECLARE_VARTABLE

public:
    // The values follow the order of the names in the variable table, so a new vehicle goes at the
    // end of both: ETI60 is the fourth name there, hence 3.
    enum VehicleType
    {
        AN440 = 0,
        AN460 = 1,
        ETI40 = 2,
        ETI60 = 3,
        NOVA_BUS = 4,
        SIGHTSEEING_BUS = 5,
        SCHOOLBUS = 6,
        PCC_STREET_CAR = 7,
        MILAN_TRAM = 8,
        CABLE_CAR = 9
    };

    RewardVehicleComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iVehicleType = AN440;

protected:
    // Protected, so outside code cannot delete the component directly.
    ~RewardVehicleComponent() override;
};
