// The rain and film windows a player's vehicle makes on its glass surfaces for the window
// post-processor, and gives back when it goes.
#include "VehicleBaseTestSupport.h"
#include "VehicleSpawn.h"

#include "engine/core/VTextureObject.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "game/core/app/GameManager.h"
#include "game/environment/VProceduralWindow.h"
#include "game/environment/VProceduralWindowPostprocessor.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "support/MessageCapture.h"

namespace {

// Checks the windows that Init makes on the glass surfaces of a player-owned vehicle. The fixture
// creates a post-processor and registers it with the game manager, where Init looks for it, so the
// model, the ownership flag and the post-processor must be in place before Init. The vehicle holds
// one wiper window and one front film window in slots of their own and the rest in two lists,
// while the post-processor counts them all. Comparing both sides shows whether a window was lost
// or left behind.
class VehicleBaseWindows : public VehicleBaseTest
{
protected:
    VehicleBaseWindows()
    {
        m_spPost = new VProceduralWindowPostprocessor(&VDeferredRenderer::GetRendererNode());
        GameManager::Instance().m_pWindowPostprocessor = m_spPost.GetPtr();
        m_vehicle.SetModelFile(BUS_MODEL);
        m_vehicle.m_bPlayerOwned = true;
    }
    ~VehicleBaseWindows() override
    {
        // The vehicle belongs to a base class and is destroyed after this body, so the manager's
        // pointer is already cleared by then.
        GameManager::Instance().m_pWindowPostprocessor = nullptr;
        m_spPost->DeInitializePostProcessor();
    }
    VisSurface_cl* Surface(const VisBaseEntity_cl& entity, int iIndex) const
    {
        return entity.GetSurfaces()[size_t(iIndex)].GetPtr();
    }

