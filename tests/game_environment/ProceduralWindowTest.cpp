// Procedural windows: the film the ventilation clears, the camera-inside test, and the window
// post-processor feeding and drawing the windows in the order the camera sees them.
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VShaderLibraryManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContextManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine_base/ScopedDataDirectories.h"
#include "game/core/app/GameManager.h"
#include "game/environment/RainExclusion.h"
#include "game/environment/VProceduralWindow.h"
#include "game/environment/VProceduralWindowPostprocessor.h"
#include "game/environment/VRainDropletsRenderLoop.h"
#include "game/environment/WeatherManager.h"
#include "game/population/Player.h"
#include "support/GameFixture.h"
#include "support/HeadlessDrawing.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Kind = VDrawRecord::Kind;

// The window is not updated here, so a test can set the clearing and the vent strength before the
// first film is computed.
VSmartPtr<VProceduralWindow> FilmWindow(int w, int h, int vents)
{
    VSmartPtr<VProceduralWindow> spWindow = new VProceduralWindow(w, h, VProceduralWindow::MODE_FILM);
    spWindow->m_iVentCount = vents;
    return spWindow;
}

// Seconds of frames of dt until the predicate holds (or the limit).
template <class Done> float RunUntil(VProceduralWindow& window, float fRain, float fLimit, Done done)
{
    // The time returned is a whole number of steps, so the expected durations need a tolerance: 60
    // s is about 1200 steps of 0.05 s.
    const float dt = 0.05f;
    float t = 0.0f;
    while (!done() && t < fLimit) {
        window.Update(dt, fRain);
        t += dt;
    }
    return t;
}

// The film has four bytes per pixel, row after row, with y = 0 at the top. Reading the first byte
// is enough where all four carry the same value, as the uniform film below shows.
uint8_t Pixel(const VProceduralWindow& window, int x, int y)
{
    return window.m_FilmBuffer[(size_t(y) * size_t(window.m_iWidth) + size_t(x)) * 4];
}

TEST(ProceduralWindowFilm, DryWeatherClearsFoggedGlassInSixtySeconds)
{
    VSmartPtr<VProceduralWindow> spWindow = FilmWindow(8, 8, 2);
    spWindow->m_fClearing = 0.0f;
    const float t = RunUntil(*spWindow, 0.0f, 100.0f, [&] { return spWindow->m_fClearing >= 1.0f; });
    // Going from 0 to 1 in 60 s means the clearing gains 1/60 per second in dry weather. The vents
    // are back at full strength by then.
    EXPECT_NEAR(t, 60.0f, 0.1f);
    EXPECT_FLOAT_EQ(spWindow->m_fVentStrength, 1.0f);
    EXPECT_FLOAT_EQ(spWindow->GetFilmLevel(), 0.0f);
}

TEST(ProceduralWindowFilm, SteadyRainWearsTheVentsDownThenFogsTheGlass)
{
    VSmartPtr<VProceduralWindow> spWindow = FilmWindow(8, 8, 2);
    spWindow->m_fVentStrength = 1.0f;
    // The vents do not wear down to nothing: they come to rest between 0.1 and 0.11, so the loop
    // waits for the upper of the two. Waiting for zero would run into the limit.
    const float tVents =
        RunUntil(*spWindow, 0.8f, 100.0f, [&] { return spWindow->m_fVentStrength <= 0.11f; });
    EXPECT_NEAR(tVents, 10.7f, 0.2f);
    EXPECT_FLOAT_EQ(spWindow->m_fClearing, 1.0f) << "the glass holds while the vents do";
    // The clearing starts to fall only when the vents are worn down, so this second wait measures
    // the fogging alone: from 1 to 0 in 60 s.
    const float tFog = RunUntil(*spWindow, 0.8f, 100.0f, [&] { return spWindow->m_fClearing <= 0.0f; });
    EXPECT_NEAR(tFog, 60.0f, 0.1f);
    EXPECT_LE(spWindow->m_fVentStrength, 0.11f);
    EXPECT_GE(spWindow->m_fVentStrength, 0.1f);
    EXPECT_FLOAT_EQ(spWindow->GetFilmLevel(), 1.0f);
}

