// The sunglasses stand.
#pragma once

#include "game/gameplay/GameplayComponent.h"

// Adds no data or behaviour of its own; the base template's second argument ties the type to the
// component manager's m_Sunglasses member.
class SunglassesComponent : public GameplayComponent<SunglassesComponent, &ComponentManager::m_Sunglasses>
{
    V_DECLARE_TYPE(SunglassesComponent)

public:
    SunglassesComponent();

protected:
    ~SunglassesComponent() override;
};
