// A named place where the player or one of his vehicles appears: at home, at the apartment.
#pragma once

#include "engine/core/IVObjectComponent.h"

#include <string>

class SpawnPointComponent : public IVObjectComponent
{
    V_DECLARE_TYPE(SpawnPointComponent)

public:
    enum SpawnType
    {
        SPAWNPOINT_PLAYER = 0,
        SPAWNPOINT_VEHICLE = 1
    };

    SpawnPointComponent();

    void SetOwner(VisTypedEngineObject_cl* pOwner) override;

    int m_eSpawnType = SPAWNPOINT_PLAYER;
    std::string m_szName;

protected:
    ~SpawnPointComponent() override;
};