    VSmartPtr<VProceduralWindowPostprocessor> m_spPost;
};

TEST_F(VehicleBaseWindows, EachGlassSurfaceGetsItsWindow)
{
    m_vehicle.Init();
    ASSERT_EQ(m_vehicle.m_RainWindows.size(), 1u);
    ASSERT_EQ(m_vehicle.m_FilmWindows.size(), 1u);
    ASSERT_TRUE(m_vehicle.m_pWiperWindow);
    ASSERT_TRUE(m_vehicle.m_pFrontFilmWindow);
    // One rain, one film, one wiper and one front film window make four. Each is also a component
    // of the vehicle.
    EXPECT_EQ(m_spPost->GetWindowCount(), 4);
    EXPECT_EQ(m_vehicle.GetComponentCount(), 4);

    const VProceduralWindow& rain = *m_vehicle.m_RainWindows[0];
    EXPECT_EQ(rain.m_iMode, VProceduralWindow::MODE_DROPLETS);
    EXPECT_EQ(rain.m_iWidth, 1024);
    EXPECT_EQ(rain.m_iHeight, 768);
    EXPECT_EQ(rain.m_pGlassSurface, Surface(m_vehicle, 1));
    // The rain window draws into its own texture, and the glass shows that texture as its base
    // texture.
    EXPECT_EQ(Surface(m_vehicle, 1)->GetBaseTexture(), rain.m_spWindowTexture.GetPtr());
    EXPECT_EQ(Surface(m_vehicle, 1)->GetRenderMode(), 3);
    EXPECT_EQ(Surface(m_vehicle, 2)->GetBaseTexture(), m_vehicle.m_pWiperWindow->m_spWindowTexture.GetPtr());

    const VProceduralWindow& front = *m_vehicle.m_pFrontFilmWindow;
    EXPECT_EQ(front.m_iMode, VProceduralWindow::MODE_FILM);
    EXPECT_EQ(front.m_iWidth, 64);
    EXPECT_EQ(front.m_iVentCount, 2);
    EXPECT_EQ(Surface(m_vehicle, 3)->GetRenderMode(), 15);
    // Unlike the rain glass, the film glass gets no base texture, only another render mode.
    EXPECT_EQ(Surface(m_vehicle, 3)->GetBaseTexture(), nullptr);
    const VProceduralWindow& inside = *m_vehicle.m_FilmWindows[0];
    // The inner film away from the front is just 2 wide and has no vents, against 64 and two vents
    // for the front one.
    EXPECT_EQ(inside.m_iWidth, 2);
    EXPECT_EQ(inside.m_iVentCount, 0);
    EXPECT_EQ(inside.m_fMaxAlpha, 1.0f);
    EXPECT_EQ(inside.m_fMinAlpha, 0.0f);
    EXPECT_EQ(Surface(m_vehicle, 0)->GetRenderMode(), 0) << "the body is no glass";
}

TEST_F(VehicleBaseWindows, ChildEntitiesGetWindowsTooButNotTheirChildren)
{
    VisBaseEntity_cl& trailer = AddEntity(m_vehicle, "trailer");
    trailer.SetModelFile(BUS_MODEL);
    // The grandchild has the same glass. If it were visited too, the total would be 12 windows and
    // not 8.
    AddEntity(trailer, "coupling").SetModelFile(BUS_MODEL);
    m_vehicle.Init();
    // The owner's wiper and front inner glass keep their slots; the child's join the lists.
    EXPECT_EQ(m_vehicle.m_RainWindows.size(), 3u);
    // The child's four surfaces give two rain and two film windows, so each list grows from 1 to
    // 3. With the two slots that makes 3 + 3 + 1 + 1 = 8.
    EXPECT_EQ(m_vehicle.m_FilmWindows.size(), 3u);
    EXPECT_EQ(m_vehicle.m_pWiperWindow->GetOwner(), &m_vehicle);
    EXPECT_EQ(m_vehicle.m_pFrontFilmWindow->GetOwner(), &m_vehicle);
    EXPECT_EQ(m_spPost->GetWindowCount(), 8);
}

TEST_F(VehicleBaseWindows, SurfacesAreTheEntitysOwn)
{
    TestVehicle other;
    // Both vehicles load the same model file. Init on one changes its surfaces, which must not
    // show on the other.
    other.SetModelFile(BUS_MODEL);
    m_vehicle.Init();
    EXPECT_EQ(Surface(other, 1)->GetBaseTexture(), nullptr);
    EXPECT_EQ(Surface(other, 1)->GetName(), "glass");
}

TEST_F(VehicleBaseWindows, NoWindowsForAIVehiclesOrWithoutThePostprocessor)
{
    m_vehicle.m_bPlayerOwned = false;
    m_vehicle.Init();
    EXPECT_TRUE(m_vehicle.m_RainWindows.empty());
    TestVehicle player;
    player.m_bPlayerOwned = true;
    player.SetModelFile(BUS_MODEL);
    // Only the manager's pointer is cleared. The post-processor itself lives on in the fixture, so
    // its window count can still be read below.
    GameManager::Instance().m_pWindowPostprocessor = nullptr;
    player.Init();
    EXPECT_TRUE(player.m_RainWindows.empty());
    EXPECT_EQ(m_spPost->GetWindowCount(), 0);
    ASSERT_TRUE(player.m_pCursorMask) << "the cursor is made all the same";
    EXPECT_FALSE(player.m_pCursorMask->IsVisible());
}

TEST_F(VehicleBaseWindows, TheVehicleGivesItsWindowsBackWhenItGoes)
{
    {
        TestVehicle bus;
        bus.m_bPlayerOwned = true;
        bus.SetModelFile(BUS_MODEL);
        bus.Init();
        // The count is read inside the block, while the bus still exists. Its destructor at the
        // closing brace has to bring it back to zero.
        EXPECT_EQ(m_spPost->GetWindowCount(), 4);
    }
    EXPECT_EQ(m_spPost->GetWindowCount(), 0);
}

// The shipped articulated bus carries the same glass on its body and on its rear section. Each
// window the bus makes is held once by the bus, and every one leaves the post-processor with it:
// one left behind would be drawn onto a surface freed with the bus.
TEST(ArticulatedBusWindows, EveryWindowLeavesThePostprocessorWithTheBus)
{
    // This test has no fixture, so it sets up the data folder and post-processor itself and undoes
    // that at the end.
    ScopedDataDirectories scope;
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    MessageCapture log;
    VSmartPtr<VProceduralWindowPostprocessor> spPost =
        new VProceduralWindowPostprocessor(&VDeferredRenderer::GetRendererNode());
    ASSERT_TRUE(spPost->HasTechniques());
    GameManager::Instance().m_pWindowPostprocessor = spPost.GetPtr();
    VehicleData data("Prefabs\\Vehicles\\Cars\\ArticulatedBus.xml");
    data.Load();
    const float origin[3] = {0, 0, 0};
    VehicleEntity* pBus = SpawnFromPrefab(data, "Prefabs\\Vehicles\\Cars\\ArticulatedBus.prefab", origin);
    ASSERT_NE(pBus, nullptr);
    pBus->ThinkFunction(); // the first think sets the bus up

    // Adds up the windows the bus holds in its lists and slots. A window pushed out of a slot by a
    // later section would still be counted by the post-processor, and the two numbers would
    // differ.
    const int iHeld = int(pBus->m_RainWindows.size() + pBus->m_FilmWindows.size()) +
                      (pBus->m_pWiperWindow ? 1 : 0) + (pBus->m_pFrontFilmWindow ? 1 : 0);
    EXPECT_EQ(spPost->GetWindowCount(), 8) << "four glass surfaces on each section";
    EXPECT_EQ(iHeld, spPost->GetWindowCount());
    ASSERT_TRUE(pBus->m_pWiperWindow);
    EXPECT_EQ(pBus->m_pWiperWindow->GetOwner(), pBus) << "the wipers wipe the front section's screen";
    ASSERT_TRUE(pBus->m_pFrontFilmWindow);
    EXPECT_EQ(pBus->m_pFrontFilmWindow->GetOwner(), pBus);

    // The bus is gone after this call, so pBus is not used again.
    VisEntityManager::Instance().RemoveEntity(pBus);
    EXPECT_EQ(spPost->GetWindowCount(), 0);
    spPost->GetRenderContext()->Execute(); // a frame drawn after the bus has gone

    // Entities are removed while the post-processor is still registered. It is shut down last.
    VisEntityManager::Instance().RemoveAll();
    GameManager::Instance().m_pWindowPostprocessor = nullptr;
    spPost->DeInitializePostProcessor();
}

} // namespace