TEST(ProceduralWindowFilm, LightRainChangesNothingAndTheVentilationClearsInAnyRain)
{
    VSmartPtr<VProceduralWindow> spWindow = FilmWindow(8, 8, 2);
    // Both values start in mid range, so that a change in either direction would show.
    spWindow->m_fClearing = 0.4f;
    spWindow->m_fVentStrength = 0.5f;
    spWindow->Update(1.0f, 0.3f);
    EXPECT_FLOAT_EQ(spWindow->m_fClearing, 0.4f);
    EXPECT_FLOAT_EQ(spWindow->m_fVentStrength, 0.5f);
    spWindow->m_bVentilation = true;
    spWindow->Update(6.0f, 1.0f);
    // The ventilation clears at the dry-weather rate even with rain at 1: 0.4 + 6/60 = 0.5. The
    // vents recover faster, from 0.5 to 1 within the same 6 s.
    EXPECT_FLOAT_EQ(spWindow->m_fClearing, 0.5f);
    EXPECT_FLOAT_EQ(spWindow->m_fVentStrength, 1.0f);
}

// One film level to expect for a clearing and a pair of alpha bounds. The clearing runs from 0,
// fogged, to 1, clear.
struct LevelCase
{
    float clearing;
    float minAlpha;
    float maxAlpha;
    float level;
};

class FilmLevel : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(FilmLevel, FollowsTheClearingWithinTheAlphaBounds)
{
    const LevelCase& c = GetParam();
    VSmartPtr<VProceduralWindow> spWindow = FilmWindow(2, 2, 0);
    spWindow->m_fClearing = c.clearing;
    spWindow->m_fMinAlpha = c.minAlpha;
    spWindow->m_fMaxAlpha = c.maxAlpha;
    EXPECT_FLOAT_EQ(spWindow->GetFilmLevel(), c.level);
}

// The level rises from the minimum at clearing 1 to the maximum at 0.5 and stays there down to 0.
// At 0.75 it is halfway: (1 - 0.75) x 2 = 0.5. The maximum scales the level rather than cutting it
// off: with a maximum of 0.4, clearing 0.75 gives 0.5 x 0.4 = 0.2, where a plain limit would give
// 0.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilmLevel,
    ::testing::Values(LevelCase{1.0f, 0.0f, 1.0f, 0.0f}, LevelCase{0.5f, 0.0f, 1.0f, 1.0f},
                      LevelCase{0.0f, 0.0f, 0.8f, 0.8f}, LevelCase{0.75f, 0.0f, 1.0f, 0.5f},
                      LevelCase{1.0f, 0.2f, 1.0f, 0.2f}, LevelCase{0.75f, 0.0f, 0.4f, 0.2f}));

TEST(ProceduralWindowFilm, ASmallWindowWithoutVentsIsOneUniformAlpha)
{
    VSmartPtr<VProceduralWindow> spWindow = FilmWindow(2, 2, 0);
    spWindow->m_fClearing = 0.75f;
    // A step of zero seconds computes the film without moving the clearing. 0.75 gives level 0.5,
    // and 0.5 x 255 = 127.5 is cut to 127.
    spWindow->Update(0.0f, 0.3f);
    for (uint8_t value : spWindow->m_FilmBuffer)
        EXPECT_EQ(value, 127);
    // The texture must hold the same bytes as the buffer, and a revision above zero shows that
    // they were uploaded.
    EXPECT_EQ(spWindow->m_spFilmTexture->GetPixels(), spWindow->m_FilmBuffer);
    EXPECT_GT(spWindow->m_spFilmTexture->GetRevision(), 0u);
}

