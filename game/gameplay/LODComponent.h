// A text of level-of-detail values on a model entity; kept, not read.
#pragma once

#include "game/gameplay/GameplayComponent.h"

#include <string>

class LODComponent : public GameplayComponent<LODComponent, &ComponentManager::m_LODs>
{
    V_DECLARE_TYPE(LODComponent)
    V_DECLARE_VARTABLE

public:
    LODComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    std::string m_szLODString;

protected:
    ~LODComponent() override;
};
