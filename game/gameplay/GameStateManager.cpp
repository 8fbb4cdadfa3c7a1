#include "game/gameplay/GameStateManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

GameStateManager& GameStateManager::Instance()
{
    static GameStateManager manager;
    return manager;
}

const VEventSet& GameStateManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnUpdateSceneFinished, &VisEngineEvents::OnWorldDeInit};
    return events;
}

void GameStateManager::Init()
{
    GetEvents().Register(this);
}

void GameStateManager::DeInit()
{
    GetEvents().Deregister(this);
}

void GameStateManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