TEST(ProceduralWindowFilm, VentsClearDiscsOnTheBottomEdge)
{
    // Fogged glass with strong vents: clearing 0.5 gives the full level and a vent radius of
    // sqrt(0.75) x 0.8 x 64 = 44 px around (16, 64) and (48, 64).
    VSmartPtr<VProceduralWindow> spWindow = FilmWindow(64, 64, 2);
    spWindow->m_fClearing = 0.5f;
    spWindow->m_fVentStrength = 1.0f;
    spWindow->Update(0.0f, 0.3f);
    // The two vents sit at a quarter and three quarters of the width, 16 and 48 of 64. The lowest
    // value left at their centres is 2, not 0.
    EXPECT_EQ(Pixel(*spWindow, 16, 63), 2) << "a vent's centre is clear down to the floor";
    EXPECT_EQ(Pixel(*spWindow, 48, 63), 2);
    // From (32, 0) to either vent it is sqrt(16² + 64²) = 66 px, well beyond the 44 px radius.
    EXPECT_EQ(Pixel(*spWindow, 32, 0), 255) << "the top is out of the vents' reach";
    const uint8_t edge = Pixel(*spWindow, 16, 24); // 40 px out, between the inner and outer radius
    EXPECT_GT(edge, 2);
    EXPECT_LT(edge, 255) << "the rim of a vent fades";

    spWindow->m_fClearing = 0.0f;
    spWindow->Update(0.0f, 0.3f);
    // The same pixel was clear a moment ago at clearing 0.5, although the vent strength is still
    // 1: the radius depends on the clearing as well.
    EXPECT_EQ(Pixel(*spWindow, 16, 63), 255) << "at clearing 0 the vents have no radius";
}

TEST(ProceduralWindowFilm, TheFilmIsComputedAndUploadedOnlyWhenWhatItShowsChanges)
{
    VSmartPtr<VProceduralWindow> spWindow = FilmWindow(64, 64, 2);
    spWindow->m_fClearing = 0.5f;
    spWindow->m_fVentStrength = 1.0f;
    spWindow->Update(0.0f, 0.3f);
    // The texture's revision grows with each upload, so comparing it tells whether the film was
    // sent again.
    const unsigned int uShown = spWindow->m_spFilmTexture->GetRevision();
    spWindow->Update(1.0f, 0.3f); // light rain changes neither clearing nor vents
    EXPECT_EQ(spWindow->m_spFilmTexture->GetRevision(), uShown);

    spWindow->m_fVentStrength = 0.5f;
    spWindow->Update(0.0f, 0.3f);
    EXPECT_GT(spWindow->m_spFilmTexture->GetRevision(), uShown) << "weaker vents clear less";
    // At half strength the vent's centre no longer gets down to 2.
    EXPECT_GT(Pixel(*spWindow, 16, 63), 2);

    const unsigned int uWeaker = spWindow->m_spFilmTexture->GetRevision();
    // Neither clearing nor vents change here, so without this request the update would skip the
    // upload and leave a lost texture empty.
    spWindow->RefreshFilm(); // a device that lost its textures
    spWindow->Update(0.0f, 0.3f);
    EXPECT_GT(spWindow->m_spFilmTexture->GetRevision(), uWeaker);
}

TEST(ProceduralWindow, ADropletWindowHoldsNoFilm)
{
    VSmartPtr<VProceduralWindow> spWindow =
        new VProceduralWindow(1024, 768, VProceduralWindow::MODE_DROPLETS);
    EXPECT_TRUE(spWindow->m_FilmBuffer.empty());
    EXPECT_FALSE(spWindow->m_spFilmTexture);
}

