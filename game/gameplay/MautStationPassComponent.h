// A toll station whose passings the game counts.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class MautStationPassComponent
    : public GameplayComponent<MautStationPassComponent, &ComponentManager::m_MautStationPasses>
{
    V_DECLARE_TYPE(MautStationPassComponent)

public:
    MautStationPassComponent();

protected:
    ~MautStationPassComponent() override;
};
