// Stand-in: runs the player's schedules and side missions. Until its own behaviour is built it
// only takes part in the game's event lifecycle.
#pragma once

#include "game/core/Manager.h"
#include "game/gameplay/Mission.h"

#include <memory>
#include <vector>

class VEventSet;

class ObjectiveManager : public Manager<ObjectiveManager>
{
public:
    static const VEventSet& GetEvents();

    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // The first mission whose state is not 0; null when none runs.
    Mission* GetActiveMission() const;

    // Owned; DeInit deletes them.
    std::vector<std::unique_ptr<Mission>> m_Missions;
};
