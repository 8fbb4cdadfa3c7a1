/*
 * Checks the game's life cycle on a running application: world load and unload, fades, pausing,
 * the physics step, zone boxes, the messages posted at the start and the message line. Most tests
 * bring the world up with StartWorld, advance it frame by frame with RunFrames and read the public
 * members of GameManager. Frames have a fixed length, so durations can be counted in frames. The
 * managers are singletons shared by the tests, which is why several tests put values back at their
 * end. A last test covers the search and visibility helpers for entity trees without a world.
 */
#include "game/core/app/GameManager.h"

#include "engine/base/VFourCC.h"
#include "engine/base/VTimer.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VPostProcessDepthOfField.h"
#include "engine/effects/VTimeOfDay.h"
#include "engine/effects/VisParticleGroupManager_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/ui/GUITextContext.h"
#include "support/GameFixture.h"

namespace {

class GameManagerTest : public GameFixture
{
protected:
    // Loads the world and starts the game as the run calls do.
    void StartWorld()
    {
        // The flag only requests the load. The first Run loads the scene and the second starts the
        // game; neither renders a frame. A failed ASSERT in here leaves only this helper, and the
        // calling test goes on.
        ProvideWorldScene();
        game().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
        ASSERT_TRUE(GameModule::Run());
        ASSERT_TRUE(GameModule::Run());
        ASSERT_TRUE(game().m_bGameRunning);
    }
    // Calls the application directly instead of GameModule::Run, which idles while the game is
    // paused, so these frames run during a pause too.
    void RunFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            g_pGameApp->Run();
    }
    static GameManager& game() { return GameManager::Instance(); }
    // The renderer's depth of field with the user's own values set.
    static VPostProcessDepthOfField& UsersDepthOfField()
    {
        VPostProcessDepthOfField* dof = VDeferredRenderer::GetRendererNode().GetDepthOfField();
        EXPECT_NE(dof, nullptr);
        dof->SetParameters(kUsersDepthOfField);
        return *dof;
    }
    static void ExpectUsersDepthOfField(const VPostProcessDepthOfField& dof)
    {
        float now[3];
        dof.GetParameters(now);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(now[i], kUsersDepthOfField[i]) << i;
    }
    // The last value, 3, differs from the 10 that a blurring pause sets, so a missing restore
    // shows.
    static constexpr float kUsersDepthOfField[3] = {1.0f, 2000.0f, 3.0f};
    // Needs the fade mask, which the scene load creates and the world unload releases.
    static int FadeAlpha() { return game().m_spFadeMask->GetColor().a; }
};

TEST_F(GameManagerTest, TheSceneLoadLeavesATransparentFadeThatEndsAtTheFirstUpdate)
{
    StartWorld();
    ASSERT_TRUE(game().m_spFadeMask);
    EXPECT_EQ(FadeAlpha(), 0);
    EXPECT_FALSE(game().m_spFadeMask->IsVisible());
    EXPECT_EQ(game().m_spFadeMask->GetOrder(), 100);
    EXPECT_FALSE(game().IsFadedIn()); // the zero-length fade-in still runs
    RunFrames(1);
    EXPECT_TRUE(game().IsFadedIn());
    EXPECT_FALSE(game().IsScreenMasked());
}

TEST_F(GameManagerTest, AHalfSecondFadeOutTakesThirtyFrames)
{
    StartWorld();
    // This frame ends the zero-length fade-in left by the load, so the fade-out below starts from
    // a finished fade.
    RunFrames(1);
    game().m_iFadeState = GameManager::FADE_OUT;
    game().m_fFadeDuration = 0.5f;
    game().m_bFading = true;
    // At 1/60 s a frame, 29 frames make about 0.483 s, just short of the half second. The next
    // frame completes it, and only then is the fade-out reported as done.
    RunFrames(29);
    EXPECT_LT(FadeAlpha(), 255);
    EXPECT_FALSE(game().IsFadedOut());
    EXPECT_TRUE(game().IsScreenMasked());
    RunFrames(1);
    EXPECT_EQ(FadeAlpha(), 255);
    EXPECT_TRUE(game().IsFadedOut());
    EXPECT_TRUE(game().m_spFadeMask->IsVisible());
}

