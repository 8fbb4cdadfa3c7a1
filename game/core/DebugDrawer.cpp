/*
 * Names four engine events and leaves the callback empty. The set is a static local, built on the
 * first GetEvents call and shared afterwards.
 */
#include "game/core/DebugDrawer.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& DebugDrawer::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnWorldDeInit, &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnEditorStateChanged};
    return events;
}

void DebugDrawer::OnHandleCallback(IVisCallbackDataObject_cl*) {}
