#include "game/gameplay/LocationComponent.h"

#include "game/gameplay/ComponentManager.h"

V_IMPLEMENT_TYPE(LocationComponent, IVObjectComponent)

LocationComponent::LocationComponent() = default;
LocationComponent::~LocationComponent() = default;

void LocationComponent::SetOwner(VisTypedEngineObject_cl* pOwner)
{
    IVObjectComponent::SetOwner(pOwner);
    auto& members = ComponentManager::Instance().m_Locations;
    if (pOwner)
        members.Add(this);
    else
        members.Remove(this);
}