TEST_F(GameManagerTest, TheWorldUnloadEndsTheGameAndReleasesTheFade)
{
    StartWorld();
    g_pGameApp->UnloadWorld();
    EXPECT_FALSE(game().m_bGameRunning);
    EXPECT_FALSE(game().m_spFadeMask);
    EXPECT_EQ(game().m_pPlayer, nullptr);
    EXPECT_EQ(GameStateManager::Instance().m_pGameState, nullptr);
    // With the mask released there is nothing left to fade, and this must still answer true.
    EXPECT_TRUE(game().IsFadedIn());
}

TEST_F(GameManagerTest, PausingTwiceKeepsTheFirstSavedBlurAndOneResumeResumes)
{
    StartWorld();
    VPostProcessDepthOfField& dof = UsersDepthOfField();
    game().Pause(true);
    // A second pause must not save the blur's own value of 10 over the user's 3, or the resume
    // would restore 10. Pauses are not counted either: one Resume ends both.
    game().Pause(true);
    float now[3];
    dof.GetParameters(now);
    EXPECT_EQ(now[2], 10.0f);
    EXPECT_TRUE(game().IsPaused());
    game().Resume();
    EXPECT_FALSE(game().IsPaused());
    ExpectUsersDepthOfField(dof);
}

TEST_F(GameManagerTest, AResumeWithoutAPauseLeavesTheDepthOfFieldAsItIs)
{
    StartWorld();
    VPostProcessDepthOfField& dof = UsersDepthOfField();
    // Resume may restore only what a pause has saved. With no pause before it, writing the
    // parameters would overwrite the user's values.
    game().Resume();
    ExpectUsersDepthOfField(dof);
}

TEST_F(GameManagerTest, PauseWithoutAGameDoesNothing)
{
    // No world was started, so there is no game to pause. A pause that took hold here would make
    // GameModule::Run idle.
    game().Pause(true);
    EXPECT_FALSE(game().IsPaused());
}

TEST_F(GameManagerTest, AGameEndedWhilePausedDoesNotLeaveTheNextIdling)
{
    StartWorld();
    game().Pause(true);
    // Unloading has to clear the pause as well. If it stayed set, the game started below would
    // idle in GameModule::Run without rendering, which the frame count at the end would show.
    g_pGameApp->UnloadWorld();
    EXPECT_FALSE(game().IsPaused());
    ProvideWorldScene();
    game().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
    GameModule::Run();
    GameModule::Run();
    EXPECT_TRUE(game().m_bGameRunning);
    const unsigned frames = Frames();
    GameModule::Run();
    EXPECT_EQ(Frames(), frames + 1);
}

TEST_F(GameManagerTest, TheGamesEndPurgesTheParticleEffectsNoInstanceUses)
{
    StartWorld();
    VisParticleGroupManager_cl& particles = VisParticleGroupManager_cl::GlobalManager();
    // Clears out unused effects left from before, so that the count below is that of the exhaust
    // alone.
    particles.PurgeUnusedFiles();
    VFileManager::Instance().AddDataDirectory(std::string(SOLVARA_FIXTURES) + "/prefabs");
    // The effect is loaded but never given to an instance, so the purge at the game's end may drop
    // it.
    ASSERT_NE(particles.LoadFromFile("Particles\\Exhaust.xml"), nullptr);
    ASSERT_EQ(particles.GetLoadedFileCount(), 1);
    game().EndGame();
    EXPECT_EQ(particles.GetLoadedFileCount(), 0);
}

TEST_F(GameManagerTest, CloudsGreyTheSunTowardsItsWeakestChannel)
{
    VSmartPtr<VTimeOfDay> spNoon = new VTimeOfDay;
    spNoon->SetTime(0.5f);
    ASSERT_EQ(spNoon->GetDaylightColor(), VColorRef(255, 245, 224));
    const struct
    {
        // Each channel moves towards the smallest, 224, by the overcast share, rounded down: at
        // 0.5, 255 gives 239.5 and so 239, and 245 gives 234.5 and so 234. At 1 the colour is a
        // pure grey.
        float overcast;
        VColorRef sun;
    } cases[] = {{0.0f, {255, 245, 224}}, {0.5f, {239, 234, 224}}, {1.0f, {224, 224, 224}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overcast);
        WeatherManager::Instance().m_fWeatherTransition = c.overcast;
        EXPECT_EQ(spNoon->GetSunColor(), c.sun);
    }
}