// Sets up a box entity as the bus, with a droplet window and a film window on it, and a
// post-processor of its own on the renderer node. The tests move the camera or change the weather,
// run a frame and read the draw records. Weather, entities and main camera are shared singletons,
// so TearDown puts them back.
class WindowPostprocessor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        m_node = &VDeferredRenderer::GetRendererNode();
        m_spPost = new VProceduralWindowPostprocessor(m_node);
        // No rain to begin with, so that droplets in a test come from what that test sets.
        WeatherManager::Instance().m_fRainFade = 0.0f;
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(CAMERA_OUTSIDE);
        m_pBus =
            VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", BUS_POSITION, "Models\\Box.model");
        m_spOuter = AddWindow(VProceduralWindow::MODE_DROPLETS);
        m_spInner = AddWindow(VProceduralWindow::MODE_FILM);
    }
    void TearDown() override
    {
        // Takes the post-processor's context off the renderer node; the node outlives the test.
        m_spPost->DeInitializePostProcessor();
        m_spPost = nullptr;
        m_spOuter = m_spInner = nullptr;
        VisEntityManager::Instance().RemoveAll();
        // The covered areas a test adds must not keep the rain off in later tests.
        WeatherManager::Instance().m_RainExclusions.clear();
        WeatherManager::Instance().m_fRainFade = 0.0f;
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0, 0, 0);
        Headless().ClearDrawRecords();
    }

    VSmartPtr<VProceduralWindow> AddWindow(int iMode)
    {
        VSmartPtr<VProceduralWindow> spWindow = new VProceduralWindow(8, 8, iMode);
        // A window needs both: as a component it belongs to the bus, and only a window added to
        // the post-processor is fed and drawn by it.
        m_pBus->AddComponent(spWindow.GetPtr());
        m_spPost->AddWindow(spWindow.GetPtr());
        return spWindow;
    }

    // The frame's window updates, then the post-processor's drawing in its own context.
    void Frame()
    {
        // Nothing else updates the windows in this fixture. The film has to be computed before the
        // context draws it.
        m_spOuter->Update(1.0f / 60.0f, WeatherManager::Instance().m_fRainFade);
        m_spInner->Update(1.0f / 60.0f, WeatherManager::Instance().m_fRainFade);
        Headless().ClearDrawRecords();
        m_spPost->GetRenderContext()->Execute();
    }

    // Sampler 1 of a window's pass holds that window's own texture, and the records keep the order
    // of drawing. The list therefore tells which windows were drawn, and which came first.
    std::vector<const VTextureObject*> DrawnWindowTextures() const
    {
        std::vector<const VTextureObject*> textures;
        for (const VDrawRecord& r : Headless().GetDrawRecords())
            if (r.m_eKind == Kind::EntitySurfaces)
                textures.push_back(r.m_pPass->GetSamplerTexture(1));
        return textures;
    }

    static constexpr float BUS_POSITION[3] = {1000.0f, 0.0f, 0.0f};
    // 500 units to the side of the bus, while the inside position is 10 units from its origin.
    static constexpr float CAMERA_OUTSIDE[3] = {1000.0f, -500.0f, 50.0f};
    static constexpr float CAMERA_INSIDE[3] = {1010.0f, 0.0f, 50.0f};
    MessageCapture m_log; // the box model may be the placeholder
    VDeferredRenderer* m_node = nullptr;
    VSmartPtr<VProceduralWindowPostprocessor> m_spPost;
    VisBaseEntity_cl* m_pBus = nullptr;
    VSmartPtr<VProceduralWindow> m_spOuter;
    VSmartPtr<VProceduralWindow> m_spInner;
};

TEST_F(WindowPostprocessor, LivesAsAContextOnTheRendererNodeWhileInitialised)
{
    ASSERT_TRUE(m_spPost->HasTechniques());
    VisRenderContext_cl* pContext = m_spPost->GetRenderContext();
    ASSERT_NE(pContext, nullptr);
    EXPECT_TRUE(m_node->GetContextContainer().HasContext(pContext));
    EXPECT_EQ(pContext->GetRenderFlags(), VProceduralWindowPostprocessor::RENDER_FLAGS);
    // The value is below 2^24, so a float holds it exactly.
    EXPECT_FLOAT_EQ(pContext->GetPriority(), 10001001.0f);
    // The context reads the first G-buffer texture and draws into the renderer's final target, on
    // top of the finished scene.
    EXPECT_EQ(pContext->GetTexture(0), m_node->GetGBuffer(0));
    EXPECT_EQ(pContext->GetRenderTarget(0), m_node->GetFinalTargetTexture());
    m_spPost->DeInitializePostProcessor();
    EXPECT_FALSE(m_node->GetContextContainer().HasContext(pContext));
}

TEST_F(WindowPostprocessor, SeenFromOutsideTheFilmLiesUnderTheDropletsAndFromInsideAbove)
{
    Frame();
    EXPECT_FALSE(m_spOuter->m_bCameraInside);
    // The windows are blended, so the farther one has to be drawn first. From outside that is the
    // inner film, though the droplet window was added first.
    EXPECT_EQ(DrawnWindowTextures(),
              (std::vector<const VTextureObject*>{m_spInner->m_spFilmTexture.GetPtr(),
                                                  m_spOuter->m_spWindowTexture.GetPtr()}));
    // The side is worked out anew in the next frame; no window has to be added again to change the
    // order.
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(CAMERA_INSIDE);
    Frame();
    EXPECT_TRUE(m_spOuter->m_bCameraInside);
    EXPECT_EQ(DrawnWindowTextures(),
              (std::vector<const VTextureObject*>{m_spOuter->m_spWindowTexture.GetPtr(),
                                                  m_spInner->m_spFilmTexture.GetPtr()}));
}

