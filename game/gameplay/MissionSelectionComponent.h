// The mission board, where the player picks a side mission: within reach on foot he gets its
// hint, and "useitem" opens the mission window.
#pragma once

#include "game/gameplay/GameplayComponent.h"
#include "game/gameplay/ServicePoint.h"

class MissionSelectionComponent
    : public GameplayComponent<MissionSelectionComponent, &ComponentManager::m_MissionSelections>
{
    V_DECLARE_TYPE(MissionSelectionComponent)

public:
    static constexpr float REACH = 150.0f;

    MissionSelectionComponent();
    void Update();

protected:
    ~MissionSelectionComponent() override;

private:
    ServicePoint m_servicePoint{REACH, "SelectMission"};
};
