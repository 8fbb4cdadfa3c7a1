#include "engine/core/VisionApp_cl.h"

#include "engine/base/VTimer.h"
#include "engine/core/VBackend.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisEngineEvents.h"

VisionApp_cl* VisionApp_cl::s_pApplication = nullptr;

VisionApp_cl::VisionApp_cl(const char*) {}

bool VisionApp_cl::InitEngine()
{
    if (m_bInitialized)
        return true;
    if (!VBackend::Current().Init(VVideo::GetConfig()))
        return false;
    m_bInitialized = true;
    VisEngineEvents::OnEngineInit.TriggerCallbacks();
    return true;
}

void VisionApp_cl::DeInitEngine()
{
    if (!m_bInitialized)
        return;
    VisEngineEvents::OnEngineDeInit.TriggerCallbacks();
    VBackend::Current().DeInit();
    m_bInitialized = false;
}

bool VisionApp_cl::Run()
{
    VBackend& backend = VBackend::Current();
    backend.BeginFrame();
    VTimer::Instance().Update();
    VisEngineEvents::OnUpdateSceneBegin.TriggerCallbacks();
    OnUpdateScene();
    // Entity think functions and the physics step join here as the scene gets them.
    VisEngineEvents::OnUpdateSceneFinished.TriggerCallbacks();
    OnRenderScene();
    VisEngineEvents::OnFrameRendered.TriggerCallbacks();
    OnFinishScene();
    return !backend.IsQuitRequested();
}

void VisionApp_cl::OnRenderScene()
{
    VBackend::Current().RenderFrame();
}

void VisionApp_cl::OnLoadWorldStatus(int, float, const char*) {}

bool VisionApp_cl::IsQuitRequested() const
{
    return VBackend::Current().IsQuitRequested();
}