TEST_F(WindowPostprocessor, RainFeedsTheDropletsAndAnInvisibleBusStillGetsThem)
{
    WeatherManager::Instance().m_fRainFade = 0.5f;
    // Hides the bus from every view. Its glass is then not drawn, but the rain goes on wetting it,
    // so the droplets are there when the bus comes into view.
    m_pBus->SetVisibleBitmask(0);
    Frame();
    VRainDropletsRenderLoop* pLoop = m_spOuter->GetDropletLoop();
    // The arrival rate follows the rain: 0.5 x 2000 = 1000 droplets per second.
    EXPECT_FLOAT_EQ(pLoop->m_fArrivalRate, 1000.0f);
    EXPECT_EQ(pLoop->m_iState, VRainDropletsRenderLoop::STATE_RAINING);
    EXPECT_TRUE(DrawnWindowTextures().empty());
}

TEST_F(WindowPostprocessor, UnderACoveredAreaNoDropletsArrive)
{
    WeatherManager::Instance().m_fRainFade = 1.0f;
    const float at[3] = {1000.0f, -500.0f, 0.0f};
    auto* pRoof = static_cast<TriggerBoxEntity_cl*>(
        VisEntityManager::Instance().CreateEntity("TriggerBoxEntity_cl", at));
    // The box holds the camera at (1000, -500, 50) but not the bus at y = 0. Cover over the camera
    // is thus enough to stop the droplets, even in full rain.
    const float lo[3] = {800, -700, -100}, hi[3] = {1200, -300, 400}; // world units
    pRoof->SetTriggerBox(VisBoundingBox(lo, hi));
    WeatherManager::Instance().AddRainExclusion(pRoof);
    Frame();
    EXPECT_FLOAT_EQ(m_spOuter->GetDropletLoop()->m_fArrivalRate, 0.0f);
}

TEST_F(WindowPostprocessor, TheCarWashRainsOnTheWindowsInSunshine)
{
    Player player;
    player.m_iModeFlags |= Player::MODE_WASH_WATER;
    GameManager::Instance().m_pPlayer = &player;
    Frame();
    // The player lives on this test's stack, so the manager must let go of it before the test
    // ends. Doing it before the checks keeps it independent of their outcome.
    GameManager::Instance().m_pPlayer = nullptr;
    // The rain fade is still 0 here; the wash water alone gives the rate of full rain.
    EXPECT_FLOAT_EQ(m_spOuter->GetDropletLoop()->m_fArrivalRate, 2000.0f);
    EXPECT_EQ(m_spOuter->GetDropletLoop()->m_iState, VRainDropletsRenderLoop::STATE_RAINING);
}

TEST_F(WindowPostprocessor, WithoutItsShaderLibrariesItDrawsNothing)
{
    // Both steps are needed: a library already loaded would still be found without its files, and
    // an unloaded one could be read again from the data directory. SetUp adds the directory back
    // for the next test.
    VFileManager::Instance().RemoveAllDataDirectories();
    VShaderLibraryManager::Instance().UnloadAllLibraries();
    VSmartPtr<VProceduralWindowPostprocessor> spBare = new VProceduralWindowPostprocessor(m_node);
    EXPECT_FALSE(spBare->HasTechniques());
    // With a window added there is something to draw, so the empty records are due to the shaders.
    spBare->AddWindow(m_spOuter.GetPtr());
    Headless().ClearDrawRecords();
    spBare->GetRenderContext()->Execute();
    EXPECT_TRUE(Headless().GetDrawRecords().empty());
    spBare->DeInitializePostProcessor();
}

