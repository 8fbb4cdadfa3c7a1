// The apartment agent's desk: where the player buys the apartment.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class AppartmentComponent : public GameplayComponent<AppartmentComponent, &ComponentManager::m_Appartments>
{
    V_DECLARE_TYPE(AppartmentComponent)

public:
    AppartmentComponent();

protected:
    ~AppartmentComponent() override;
};
