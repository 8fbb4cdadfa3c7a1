#include "game/core/DebugZoneManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

DebugZoneManager& DebugZoneManager::Instance()
{
    static DebugZoneManager manager;
    return manager;
}

const VEventSet& DebugZoneManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnWorldDeInit, &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnEditorStateChanged};
    return events;
}

void DebugZoneManager::Init()
{
    GetEvents().Register(this);
}

void DebugZoneManager::DeInit()
{
    GetEvents().Deregister(this);
}

void DebugZoneManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
