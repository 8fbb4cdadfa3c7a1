// A volume where no rain falls.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class RainBoxComponent : public GameplayComponent<RainBoxComponent, nullptr>
{
    V_DECLARE_TYPE(RainBoxComponent)

public:
    RainBoxComponent();

protected:
    ~RainBoxComponent() override;
};
