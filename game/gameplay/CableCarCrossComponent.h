// A crossing of the cable-car line.
#pragma once

#include "game/gameplay/GameplayComponent.h"

// Has no fields of its own; the second template argument names the manager's collection for this
// type.
class CableCarCrossComponent
    : public GameplayComponent<CableCarCrossComponent, &ComponentManager::m_CableCarCrosses>
{
    V_DECLARE_TYPE(CableCarCrossComponent)

public:
    CableCarCrossComponent();

protected:
    ~CableCarCrossComponent() override;
};