TEST_F(WindowPostprocessor, StaticGlassIsDrawnWithItsOwnWindowUntilItLeavesTheScene)
{
    ScopedDataDirectories scoped;
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    const float origin[3] = {0, 0, 0};
    VisStaticMesh_cl* pMesh = VisStaticMesh_cl::LoadStaticMeshFile("Models\\Box.model");
    ASSERT_NE(pMesh, nullptr);
    VisStaticMeshInstance_cl* pGlass = pMesh->CreateInstance(VisMatrix3x3(), origin);
    m_spPost->AddStaticGlass(pGlass);
    ASSERT_GT(m_spPost->GetStaticGlass().GetNumEntries(), 0);
    Frame();
    EXPECT_EQ(CountDrawRecords(Kind::StaticGeometry), 1);
    // The post-processor is not told that the glass has gone. Its collection of static glass has
    // to drop the entry by itself, or the next frame would draw a disposed instance.
    pGlass->Dispose();
    Frame();
    EXPECT_EQ(CountDrawRecords(Kind::StaticGeometry), 0);
    EXPECT_EQ(m_spPost->GetStaticGlass().GetNumEntries(), 0);
    VisSceneElementManager::Instance().RemoveAll();
}

// The glass it draws is left out of the scene, so that it is drawn once, and given back to the
// scene when the post-processor no longer draws it.
TEST_F(WindowPostprocessor, TheGlassItDrawsIsLeftOutOfTheSceneUntilItNoLongerDrawsIt)
{
    ScopedDataDirectories scoped;
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    const float origin[3] = {0, 0, 0};
    VisStaticMeshInstance_cl* pGlass =
        VisStaticMesh_cl::LoadStaticMeshFile("Models\\Box.model")->CreateInstance(VisMatrix3x3(), origin);
    const VisStaticSubmeshInstance_cl& pane = *pGlass->GetSubmeshInstance(0);
    m_spPost->AddStaticGlass(pGlass);
    // The mark is set as soon as the glass is added, with no frame in between, and taken off again
    // by ClearStaticGlass.
    EXPECT_TRUE(pane.IsDrawnByOwnPass());
    m_spPost->ClearStaticGlass();
    EXPECT_FALSE(pane.IsDrawnByOwnPass());

    VSmartPtr<VisSurface_cl> spSurface = new VisSurface_cl("glass");
    m_spOuter->m_pGlassSurface = spSurface.GetPtr();
    // Unlike static glass, a window's surface is marked in the frame, which is also where a
    // disabled window gives it back.
    Frame();
    EXPECT_TRUE(spSurface->IsDrawnByOwnPass());
    m_spOuter->m_bEnabled = false;
    Frame();
    EXPECT_FALSE(spSurface->IsDrawnByOwnPass()) << "a disabled window leaves its glass to the scene";
    m_spOuter->m_bEnabled = true;
    // This frame marks the surface again. Without it the mark would already be off, and the check
    // after RemoveWindow would prove nothing.
    Frame();
    m_spPost->RemoveWindow(m_spOuter.GetPtr());
    EXPECT_FALSE(spSurface->IsDrawnByOwnPass());

    // Without the window shaders nothing would draw the glass: the scene keeps it.
    VFileManager::Instance().RemoveAllDataDirectories();
    VShaderLibraryManager::Instance().UnloadAllLibraries();
    VSmartPtr<VProceduralWindowPostprocessor> spBare = new VProceduralWindowPostprocessor(m_node);
    spBare->AddStaticGlass(pGlass);
    // A mark here would leave the pane out of the scene with no pass to draw it, and the glass
    // would vanish.
    EXPECT_FALSE(pane.IsDrawnByOwnPass());
    spBare->DeInitializePostProcessor();
    VisSceneElementManager::Instance().RemoveAll();
}

TEST(ProceduralWindow, ItsContextRendersWhileItLivesAndLeavesTheEngineWithIt)
{
    VisRenderContext_cl* pContext = nullptr;
    VSmartPtr<VisRenderContext_cl> spHeld;
    {
        VSmartPtr<VProceduralWindow> spWindow =
            new VProceduralWindow(16, 16, VProceduralWindow::MODE_DROPLETS);
        pContext = spWindow->m_spRenderContext.GetPtr();
        // The extra reference also keeps the context alive past the window, so that the pointer is
        // still good for the last check. Since the context still exists there, the window itself
        // must have taken it out of the manager.
        spHeld = pContext; // someone else holding the context must not keep it rendering
        EXPECT_TRUE(VisRenderContextManager::Instance().HasContext(pContext));
        EXPECT_EQ(pContext->GetRenderTarget(0), spWindow->m_spWindowTexture.GetPtr());
        EXPECT_TRUE(spWindow->m_spWindowTexture->GetFlags() & VTextureObject::FLAG_RENDER_TARGET);
    }
    EXPECT_FALSE(VisRenderContextManager::Instance().HasContext(pContext));
}

