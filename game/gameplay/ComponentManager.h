// Keeps the gameplay components placed in the world (bus stops, shops, spawn points) and steps
// them every frame. Until its own collections are built it steps the lights' distance fades.
#pragma once

#include "engine/core/VRefCountedCollection.h"
#include "game/core/Manager.h"

#include <vector>

class VEventSet;
class BusStopProperty;
class LocationComponent;
class SpawnPointComponent;

class ComponentManager : public Manager<ComponentManager>
{
public:
    ComponentManager();
    ~ComponentManager() override;

    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // The first spawn point of that type with exactly that name (an unset name is ""); null
    // when none.
    SpawnPointComponent* FindSpawnPoint(int iType, const char* szName) const;

    VRefCountedCollection<SpawnPointComponent> m_SpawnPoints;
    VRefCountedCollection<LocationComponent> m_Locations;
    // The stops of the loaded path network; the network owns the records.
    std::vector<BusStopProperty*> m_BusStops;
};
