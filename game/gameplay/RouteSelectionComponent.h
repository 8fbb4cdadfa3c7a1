// The depot supervisor: the vehicle kinds his depot offers for timetabled routes. Once a child of
// his carries a spawn point (where the chosen vehicle comes), the player on foot gets his hint
// within reach, and "useitem" opens the route window, or, while a job runs, offers to end it.
#pragma once

#include "engine/base/VRefCounter.h"
#include "game/gameplay/GameplayComponent.h"
#include "game/gameplay/ServicePoint.h"

class Mission;
class SpawnPointComponent;

class RouteSelectionComponent
    : public GameplayComponent<RouteSelectionComponent, &ComponentManager::m_RouteSelections, 2>
{
    V_DECLARE_TYPE(RouteSelectionComponent)
    V_DECLARE_VARTABLE

public:
    static constexpr float REACH = 150.0f;

    RouteSelectionComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);
    void Update();
    // Asks whether to give up the running job; yes takes the player's vehicles away, all but the
    // pickup and the van, and ends it.
    static void OfferJobEnd(Mission& job);

    bool m_bBuses = true;
    bool m_bTrolleyBuses = false;
    bool m_bStreetCars = false;
    bool m_bCableCars = false;
    // The first child's spawn point; looked for every frame until one is found.
    VSmartPtr<SpawnPointComponent> m_spSpawnPoint;

protected:
    ~RouteSelectionComponent() override;

private:
    void FindSpawnPoint();

    ServicePoint m_servicePoint{REACH, "Supervisor"};
};
