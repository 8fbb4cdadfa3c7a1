/*
 * Starts and stops the engine on the current backend and runs each frame in a fixed order, from
 * backend and timer through streaming, thinking and animation to rendering. Everything after the
 * timer update lies inside one entity manager frame, so entity removals asked for on the way wait
 * until OnFinishScene has returned. A single flag guards start and stop, so a repeated call to
 * either does nothing.
 */
#include "engine/core/VisionApp_cl.h"

#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VTimer.h"
#include "engine/core/VBackend.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/core/VisRenderContextManager.h"
#include "engine/core/VisionSceneManager_cl.h"

namespace {

// Brackets one frame for the entity manager, so removals wait for the outermost frame's end
// even when a modal loop runs frames from inside this one.
class FrameScope
{
public:
    FrameScope() { VisEntityManager::Instance().BeginFrame(); }
    ~FrameScope() { VisEntityManager::Instance().EndFrame(); }
    // A copy would end the same frame a second time.
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
};

// The scene update: the zones stream before the application updates its scene.
void UpdateScene(VisionApp_cl& app)
{
    VisionSceneManager_cl::GetSceneManager()->UpdateStreaming(VTimer::Instance().GetTimeDifference());
    app.OnUpdateScene();
}

} // namespace

// Held without a reference, so whoever sets it must keep the application alive or set it to null
// first.
VisionApp_cl* VisionApp_cl::s_pApplication = nullptr;

VisionApp_cl::VisionApp_cl(const char*) {}

bool VisionApp_cl::InitEngine()
{
    if (m_bInitialized)
        return true;
    // On failure the flag stays false and no event is raised, so a later call tries again.
    if (!VBackend::Current().Init(VVideo::GetConfig()))
        return false;
    // Set before the event, so its listeners already find the engine initialized.
    m_bInitialized = true;
    VisEngineEvents::OnEngineInit.TriggerCallbacks();
    return true;
}

void VisionApp_cl::DeInitEngine()
{
    if (!m_bInitialized)
        return;
    // Raised while the backend still runs, so listeners can let go of what depends on it.
    VisEngineEvents::OnEngineDeInit.TriggerCallbacks();
    VBackend::Current().DeInit();
    // A key or button held when the window went never sees its release: the next engine start
    // would find it still pressed.
    VInputDeviceManager::Instance().ResetDevices();
    m_bInitialized = false;
}

bool VisionApp_cl::Run()
{
    VBackend& backend = VBackend::Current();
    backend.BeginFrame();
    // The steps below share this one time difference, unless a nested frame updates the timer
    // again.
    VTimer::Instance().Update();
    {
        FrameScope frame;
        VisEngineEvents::OnUpdateSceneBegin.TriggerCallbacks();
        UpdateScene(*this);
        VisEntityManager::Instance().RunThinkFunctions();
        VisEntityManager::Instance().AdvanceAnimations(VTimer::Instance().GetTimeDifference());
        VisFrameHooks::Run(VisFrameHooks::Stage::AfterThinkFunctions, VTimer::Instance().GetTimeDifference());
        VisFrameHooks::Run(VisFrameHooks::Stage::AfterPhysicsStep, VTimer::Instance().GetTimeDifference());
        VisEngineEvents::OnUpdateSceneFinished.TriggerCallbacks();
        VisFrameHooks::Run(VisFrameHooks::Stage::AfterUpdateEvent, VTimer::Instance().GetTimeDifference());
        OnRenderScene();
        VisEngineEvents::OnFrameRendered.TriggerCallbacks();
        VisFrameHooks::Run(VisFrameHooks::Stage::AfterFrameRendered, VTimer::Instance().GetTimeDifference());
        OnFinishScene();
    }
    // Asked after the frame is complete, so a quit request does not cut the current frame short.
    return !backend.IsQuitRequested();
}

void VisionApp_cl::OnRenderScene()
{
    VBackend& backend = VBackend::Current();
    VisRenderContextManager::Instance().RenderAllContexts();
    backend.RenderScene();
    VisRenderContextManager::PostProcessing().RenderAllContexts();
    backend.RenderScreenMasks();
    // The GUI stage follows the screen masks and is the last chance to draw before the frame is
    // presented. An override that does not call this method has to present the frame itself.
    VisRenderHookData gui(&VisEngineEvents::OnRenderHook, VisEngineEvents::RENDER_STAGE_GUI);
    VisEngineEvents::OnRenderHook.TriggerCallbacks(&gui);
    backend.Present();
}

// Ignores the notifications, so an application that shows no loading progress need not override
// it.
void VisionApp_cl::OnLoadWorldStatus(int, float, const char*) {}

bool VisionApp_cl::IsQuitRequested() const
{
    return VBackend::Current().IsQuitRequested();
}
