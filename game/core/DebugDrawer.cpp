#include "game/core/DebugDrawer.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

DebugDrawer& DebugDrawer::Instance()
{
    static DebugDrawer manager;
    return manager;
}

const VEventSet& DebugDrawer::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnWorldDeInit, &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnEditorStateChanged};
    return events;
}

void DebugDrawer::Init()
{
    GetEvents().Register(this);
}

void DebugDrawer::DeInit()
{
    GetEvents().Deregister(this);
}

void DebugDrawer::OnHandleCallback(IVisCallbackDataObject_cl*) {}
