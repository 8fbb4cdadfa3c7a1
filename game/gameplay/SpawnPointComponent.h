// A named place where the player or one of his vehicles appears: at home, at the apartment.
#pragma once

#include "game/gameplay/GameplayComponent.h"

#include <string>

class SpawnPointComponent : public GameplayComponent<SpawnPointComponent, &ComponentManager::m_SpawnPoints>
{
    V_DECLARE_TYPE(SpawnPointComponent)
    V_DECLARE_VARTABLE

public:
    enum SpawnType
    {
        SPAWNPOINT_PLAYER = 0,
        SPAWNPOINT_VEHICLE = 1
    };

    SpawnPointComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    // The owner's position (x, y, z, 1), or (0, 0, 0, 1) without an owner.
    void GetPosition(float position[4]) const;
    // The owner's forward direction (x, y, z, 1), or (1, 0, 0, 1) without an owner.
    void GetDirection(float direction[4]) const;

    int m_eSpawnType = SPAWNPOINT_PLAYER;
    std::string m_szName;

protected:
    ~SpawnPointComponent() override;
};
