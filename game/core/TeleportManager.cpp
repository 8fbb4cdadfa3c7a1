#include "game/core/TeleportManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

TeleportManager& TeleportManager::Instance()
{
    static TeleportManager manager;
    return manager;
}

const VEventSet& TeleportManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnUpdateSceneBegin, &VisEngineEvents::OnWorldDeInit};
    return events;
}

void TeleportManager::Init()
{
    GetEvents().Register(this);
}

void TeleportManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
