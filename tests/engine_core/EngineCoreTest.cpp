/*
 * Exercises separate parts of the engine core: world loading, plugin loading, the order of screen
 * masks and the input state across an engine restart. The world, plugin and input tests work on
 * shared state, so they deregister their handler, unload the plugins or reset the devices before
 * they end. World loading is observed through a handler that counts unload and load events. The
 * mask test relies on reference counting instead, as a mask leaves the shared list with its last
 * reference.
 */
#include "engine/base/VCallback.h"
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/core/IVisPlugin_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisPluginManager.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisionApp_cl.h"

#include <gtest/gtest.h>

namespace {

// Registered with both events at once; the sender decides which counter goes up.
class EventCounter : public IVisCallbackHandler_cl
{
public:
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        if (pData->m_pSender == &VisEngineEvents::OnWorldDeInit)
            ++unloads;
        if (pData->m_pSender == &VisEngineEvents::OnAfterSceneLoaded)
            ++loads;
    }
    int unloads = 0;
    int loads = 0;
};

TEST(VisWorld, TheEmptyWorldRaisesWorldUnloadOnly)
{
    EventCounter counter;
    VisEngineEvents::OnWorldDeInit.RegisterCallback(&counter);
    VisEngineEvents::OnAfterSceneLoaded.RegisterCallback(&counter);
    EXPECT_TRUE(VisWorld::LoadWorld(nullptr));
    EXPECT_TRUE(VisWorld::LoadWorld(""));
    // Null and the empty name each unload the current world and succeed, giving two unloads and no
    // load.
    EXPECT_EQ(counter.unloads, 2);
    EXPECT_EQ(counter.loads, 0);

    // A missing scene fails, names the file in the error text, raises no loaded event and leaves
    // no scene loaded.
    EXPECT_FALSE(VisWorld::LoadWorld("NoSuchWorld.vscene"));
    EXPECT_NE(VisWorld::GetLastError().find("NoSuchWorld.vscene"), std::string::npos);
    EXPECT_EQ(counter.loads, 0);
    EXPECT_FALSE(VisWorld::IsSceneLoaded());
    // The counter is a local variable, so the events must drop it before the test returns.
    VisEngineEvents::OnWorldDeInit.DeregisterCallback(&counter);
    VisEngineEvents::OnAfterSceneLoaded.DeregisterCallback(&counter);
}

TEST(VisPluginManager, BuiltInPluginsLoadByNameOnce)
{
    VisPluginManager& plugins = VisPluginManager::Instance();
    plugins.UnloadAllPlugins();
    // The repeated vPhysX also reports success, but it is not loaded again: four calls leave three
    // names.
    for (const char* name : {"VisionEnginePlugin", "SoundEnginePlugin", "vPhysX", "vPhysX"})
        EXPECT_TRUE(plugins.LoadEnginePlugin(name)) << name;
    EXPECT_EQ(plugins.GetLoadedPluginNames().size(), 3u);
    EXPECT_FALSE(plugins.LoadEnginePlugin("NoSuchPlugin"));
    EXPECT_FALSE(plugins.LoadEnginePlugin(nullptr));
    EXPECT_FALSE(plugins.IsPluginLoaded("NoSuchPlugin"));
    plugins.UnloadAllPlugins();
    EXPECT_TRUE(plugins.GetLoadedPluginNames().empty());
}

TEST(VisScreenMask, LowerOrdersAndEarlierMasksLieOnTop)
{
    VSmartPtr<VisScreenMask_cl> back = new VisScreenMask_cl();
    VSmartPtr<VisScreenMask_cl> first = new VisScreenMask_cl(VisScreenMask_cl::PLAIN_BLACK);
    VSmartPtr<VisScreenMask_cl> second = new VisScreenMask_cl();
    back->SetOrder(100);
    first->SetOrder(10);
    second->SetOrder(10);
    // Back to front means the highest order first, so 100 leads. Between the two masks of order 10
    // the later one is drawn first, which leaves the earlier one on top.
    const std::vector<VisScreenMask_cl*> order = VisScreenMask_cl::GetMasksBackToFront();
    const std::vector<VisScreenMask_cl*> expected = {back.GetPtr(), second.GetPtr(), first.GetPtr()};
    EXPECT_EQ(order, expected);

    // The vectors above still hold this mask's raw pointer, so they must not be dereferenced after
    // this line.
    second = nullptr; // the last reference goes: the mask leaves the list
    EXPECT_EQ(VisScreenMask_cl::GetMaskCount(), 2);
}

// The window that would have sent their releases goes with the engine.
TEST(VisionApp, KeysAndButtonsHeldWhenTheEngineEndsAreUpAtItsNextStart)
{
    VSmartPtr<VisionApp_cl> app = new VisionApp_cl();
    ASSERT_TRUE(app->InitEngine());
    VInputDeviceManager& devices = VInputDeviceManager::Instance();
    devices.GetKeyboard().SetKeyDown(VKEY_ESCAPE, true);
    devices.GetMouse().SetButtonDown(VMOUSE_BUTTON_LEFT, true);
    // The key and the button are still down here, and no release is reported before the engine
    // restarts.
    app->DeInitEngine();
    ASSERT_TRUE(app->InitEngine());
    app->Run();
    EXPECT_FALSE(devices.GetKeyboard().IsKeyDown(VKEY_ESCAPE));
    EXPECT_FALSE(devices.GetMouse().IsButtonDown(VMOUSE_BUTTON_LEFT));
    app->DeInitEngine();
    devices.ResetDevices();
}

} // namespace
