// The mission board, where the player picks a side mission.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class MissionSelectionComponent
    : public GameplayComponent<MissionSelectionComponent, &ComponentManager::m_MissionSelections>
{
    V_DECLARE_TYPE(MissionSelectionComponent)

public:
    MissionSelectionComponent();

protected:
    ~MissionSelectionComponent() override;
};
