/*
 * Defines the static engine events and lists them, so that a handler can be looked up across the
 * whole set. IsRegisteredAnywhere walks the list that All builds.
 */
#include "engine/core/VisEngineEvents.h"

// Each event is constructed with its own member name as text, so renaming one means changing both.
VCallback VisEngineEvents::OnWorldDeInit("OnWorldDeInit");
VCallback VisEngineEvents::OnUpdateSceneBegin("OnUpdateSceneBegin");
VCallback VisEngineEvents::OnUpdateSceneFinished("OnUpdateSceneFinished");
VCallback VisEngineEvents::OnAfterSceneLoaded("OnAfterSceneLoaded");
VCallback VisEngineEvents::OnEditorModeChanged("OnEditorModeChanged");
VCallback VisEngineEvents::OnEditorStateChanged("OnEditorStateChanged");
VCallback VisEngineEvents::OnRenderHook("OnRenderHook");
VCallback VisEngineEvents::OnFrameRendered("OnFrameRendered");
VCallback VisEngineEvents::OnWorldFlag("OnWorldFlag");
VCallback VisEngineEvents::OnSunColour("OnSunColour");
VCallback VisEngineEvents::OnZoneLoaded("OnZoneLoaded");
VCallback VisEngineEvents::OnKeyDown("OnKeyDown");
VCallback VisEngineEvents::OnKeyUp("OnKeyUp");
VCallback VisEngineEvents::OnMouseButtonDown("OnMouseButtonDown");
VCallback VisEngineEvents::OnMouseButtonUp("OnMouseButtonUp");
VCallback VisEngineEvents::OnEngineInit("OnEngineInit");
VCallback VisEngineEvents::OnEngineDeInit("OnEngineDeInit");
VCallback VisEngineEvents::OnBeforeSceneLoaded("OnBeforeSceneLoaded");
VCallback VisEngineEvents::OnVideoChanged("OnVideoChanged");
VCallback VisEngineEvents::OnWorldInit("OnWorldInit");

std::vector<VCallback*> VisEngineEvents::All()
{
    // This list is kept by hand. An event added to the class but not here would be passed over by
    // IsRegisteredAnywhere. The pointers refer to static objects, so they stay usable after the
    // returned vector is gone.
    return {&OnWorldDeInit,
            &OnUpdateSceneBegin,
            &OnUpdateSceneFinished,
            &OnAfterSceneLoaded,
            &OnEditorModeChanged,
            &OnEditorStateChanged,
            &OnRenderHook,
            &OnFrameRendered,
            &OnWorldFlag,
            &OnSunColour,
            &OnZoneLoaded,
            &OnKeyDown,
            &OnKeyUp,
            &OnMouseButtonDown,
            &OnMouseButtonUp,
            &OnEngineInit,
            &OnEngineDeInit,
            &OnBeforeSceneLoaded,
            &OnVideoChanged,
            &OnWorldInit};
}

bool VisEngineEvents::IsRegisteredAnywhere(const IVisCallbackHandler_cl* pHandler)
{
    // The search ends at the first event that knows the handler, so true does not tell which event
    // it was or how many there are.
    for (VCallback* event : All())
        if (event->IsRegistered(pHandler))
            return true;
    return false;
}
