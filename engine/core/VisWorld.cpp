#include "engine/core/VisWorld.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VStringUtil.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisionApp_cl.h"

namespace {

struct WorldState
{
    std::string sceneFile;
    std::string lastError;
    bool sceneLoaded = false;
};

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
    VisEngineEvents::OnWorldDeInit.TriggerCallbacks();
    s.sceneLoaded = false;
    s.sceneFile.clear();
    s.lastError.clear();
    if (!szSceneFile || !*szSceneFile)
        return true;

    Notify(VisionApp_cl::WORLD_LOAD_BEGIN, 0.0f, szSceneFile);
    if (!VFileManager::Instance().Exists(szSceneFile)) {
        s.lastError = VStringUtil::Format("Scene file '%s' could not be opened", szSceneFile);
        Notify(VisionApp_cl::WORLD_LOAD_END, 100.0f, szSceneFile);
        return false;
    }
    VisEngineEvents::OnBeforeSceneLoaded.TriggerCallbacks();
    Notify(VisionApp_cl::WORLD_LOAD_PROGRESS, 100.0f, szSceneFile);
    s.sceneFile = szSceneFile;
    s.sceneLoaded = true;
    VisEngineEvents::OnAfterSceneLoaded.TriggerCallbacks();
    Notify(VisionApp_cl::WORLD_LOAD_END, 100.0f, szSceneFile);
    return true;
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
