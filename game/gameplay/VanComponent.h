// The van dealer's yard.
#pragma once

#include "game/gameplay/GameplayComponent.h"

// A type without data or behaviour of its own, tied to the component manager's m_Vans by the base
// template's second argument.
class VanComponent : public GameplayComponent<VanComponent, &ComponentManager::m_Vans>
{
    V_DECLARE_TYPE(VanComponent)

public:
    VanComponent();

protected:
    ~VanComponent() override;
};
