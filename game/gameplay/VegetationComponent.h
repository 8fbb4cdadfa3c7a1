// A vegetation mesh whose shaders' wind grows with the storm.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class VegetationComponent : public GameplayComponent<VegetationComponent, &ComponentManager::m_Vegetations>
{
    V_DECLARE_TYPE(VegetationComponent)

public:
    VegetationComponent();

protected:
    ~VegetationComponent() override;
};