// What the frame queued for the debug drawing, read before the frame's end clears it.
class DebugDrawingOfTheFrame : public IVisCallbackHandler_cl
{
public:
    // Registered for exactly as long as the object lives, so it has to exist before the frame it
    // is to record.
    DebugDrawingOfTheFrame() { VisEngineEvents::OnFrameRendered.RegisterCallback(this); }
    ~DebugDrawingOfTheFrame() override { VisEngineEvents::OnFrameRendered.DeregisterCallback(this); }
    void OnHandleCallback(IVisCallbackDataObject_cl*) override
    {
        // Takes copies and replaces the previous ones, so after several frames only the last
        // frame's drawing is left.
        m_boxes = VisDebugDraw::Instance().GetBoxes();
        m_texts = VisDebugDraw::Instance().GetTexts();
    }
    std::vector<VisDebugDraw::Box> m_boxes;
    std::vector<VisDebugDraw::Text> m_texts;
};

TEST_F(GameManagerTest, ZoneBoxesAndNamesAreDrawnWhileTheGameRunsUnpaused)
{
    ProvideFile("Zones/Harbour.vzone", "<zone />");
    StartWorld();
    const float lo[3] = {0, 0, 0}, hi[3] = {1000, 2000, 100};
    VisZoneResourceManager::Instance().AddZone(
        new VisZoneResource_cl("Zones\\Harbour.vzone", VisBoundingBox(lo, hi)));
    const float lo2[3] = {-500, -500, 0}, hi2[3] = {-100, -100, 50};
    VisZoneResourceManager::Instance().AddZone(new VisZoneResource_cl("", VisBoundingBox(lo2, hi2)));
    DebugDrawingOfTheFrame drawing;

    RunFrames(1);
    EXPECT_TRUE(drawing.m_boxes.empty()); // off until asked for

    game().m_bShowZoneBoxes = true;
    RunFrames(1);
    ASSERT_EQ(drawing.m_boxes.size(), 2u);
    ASSERT_EQ(drawing.m_texts.size(), 2u);
    EXPECT_EQ(drawing.m_boxes[0].box.max[1], 2000.0f);
    // The label is the zone's file name without folder and extension.
    EXPECT_EQ(drawing.m_texts[0].text, "Harbour");
    // The text sits at the centre of the box: half of 1000, 2000 and 100.
    EXPECT_EQ(drawing.m_texts[0].position, (std::array<float, 3>{500, 1000, 50}));
    EXPECT_EQ(drawing.m_texts[1].text, "unknown zone");
    EXPECT_EQ(drawing.m_texts[0].color, drawing.m_boxes[0].color);

    game().Pause(false);
    // The frame still runs while paused, but nothing is queued for the zones although the option
    // is on.
    RunFrames(1);
    EXPECT_TRUE(drawing.m_boxes.empty());
    EXPECT_TRUE(drawing.m_texts.empty());
    game().Resume();
    // The zones belong to a shared manager and would otherwise show up in later tests.
    VisZoneResourceManager::Instance().RemoveAllZones();
}

