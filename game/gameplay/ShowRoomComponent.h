// The show room the player walks into to look at the vehicles on show.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class ShowRoomComponent : public GameplayComponent<ShowRoomComponent, &ComponentManager::m_ShowRooms>
{
    V_DECLARE_TYPE(ShowRoomComponent)

public:
    ShowRoomComponent();

protected:
    ~ShowRoomComponent() override;
};
