// A bed the player sleeps in until the alarm time; the apartment's bed has the owner key
// "appartment".
#pragma once

#include "game/gameplay/GameplayComponent.h"

class BedComponent : public GameplayComponent<BedComponent, &ComponentManager::m_Beds>
{
    V_DECLARE_TYPE(BedComponent)

public:
    BedComponent();

protected:
    ~BedComponent() override;
};