// Frames of 1/32 s, which a float adds up to a second exactly.
TEST_F(GameManagerTest, ThePhysicsStepsInFixedStepsOfOneMeasuredFrameOnceARateIsMeasured)
{
    vPhysXModule& physics = vPhysXModule::Instance();
    VTimer::Instance().SetFixedStep(1.0f / 32.0f);
    StartWorld();
    // A step of 0.5 s with 3 steps is nothing a measured rate here would give, so finding it
    // unchanged proves that the frames did not touch the setting.
    physics.SetFixedTimeStep(0.5f, 3);
    RunFrames(10); // no second measured yet
    EXPECT_EQ(physics.GetFixedTimeStep(), 0.5f);
    EXPECT_EQ(physics.GetMaxSteps(), 3);

    // With the first ten this makes 40 frames of 1/32 s, or 1.25 s, so one full second has been
    // measured.
    RunFrames(30);
    // The first frame after the load counts without time of its own.
    const int n = int(g_pGameApp->GetFramesPerSecond());
    EXPECT_TRUE(n == 32 || n == 33) << n;
    EXPECT_EQ(physics.GetFixedTimeStep(), 1.0f / float(n));
    // As many steps as the rate, each 1/n long, let a single frame catch up on at most one second.
    EXPECT_EQ(physics.GetMaxSteps(), n);

    game().Pause(false);
    // Puts the marker values back: if they survive two paused frames, the step is not adjusted
    // during a pause.
    physics.SetFixedTimeStep(0.5f, 3);
    RunFrames(2);
    EXPECT_EQ(physics.GetFixedTimeStep(), 0.5f);
    game().Resume();
    // The physics module is shared, so the test leaves it with a usual step instead of the marker.
    physics.SetFixedTimeStep(1.0f / 60.0f, 10);
}

// Frames shorter than the measured rate says, as when the game speeds up: the step is longer
// than a frame, and the world still steps every few frames.
TEST_F(GameManagerTest, TheWorldKeepsSteppingWhenFramesGetShorterThanTheMeasuredStep)
{
    VTimer::Instance().SetFixedStep(1.0f / 32.0f);
    StartWorld();
    // 40 frames of 1/32 s are 1.25 s, enough for a rate to be measured and the step to become 1/32
    // or 1/33 s.
    RunFrames(40);
    ASSERT_GT(vPhysXModule::Instance().GetFixedTimeStep(), 1.0f / 40.0f);
    const float above[3] = {0, 0, 1000};
    VisBaseEntity_cl* pCrate = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", above);
    vPhysXObject crate(pCrate);
    const float centre[3] = {0, 0, 0}, half[3] = {50, 50, 50};
    ASSERT_TRUE(crate.CreateDynamicBox(centre, half, 100.0f, 0.0f));

    // Each frame is now shorter than a step, so frame times have to add up until a step fits. If
    // each frame's remainder were dropped, no step would ever run and the crate would hang at
    // 1000.
    VTimer::Instance().SetFixedStep(1.0f / 40.0f);
    RunFrames(20); // half a second: the measured rate has not caught up
    EXPECT_LT(pCrate->GetPosition()[2], 900.0f);
    vPhysXModule::Instance().SetFixedTimeStep(1.0f / 60.0f, 10);
}

TEST_F(GameManagerTest, StartingWithoutAGameStateStartsFromAFreshOne)
{
    ASSERT_EQ(GameStateManager::Instance().m_pGameState, nullptr);
    StartWorld();
    EXPECT_NE(GameStateManager::Instance().m_pGameState, nullptr);
    EXPECT_NE(game().m_pPlayer, nullptr);
}

TEST_F(GameManagerTest, TheGameStartPostsThePlayerAndHisVehicles)
{
    auto* state = new GameState(true);
    state->m_VehicleStates.push_back({"Bus_A", {1, 2, 3, 1}, {0, 1, 0, 1}});
    GameStateManager::Instance().m_pGameState = state;
    ProvideWorldScene();
    game().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
    // One Run only loads the scene. Calling StartGame directly leaves the posted messages in the
    // queue, where they can be read.
    GameModule::Run();
    game().StartGame();
    ASSERT_EQ(g_pMessageManager->GetMessageCount(), 2);
    // The player's message comes first and the vehicles follow. The casts are unchecked and rely
    // on this order.
    const auto* player = static_cast<CreateCharacterMessage*>(g_pMessageManager->GetMessage(0));
    EXPECT_EQ(player->type, VFourCC("PLAY"));
    EXPECT_EQ(player->view, 31);
    EXPECT_EQ(player->modelName, game().m_szPlayerModel);
    const auto* bus = static_cast<CreateVehicleMessage*>(g_pMessageManager->GetMessage(1));
    EXPECT_EQ(bus->type, VFourCC("VCAR"));
    EXPECT_EQ(bus->name, "Bus_A");
    EXPECT_TRUE(bus->playerOwned);
    EXPECT_EQ(bus->position[2], 3.0f);
}

