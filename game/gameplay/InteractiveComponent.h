// A place where the player on foot acts on the world: a light switch, a teleporter, a
// vehicle's engine cover; side missions add more at run time.
#pragma once

#include "game/gameplay/GameplayComponent.h"

#include <string>

class InteractiveComponent : public GameplayComponent<InteractiveComponent, &ComponentManager::m_Interactives>
{
    V_DECLARE_TYPE(InteractiveComponent)
    V_DECLARE_VARTABLE

public:
    enum ActionType
    {
        LIGHTSWITCH = 0,
        TELEPORTER = 1,
        VEHICLE_ENGINE_COVER = 2,
        REPLACE_VBELT = 3,
        REPLACE_FUSE = 4,
        // Only side missions give these, to the points they add at run time.
        GIVE_FUEL = 5,
        GET_CHANGE = 6,
        SCHEDULE_CHANGE = 7
    };

    InteractiveComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    // -1 for a point made by code until it is given one; the editor starts at LIGHTSWITCH.
    int m_iActionType = -1;
    std::string m_szActionTextID;
    std::string m_szTargetObjectKey;

protected:
    ~InteractiveComponent() override;
};
