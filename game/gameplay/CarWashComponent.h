// A car wash over a trigger box.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class CarWashComponent : public GameplayComponent<CarWashComponent, &ComponentManager::m_CarWashes>
{
    V_DECLARE_TYPE(CarWashComponent)

public:
    CarWashComponent();
    // Its record is the version alone, as a 32-bit int where the others write a byte.
    void Serialize(VArchive& ar) override;

protected:
    ~CarWashComponent() override;
};
