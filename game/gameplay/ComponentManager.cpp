#include "game/gameplay/ComponentManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "game/gameplay/DistanceLightComponent.h"
#include "game/gameplay/LocationComponent.h"
#include "game/gameplay/SpawnPointComponent.h"

ComponentManager::ComponentManager() = default;
ComponentManager::~ComponentManager() = default;

const VEventSet& ComponentManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void ComponentManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData->m_pSender == &VisEngineEvents::OnUpdateSceneFinished)
        DistanceLightComponent::UpdateAll();
}

SpawnPointComponent* ComponentManager::FindSpawnPoint(int iType, const char* szName) const
{
    const std::string name = szName ? szName : "";
    for (SpawnPointComponent* pSpawn : m_SpawnPoints)
        if (pSpawn->m_eSpawnType == iType && pSpawn->m_szName == name)
            return pSpawn;
    return nullptr;
}
