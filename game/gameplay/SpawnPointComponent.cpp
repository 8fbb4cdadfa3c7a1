#include "game/gameplay/SpawnPointComponent.h"

#include "game/gameplay/ComponentManager.h"

V_IMPLEMENT_TYPE(SpawnPointComponent, IVObjectComponent)

SpawnPointComponent::SpawnPointComponent() = default;
SpawnPointComponent::~SpawnPointComponent() = default;

void SpawnPointComponent::SetOwner(VisTypedEngineObject_cl* pOwner)
{
    IVObjectComponent::SetOwner(pOwner);
    auto& members = ComponentManager::Instance().m_SpawnPoints;
    if (pOwner)
        members.Add(this);
    else
        members.Remove(this);
}