TEST(ProceduralWindow, AVideoChangeAsksTheLoopToClear)
{
    VSmartPtr<VProceduralWindow> spWindow = new VProceduralWindow(16, 16, VProceduralWindow::MODE_DROPLETS);
    // A new loop starts out asking for a clear, so the request is dropped first. What is seen
    // after the event then comes from the event, which matters because a video change can lose
    // what a render target holds.
    spWindow->GetDropletLoop()->m_bClearRequested = false;
    VisEngineEvents::OnVideoChanged.TriggerCallbacks();
    EXPECT_TRUE(spWindow->GetDropletLoop()->m_bClearRequested);
}

} // namespace

namespace {

// Runs with the whole game set up, because here the game manager creates and removes the
// post-processor.
class WindowPostprocessorLifetime : public GameFixture
{
protected:
    static int OnNode()
    {
        const VDeferredRenderer& node = VDeferredRenderer::GetRendererNode();
        int n = 0;
        // The node may carry components of other types, so they are told apart by type and not
        // just counted.
        for (int i = 0; i < node.GetComponentCount(); ++i)
            n += node.GetComponent(i)->IsOfType(&VProceduralWindowPostprocessor::s_Type) ? 1 : 0;
        return n;
    }
};

TEST_F(WindowPostprocessorLifetime, EachWorldSetUpReplacesTheOneOnTheNodeAndShutdownRemovesIt)
{
    GameManager& game = GameManager::Instance();
    game.ApplyWorldZones();
    VProceduralWindowPostprocessor* pFirst = game.m_pWindowPostprocessor;
    ASSERT_NE(pFirst, nullptr);
    // The second set-up stands for another scene load with the first post-processor still on the
    // node. It has to take that one off before adding its own.
    game.ApplyWorldZones();
    EXPECT_EQ(OnNode(), 1) << "a second scene load must not draw every window twice";
    // The new pointer is not compared with pFirst: the memory of a freed object can be used again,
    // so equal addresses would not mean the same object.
    EXPECT_NE(game.m_pWindowPostprocessor, nullptr);
    game.DeInit();
    EXPECT_EQ(OnNode(), 0);
    EXPECT_EQ(game.m_pWindowPostprocessor, nullptr);
    // DeInit shut down the manager the fixture had set up, so it is started again before the
    // fixture's own clean-up.
    game.Init();
}

TEST_F(WindowPostprocessorLifetime, TheWorldsRainWindowsBecomeItsStaticGlass)
{
    GameManager::Instance().ApplyWorldZones();
    const float origin[3] = {0, 0, 0};
    VisStaticMesh_cl* pMesh = VisStaticMesh_cl::LoadStaticMeshFile("Models\\Box.model");
    ASSERT_NE(pMesh, nullptr);
    // A placeholder model may have no submeshes, and then there would be no glass to count.
    // AddSubmesh returns the index of the new one, so the count is that index plus 1.
    const int iSubmeshes =
        pMesh->GetSubmeshCount() > 0 ? pMesh->GetSubmeshCount() : pMesh->AddSubmesh(nullptr) + 1;
    // Two instances of the same mesh differ only in their keys. The total must equal the submeshes
    // of one instance, which shows that "shop_window" is left out.
    pMesh->CreateInstance(VisMatrix3x3(), origin)->SetObjectKey("Rain_Window");
    pMesh->CreateInstance(VisMatrix3x3(), origin)->SetObjectKey("shop_window");
    // This call also gathers the rain windows, so the instances and their keys have to be in place
    // before it.
    WeatherManager::Instance().CollectLights();
    EXPECT_EQ(GameManager::Instance().m_pWindowPostprocessor->GetStaticGlass().GetNumEntries(), iSubmeshes);
    VisSceneElementManager::Instance().RemoveAll();
}

} // namespace
