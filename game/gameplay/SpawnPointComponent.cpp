/*
 * Registers a named spawn point, stores its kind and name, and hands out the place and heading of
 * its owner object as four-component vectors.
 */
#include "game/gameplay/SpawnPointComponent.h"

#include "engine/core/VisObject3D_cl.h"

V_IMPLEMENT_TYPE(SpawnPointComponent, IVObjectComponent)

V_BEGIN_VARTABLE(SpawnPointComponent)
V_VARIABLE_ENUM(m_eSpawnType, "SPAWNPOINT_PLAYER,SPAWNPOINT_VEHICLE", "SPAWNPOINT_PLAYER",
                "The type of the spawn point..")
V_VARIABLE(m_szName, "", "The name of the spawn point.")
V_END_VARTABLE(SpawnPointComponent)

SpawnPointComponent::SpawnPointComponent() = default;
SpawnPointComponent::~SpawnPointComponent() = default;

void SpawnPointComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_eSpawnType);
    ar.Exchange(m_szName);
}

// Without an owner the result is the origin. The fourth component is always 1.
void SpawnPointComponent::GetPosition(float position[4]) const
{
    const float origin[3] = {0, 0, 0};
    const auto* pOwner = static_cast<const VisObject3D_cl*>(GetOwner());
    const float* p = pOwner ? pOwner->GetPosition() : origin;
    for (int i = 0; i < 3; ++i)
        position[i] = p[i];
    position[3] = 1.0f;
}

void SpawnPointComponent::GetDirection(float direction[4]) const
{
    // This is the heading along x used without an owner; otherwise the owner's direction replaces
    // it, and the fourth component is set last.
    direction[0] = 1.0f;
    direction[1] = direction[2] = 0.0f;
    if (const auto* pOwner = static_cast<const VisObject3D_cl*>(GetOwner()))
        pOwner->GetDirection(direction);
    direction[3] = 1.0f;
}
