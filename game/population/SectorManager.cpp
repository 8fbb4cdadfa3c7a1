#include "game/population/SectorManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "game/population/Sector.h"
#include "game/population/TrafficController.h"

#include <cmath>

const VEventSet& SectorManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnEditorModeChanged};
    return events;
}

void SectorManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}

int SectorManager::GetSectorIndex(const float position[3]) const
{
    if (m_iColumns <= 0)
        return -1;
    const float column = std::floor((position[0] - m_fMinX) / m_fSectorSize);
    const float row = std::floor((position[1] - m_fMinY) / m_fSectorSize);
    if (column < 0.0f || row < 0.0f || column >= static_cast<float>(m_iColumns) ||
        row >= static_cast<float>(m_iRows))
        return -1;
    return static_cast<int>(column) + m_iColumns * static_cast<int>(row);
}

Sector* SectorManager::GetSector(int iIndex) const
{
    if (iIndex < 0 || iIndex >= static_cast<int>(m_Grid.size()))
        return nullptr;
    return m_Grid[static_cast<size_t>(iIndex)];
}

void SectorManager::RemoveTrafficController(TrafficController* pController)
{
    if (!m_bBuilt)
        return;
    if (Sector* pSector = GetSectorAt(pController->GetPosition()))
        pSector->RemoveTrafficController(pController);
}
