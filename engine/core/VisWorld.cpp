/*
 * Replaces the current world by tearing it down completely before the new scene file is even
 * opened, so a failed load leaves an empty world and not the old one. The outcome is kept in one
 * shared state record, and the getters return references into it, so what they return changes with
 * the next load. The application is told of the end after a failed load too; success is known only
 * from the return value or IsSceneLoaded.
 */
#include "engine/core/VisWorld.h"

#include "engine/core/VisFrameHooks.h"

#include "engine/base/VMessageLog.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisSceneLoader.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/core/VisionSceneManager_cl.h"

#include <unordered_set>

namespace {

constexpr float kComplete = 100.0f;

struct WorldState
{
    std::string sceneFile;
    std::string lastError;
    bool sceneLoaded = false;
    VisBoundingBox boundingBox;
};

// Built on the first call, so the getters work at any time, also before a world was ever loaded.
WorldState& State()
{
    static WorldState state;
    return state;
}

} // namespace

void VisWorld::Notify(int iStatus, float fProgress, const char* szText)
{
    if (VisionApp_cl* app = VisionApp_cl::GetApplication())
        app->OnLoadWorldStatus(iStatus, fProgress, szText);
}

bool VisWorld::LoadWorld(const char* szSceneFile)
{
    WorldState& s = State();
    // The event and the hook run while the old entities and zones still exist, so listeners can
    // still reach them. Both also run when no world was loaded.
    VisEngineEvents::OnWorldDeInit.TriggerCallbacks();
    VisFrameHooks::Run(VisFrameHooks::Stage::WorldDeInit, 0.0f);
    UnloadScene();
    // Cleared before the empty-name return, so unloading to the empty world leaves no error from
    // an earlier load.
    s.lastError.clear();
    if (!szSceneFile || !*szSceneFile)
        return true;

    Notify(VisionApp_cl::WORLD_LOAD_BEGIN, 0.0f, szSceneFile);
    const bool bLoaded = LoadScene(szSceneFile);
    Notify(VisionApp_cl::WORLD_LOAD_END, kComplete, szSceneFile);
    return bLoaded;
}

void VisWorld::UnloadScene()
{
    WorldState& s = State();
    // Entities first: the zones then have nothing left to remove.
    VisEntityManager::Instance().RemoveAll();
    VisSceneElementManager::Instance().RemoveAll();
    VisionSceneManager_cl* pSceneManager = VisionSceneManager_cl::GetSceneManager();
    pSceneManager->m_ProcessList.clear();
    // The queue holds counted references to zones; left filled, it would keep zones of the old
    // scene alive after the zone manager forgets them.
    pSceneManager->m_HighResQueue.clear();
    VisZoneResourceManager::Instance().RemoveAllZones();
    // What the old world alone used goes with it; meshes hold their models, so they go first.
    VisStaticMesh_cl::PurgeUnusedMeshes();
    VisModel_cl::PurgeUnusedModels();
    VTextureManager::Instance().PurgeUnusedTextures();
    s.sceneLoaded = false;
    s.sceneFile.clear();
    s.boundingBox.Reset();
}

bool VisWorld::LoadScene(const char* szSceneFile)
{
    WorldState& s = State();
    VisSceneLoader loader(szSceneFile);
    if (!loader.Read()) {
        s.lastError = loader.GetError();
        VMessageLog::Warning("%s", s.lastError.c_str());
        return false;
    }
    VisEngineEvents::OnBeforeSceneLoaded.TriggerCallbacks();
    const int steps = loader.GetStepCount();
    int done = 0;
    // Turns finished steps into percent: with four steps the first call reports 100 * 1 / 4 = 25
    // and the fourth 100.
    const auto step = [&] {
        ++done;
        Notify(VisionApp_cl::WORLD_LOAD_PROGRESS, kComplete * float(done) / float(steps), szSceneFile);
    };
    loader.RegisterZones(step);
    const std::vector<VisBaseEntity_cl*> globalEntities = loader.CreateShapes(step);
    // Without steps there is nothing to count, so a single report of 100 is sent.
    if (steps == 0)
        Notify(VisionApp_cl::WORLD_LOAD_PROGRESS, kComplete, szSceneFile);
    // The box, the file name and the loaded flag are all set before the event below, so its
    // listeners can query the finished state.
    ComputeSceneBoundingBox(globalEntities);
    s.sceneFile = szSceneFile;
    s.sceneLoaded = true;
    VisEngineEvents::OnAfterSceneLoaded.TriggerCallbacks();
    return true;
}

void VisWorld::ComputeSceneBoundingBox(const std::vector<VisBaseEntity_cl*>& globalEntities)
{
    VisBoundingBox& box = State().boundingBox;
    box.Reset();
    const VisZoneResourceManager& zones = VisZoneResourceManager::Instance();
    // Uses the box each zone was constructed with, so the zones need not be loaded.
    for (int i = 0; i < zones.GetZoneCount(); ++i)
        box.Expand(zones.GetZone(i)->GetBoundingBox());
    // An entity that another's InitFunction removed during the load is gone: measure live ones only.
    const std::vector<VisBaseEntity_cl*> live = VisEntityManager::Instance().GetEntities();
    const std::unordered_set<VisBaseEntity_cl*> liveSet(live.begin(), live.end());
    // A pointer is only compared by address until it is found in the live set, so an entity
    // already gone is not dereferenced.
    for (VisBaseEntity_cl* pEntity : globalEntities)
        if (liveSet.count(pEntity))
            box.Expand(pEntity->GetPosition());
}

const std::string& VisWorld::GetLastError()
{
    return State().lastError;
}

bool VisWorld::IsSceneLoaded()
{
    return State().sceneLoaded;
}

const std::string& VisWorld::GetSceneFile()
{
    return State().sceneFile;
}

const VisBoundingBox& VisWorld::GetSceneBoundingBox()
{
    return State().boundingBox;
}