TEST_F(GameManagerTest, TheMessageLineShowsForItsDurationAtTheBottom)
{
    StartWorld();
    RunFrames(1);
    g_pGameApp->m_spLoadingPicture = nullptr; // nothing is drawn over the loading picture
    game().ShowMessage("Next stop", 0.5f, true);
    GUITextContext& line = *game().m_spMessageContext;
    EXPECT_TRUE(line.m_bVisible);
    EXPECT_EQ(line.m_szText, "Next stop");
    EXPECT_TRUE(line.m_iOptions & GUITextContext::OPTION_BOTTOM_BOX);
    // The position is a share of the screen height, so it follows the resolution: with 1080 lines
    // it is 1010.
    EXPECT_FLOAT_EQ(line.m_fPosY, 0.9351852f * float(VVideo::GetConfig().m_iYRes));
    RunFrames(29);
    EXPECT_TRUE(line.m_bVisible);
    // 31 frames are safely past the half second; checking at exactly 30 would depend on how the
    // float sum rounds.
    RunFrames(2);
    EXPECT_FALSE(line.m_bVisible);

    // A null text is allowed: it hides the line and empties its text.
    game().ShowMessage(nullptr, 0.0f, false);
    EXPECT_FALSE(line.m_bVisible);
    EXPECT_EQ(line.m_szText, "");
}

} // namespace

namespace {

// Makes an entity with the given key and hangs it under the parent, if there is one. Children are
// searched in the order of these calls, so the order in which a test creates them matters.
VisBaseEntity_cl* Entity(const char* key, VisObject3D_cl* parent = nullptr)
{
    VisBaseEntity_cl* e = VisEntityManager::Instance().CreateEntityWith(
        "VisBaseEntity_cl", [key](VisBaseEntity_cl& entity) { entity.SetObjectKey(key); });
    if (parent)
        e->AttachToParent(parent);
    return e;
}

TEST(GameManagerHierarchy, FindChildByObjectKeySearchesDepthFirstAndSkipsUnnamedBranches)
{
    // Two entities share the key "wiper": one below a, the other directly below root and created
    // last. A search level by level would find the second one first.
    VisBaseEntity_cl* root = Entity("root");
    VisBaseEntity_cl* a = Entity("a", root);
    VisBaseEntity_cl* deep = Entity("wiper", a);
    VisBaseEntity_cl* unnamed = Entity("", root);
    Entity("hidden", unnamed);
    VisBaseEntity_cl* second = Entity("wiper", root);

    EXPECT_EQ(GameManager::FindChildByObjectKey("wiper", root), deep); // a's child comes before a's sibling
    EXPECT_EQ(GameManager::FindChildByObjectKey("hidden", root), nullptr);
    // Keys are compared with their case.
    EXPECT_EQ(GameManager::FindChildByObjectKey("Wiper", root), nullptr);
    EXPECT_EQ(GameManager::FindChildByObjectKey("root", root), nullptr); // children only
    EXPECT_EQ(GameManager::FindChildByObjectKey(nullptr, root), nullptr);
    (void)second;

    // Unlike the search, the visibility helpers go through every branch, including the one the
    // search skips. They also change the entity they start from and nothing above it, so adding
    // bits at a leaves root without them.
    GameManager::RemoveVisibleBitsRecursive(root, 0x8);
    EXPECT_EQ(deep->GetVisibleBitmask() & 0x8, 0u);
    EXPECT_EQ(unnamed->GetVisibleBitmask() & 0x8, 0u);
    GameManager::AddVisibleBitsRecursive(a, 0x8);
    EXPECT_NE(deep->GetVisibleBitmask() & 0x8, 0u);
    EXPECT_EQ(root->GetVisibleBitmask() & 0x8, 0u);
    // There is no fixture here to clear the entities away.
    VisEntityManager::Instance().RemoveAll();
}

} // namespace
