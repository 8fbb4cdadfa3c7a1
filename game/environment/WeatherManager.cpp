#include "game/environment/WeatherManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

WeatherManager& WeatherManager::Instance()
{
    static WeatherManager manager;
    return manager;
}

const VEventSet& WeatherManager::GetEvents()
{
    static const VEventSet events{
        &VisEngineEvents::OnWorldDeInit,      &VisEngineEvents::OnUpdateSceneFinished,
        &VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnEditorModeChanged,
        &VisEngineEvents::OnRenderHook,       &VisEngineEvents::OnZoneLoaded,
        &VisEngineEvents::OnEngineInit,       &VisEngineEvents::OnBeforeSceneLoaded,
        &VisEngineEvents::OnVideoChanged,     &VisEngineEvents::OnWorldInit};
    return events;
}

void WeatherManager::Init()
{
    GetEvents().Register(this);
}

void WeatherManager::DeInit()
{
    GetEvents().Deregister(this);
}

void WeatherManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
