#include "game/population/PathManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "game/population/PathPoint.h"

PathManager& PathManager::Instance()
{
    static PathManager manager;
    return manager;
}

namespace {
const VEventSet kEvents{&VisEngineEvents::OnUpdateSceneFinished, &VisEngineEvents::OnAfterSceneLoaded,
                        &VisEngineEvents::OnEditorModeChanged, &VisEngineEvents::OnWorldDeInit,
                        &VisEngineEvents::OnZoneLoaded};
}

void PathManager::Init()
{
    kEvents.Register(this);
}

void PathManager::DeInit()
{
    kEvents.Deregister(this);
    ClearPoints(m_Points);
}

void PathManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}

void PathManager::ClearPoints(std::vector<PathPoint*>& points)
{
    for (PathPoint* p : points)
        delete p;
    points.clear();
}
