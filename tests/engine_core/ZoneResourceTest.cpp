/*
 * Drives zones through their life: registered with a scene, loaded at once or in steps, unloaded,
 * and purged of the shapes they keep for reloading. The fixture loads one small scene and hands
 * each test its three zones, with the log cleared and a recorder listening for the zone-loaded
 * event. The first tests call the zones directly, and later ones let the scene manager decide from
 * the camera position which zones to load. The entity manager, zone manager, scene manager and
 * timer are shared singletons, so the checks count entities against the three global ones that
 * stay in the world.
 */
#include "support/SceneTestSupport.h"

#include "engine/base/VHighResCounter.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisZoneEventData.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/core/VisionSceneManager_cl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

VisZoneResourceManager& Zones()
{
    return VisZoneResourceManager::Instance();
}

// Small.vscene: zone A (3 shapes, load distance 200), zone B (5 shapes, default distances),
// and a zone whose file is missing; three global entities.
class ZoneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with null zone pointers.
        ASSERT_TRUE(VisWorld::LoadWorld("Small.vscene"));
        m_pA = Zones().GetZone(0);
        m_pB = Zones().GetZone(1);
        m_pMissing = Zones().GetZone(2);
        // Drops messages from loading the scene, so that the tests count only the warnings they
        // cause themselves.
        m_log.Clear();
    }
    void TearDown() override
    {
        // A test may install a clock that reads one of its own locals. It has to be removed before
        // the base teardown, since that local no longer exists.
        VHighResCounter::SetSource({});
        SceneTest::TearDown();
    }

    // Returns the keys in the zone's own order, so comparisons also check the order in which the
    // shapes were created.
    static std::vector<std::string> KeysOf(const VisZoneResource_cl* pZone)
    {
        std::vector<std::string> keys;
        for (VisBaseEntity_cl* pEntity : pZone->GetEntities())
            keys.push_back(pEntity->GetObjectKey());
        return keys;
    }

    static constexpr int kGlobalEntities = 3;
    // Plain pointers without a reference: they are good only while the scene's zones stay
    // registered, so a test that unloads the world must not use them afterwards.
    VisZoneResource_cl* m_pA = nullptr;
    VisZoneResource_cl* m_pB = nullptr;
    VisZoneResource_cl* m_pMissing = nullptr;
    EventRecorder m_zoneEvents{{&VisEngineEvents::OnZoneLoaded}};
};

TEST_F(ZoneTest, TheScenesZonesAreRegisteredInOrderAndNotLoaded)
{
    ASSERT_EQ(Zones().GetZoneCount(), 3);
    // The names are kept exactly as the scene spells them. The second differs in case from the
    // file, which is what the HasZoneData check on it relies on.
    EXPECT_EQ(m_pA->GetFileName(), "Zones\\Small_A.vzone");
    EXPECT_EQ(m_pB->GetFileName(), "zones\\small_b.vzone");
    EXPECT_EQ(m_pA->GetBoundingBox().max[0], 1000.0f);
    EXPECT_EQ(m_pA->m_fLoadedDistance, 200.0f);
    EXPECT_EQ(m_pA->m_fCacheInMargin, 400.0f);
    EXPECT_EQ(m_pA->m_fCacheOutMargin, 600.0f);
    EXPECT_EQ(m_pB->m_fLoadedDistance, VisZoneResource_cl::DEFAULT_LOAD_DISTANCE);
    EXPECT_EQ(m_pB->m_fCacheOutMargin, VisZoneResource_cl::DEFAULT_CACHE_OUT_MARGIN);
    EXPECT_TRUE(m_pA->HasZoneData());
    EXPECT_TRUE(m_pB->HasZoneData()); // found ignoring case
    EXPECT_FALSE(m_pMissing->HasZoneData());
    for (int i = 0; i < Zones().GetZoneCount(); ++i) {
        EXPECT_FALSE(Zones().GetZone(i)->IsLoaded());
        EXPECT_EQ(Zones().GetZone(i)->GetLoadingState(), VisZoneResource_cl::LOADING_IDLE);
        EXPECT_FALSE(Zones().GetZone(i)->IsExcluded());
    }
    EXPECT_EQ(EntityCount(), kGlobalEntities);
    // An index past the end gives null instead of failing.
    EXPECT_EQ(Zones().GetZone(3), nullptr);
}

TEST_F(ZoneTest, ZonesAreFoundByFileIgnoringCaseAndSlashes)
{
    EXPECT_EQ(Zones().FindZoneByFile("zones/SMALL_A.vzone"), m_pA);
    EXPECT_EQ(Zones().FindZoneByFile("Zones\\Small_B.vzone"), m_pB);
    EXPECT_EQ(Zones().FindZoneByFile("Zones\\Small_C.vzone"), nullptr);
    EXPECT_EQ(Zones().FindZoneByFile(nullptr), nullptr);
}

TEST_F(ZoneTest, LoadingCreatesTheZonesShapesAndUnloadingRemovesExactlyThem)
{
    ASSERT_TRUE(m_pA->EnsureLoaded());
    EXPECT_TRUE(m_pA->IsLoaded());
    const std::vector<std::string> zoneKeys = {"kiosk", "kioskSign", "bench"};
    EXPECT_EQ(KeysOf(m_pA), zoneKeys);
    VisBaseEntity_cl* pSign = VisEntityManager::Instance().FindEntityByKey("kioskSign");
    ASSERT_NE(pSign, nullptr);
    EXPECT_EQ(pSign->GetParent(), VisEntityManager::Instance().FindEntityByKey("kiosk"));
    EXPECT_EQ(pSign->GetParentZone(), m_pA);
    EXPECT_FLOAT_EQ(pSign->GetPosition()[2], 300.0f);

    // Fills the world with another zone's entities and one made by the game, so that unloading
    // zone A can be shown to remove its own three and nothing else.
    m_pB->EnsureLoaded();
    const float origin[3] = {0, 0, 0};
    VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", origin)->SetObjectKey("gameMade");
    m_pA->EnsureUnloaded();
    EXPECT_FALSE(m_pA->IsLoaded());
    EXPECT_TRUE(m_pA->GetEntities().empty());
    // The global entities come first, then zone B's five, then the game's: the survivors keep
    // their order of creation.
    const std::vector<std::string> rest = {"playerStart", "lampPost",    "lampShade",
                                           "streetLamp1", "streetLamp2", "streetLamp3",
                                           "streetLamp4", "streetLamp5", "gameMade"};
    EXPECT_EQ(EntityKeys(), rest);

    ASSERT_TRUE(m_pA->EnsureLoaded()); // from the kept shapes
    EXPECT_EQ(KeysOf(m_pA), zoneKeys);
    // Zone A twice and zone B once. Unloading raises no zone-loaded event, while loading again
    // from kept shapes does.
    EXPECT_EQ(m_zoneEvents.m_names.size(), 3u);
}

TEST_F(ZoneTest, TheZoneLoadedEventNamesTheZone)
{
    std::vector<VisZoneResource_cl*> loaded;
    // The cast relies on the recorder listening to OnZoneLoaded alone, whose data object is a
    // VisZoneEventData.
    m_zoneEvents.m_onEvent = [&loaded](IVisCallbackDataObject_cl* pData) {
        loaded.push_back(static_cast<VisZoneEventData*>(pData)->m_pZone);
    };
    m_pB->EnsureLoaded();
    m_pB->EnsureLoaded(); // already loaded: no second event
    EXPECT_EQ(loaded, std::vector<VisZoneResource_cl*>{m_pB});
}

TEST_F(ZoneTest, AnEntityTheGameRemovesIsForgottenByItsZone)
{
    m_pA->EnsureLoaded();
    // Removal has to reach the zone's list too, otherwise the later unload would touch an entity
    // that is already gone.
    VisEntityManager::Instance().FindEntityByKey("bench")->Remove();
    EXPECT_EQ(KeysOf(m_pA), (std::vector<std::string>{"kiosk", "kioskSign"}));
    m_pA->EnsureUnloaded();
    EXPECT_EQ(EntityCount(), kGlobalEntities);
}

// What one ContinueLoading call must leave behind; iEvents is the total raised so far, not the
// number raised by that call.
struct ContinueStep
{
    int iEntities; // the zone's entities after the call
    int iState;
    bool bDone;
    int iEvents;
};

TEST_F(ZoneTest, APreCacheFinishesOverSeveralCallsAndRaisesTheEventOnce)
{
    m_pB->SetShapesPerContinue(2);
    ASSERT_TRUE(m_pB->StartPreCache());
    EXPECT_EQ(m_pB->GetLoadingState(), VisZoneResource_cl::LOADING_IN_PROGRESS);
    EXPECT_TRUE(m_pB->GetEntities().empty());
    // Five shapes at two per call give 2, 4 and then 5 entities. The third call makes the last
    // shape but does not finish; the fourth reports done, returns the state to 0 and raises the
    // event. The fifth finds the zone loaded and changes nothing.
    const ContinueStep steps[] = {
        {2, 1, false, 0}, {4, 1, false, 0}, {5, 2, false, 0}, {5, 0, true, 1}, {5, 0, true, 1}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const bool bDone = m_pB->ContinueLoading(VTimer::DEFAULT_FIXED_STEP);
        EXPECT_EQ(bDone, steps[i].bDone);
        EXPECT_EQ(int(m_pB->GetEntities().size()), steps[i].iEntities);
        EXPECT_EQ(m_pB->GetLoadingState(), steps[i].iState);
        EXPECT_EQ(int(m_zoneEvents.m_names.size()), steps[i].iEvents);
    }
    EXPECT_TRUE(m_pB->IsLoaded());
}

TEST_F(ZoneTest, LoadingFullyDuringAPreCacheFinishesItWithoutDuplicates)
{
    m_pB->SetShapesPerContinue(2);
    m_pB->StartPreCache();
    m_pB->ContinueLoading(0.0f);
    // Two shapes exist already, so this call has to add only the other three. Starting over would
    // give seven.
    ASSERT_TRUE(m_pB->EnsureLoaded());
    EXPECT_EQ(m_pB->GetEntities().size(), 5u);
    EXPECT_EQ(m_pB->GetLoadingState(), VisZoneResource_cl::LOADING_IDLE);
    EXPECT_EQ(m_zoneEvents.m_names.size(), 1u);
    EXPECT_TRUE(m_pB->StartPreCache()); // loaded: nothing to start
    EXPECT_EQ(m_pB->GetEntities().size(), 5u);
}

TEST_F(ZoneTest, UnloadingDuringAPreCacheCancelsIt)
{
    m_pA->SetShapesPerContinue(1);
    m_pA->StartPreCache();
    m_pA->ContinueLoading(0.0f); // the kiosk
    m_pA->EnsureUnloaded();
    EXPECT_EQ(m_pA->GetLoadingState(), VisZoneResource_cl::LOADING_IDLE);
    // With the pre-cache cancelled there is nothing to continue and the zone is not loaded, so the
    // answer is false. A loaded zone answers true.
    EXPECT_FALSE(m_pA->ContinueLoading(0.0f));
    EXPECT_EQ(EntityCount(), kGlobalEntities);
    EXPECT_TRUE(m_zoneEvents.m_names.empty());
}

TEST_F(ZoneTest, AChildWhoseParentWasRemovedDuringAPreCacheIsMadeAtTopLevel)
{
    // One shape per call makes the kiosk first and its sign in the second call, which leaves room
    // to remove the parent between the two.
    m_pA->SetShapesPerContinue(1);
    m_pA->StartPreCache();
    m_pA->ContinueLoading(0.0f);
    VisEntityManager::Instance().FindEntityByKey("kiosk")->Remove();
    m_pA->ContinueLoading(0.0f);
    VisBaseEntity_cl* pSign = VisEntityManager::Instance().FindEntityByKey("kioskSign");
    ASSERT_NE(pSign, nullptr);
    EXPECT_EQ(pSign->GetParent(), nullptr);
}

TEST_F(ZoneTest, AZoneWithoutItsFileDoesNotLoadAndSaysSo)
{
    EXPECT_FALSE(m_pMissing->EnsureLoaded());
    EXPECT_FALSE(m_pMissing->StartPreCache());
    EXPECT_FALSE(m_pMissing->IsLoaded());
    EXPECT_EQ(m_pMissing->GetLoadingState(), VisZoneResource_cl::LOADING_IDLE);
    // One warning for each of the two attempts; both fail without leaving the idle state.
    ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 2);
    EXPECT_NE(m_log.All()[0].text.find("Zones\\Missing.vzone"), std::string::npos);
}

TEST_F(ZoneTest, AMalformedZoneFileLoadsEmptyWithAWarning)
{
    const float vMin[3] = {0, 0, 0}, vMax[3] = {1, 1, 1};
    // Made directly and never registered with the zone manager, so the smart pointer here is what
    // keeps it alive.
    VSmartPtr<VisZoneResource_cl> pBroken =
        new VisZoneResource_cl("Zones\\Broken.vzone", VisBoundingBox(vMin, vMax));
    // Tells that the file exists, not that it can be read. Unlike a missing file, a malformed one
    // counts as loaded, only without entities.
    EXPECT_TRUE(pBroken->HasZoneData());
    EXPECT_TRUE(pBroken->EnsureLoaded());
    EXPECT_TRUE(pBroken->IsLoaded());
    EXPECT_TRUE(pBroken->GetEntities().empty());
    ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    EXPECT_NE(m_log.All()[0].text.find("Zones\\Broken.vzone"), std::string::npos);
    EXPECT_EQ(EntityCount(), kGlobalEntities);
}

TEST_F(ZoneTest, TheExcludedFlagIsBitEightOfTheFlags)
{
    m_pA->SetFlags(1);
    m_pA->SetExcluded(true);
    EXPECT_TRUE(m_pA->IsExcluded());
    // The flag has the value 8, so together with the 1 set before it gives 9; clearing it must
    // leave that 1 alone.
    EXPECT_EQ(m_pA->GetFlags(), 9u);
    m_pA->SetExcluded(false);
    EXPECT_EQ(m_pA->GetFlags(), 1u);
}

TEST_F(ZoneTest, UnloadingInAFrameUnloadsAtOnceAndRemovesTheEntitiesAtTheFramesEnd)
{
    m_pA->EnsureLoaded();
    VisBaseEntity_cl* pKiosk = VisEntityManager::Instance().FindEntityByKey("kiosk");
    // Inside a frame, removed entities are only marked and stay allocated until EndFrame. That is
    // why pKiosk may still be read after the unload, although EntityCount already leaves it out.
    VisEntityManager::Instance().BeginFrame();
    m_pA->EnsureUnloaded();
    EXPECT_FALSE(m_pA->IsLoaded());
    EXPECT_EQ(EntityCount(), kGlobalEntities);
    EXPECT_TRUE(pKiosk->IsBeingRemoved()); // still there until the frame ends
    EXPECT_EQ(pKiosk->GetParentZone(), nullptr);
    VisEntityManager::Instance().EndFrame();
    EXPECT_EQ(VisEntityManager::Instance().FindEntityByKey("kiosk"), nullptr);
}

TEST_F(ZoneTest, PurgingDropsTheShapesOfUnusedZonesUntilTheDeadline)
{
    int64_t now = 1000;
    // A clock under the test's control makes the deadline exact: the time stays at 1000 whatever
    // the machine does.
    VHighResCounter::SetSource([&now] { return now; });
    m_pA->EnsureLoaded();
    m_pA->EnsureUnloaded();
    m_pB->EnsureLoaded();
    ASSERT_TRUE(m_pA->HasCachedShapes());

    // A deadline of 999 has already passed, so nothing is dropped and false reports unfinished
    // work. A deadline equal to the current time still lets zone A be purged.
    EXPECT_FALSE(Zones().PurgeUnusedResources(now - 1));
    EXPECT_TRUE(m_pA->HasCachedShapes());
    EXPECT_TRUE(Zones().PurgeUnusedResources(now));
    EXPECT_FALSE(m_pA->HasCachedShapes());
    EXPECT_TRUE(m_pB->HasCachedShapes());               // loaded: in use
    EXPECT_TRUE(Zones().PurgeUnusedResources(now - 1)); // nothing left to purge

    m_pB->EnsureUnloaded();
    // Takes no deadline and drops the shapes of zone B, which is unused once it is unloaded. The
    // next load therefore has to go back to the file.
    Zones().PurgeAll();
    EXPECT_FALSE(m_pB->HasCachedShapes());
    ASSERT_TRUE(m_pB->EnsureLoaded()); // read again
    EXPECT_EQ(m_pB->GetEntities().size(), 5u);
}

TEST_F(ZoneTest, TheHighResQueueHoldsEachZoneOnceUntilProcessed)
{
    VisionSceneManager_cl* pManager = VisionSceneManager_cl::GetSceneManager();
    const int references = m_pA->GetRefCount();
    // The second add and the null are both ignored, so the queue holds one entry and exactly one
    // extra reference, which processing gives back.
    pManager->AddToHighResQueue(m_pA);
    pManager->AddToHighResQueue(m_pA);
    pManager->AddToHighResQueue(nullptr);
    EXPECT_EQ(pManager->GetHighResQueue().size(), 1u);
    EXPECT_EQ(m_pA->GetRefCount(), references + 1);
    // Processing stamps the zone with the timer's current time. The timer is not updated again
    // before the check, so the two values match exactly.
    VTimer::Instance().Update();
    Zones().ProcessHighResQueue();
    EXPECT_TRUE(pManager->GetHighResQueue().empty());
    EXPECT_EQ(m_pA->GetRefCount(), references);
    EXPECT_EQ(m_pA->GetLastTimeUsed(), VTimer::Instance().GetTime());
}

struct StreamingCase
{
    const char* szWhere;
    float camera[3];
    bool bLoadsA;
    bool bLoadsB;
};

TEST_F(ZoneTest, TheBaseSceneManagerLoadsTheZonesWhoseDistanceCoversTheCamera)
{
    // Zone A ends at x = 1000 and loads within 200. A camera at 1150 is 150 away and loads it, in
    // spite of its height of 9000, so height does not count. At 1200 the distance is exactly 200,
    // which is no longer enough.
    const StreamingCase cases[] = {
        {"inside A", {500, 500, 0}, true, true},
        {"150 beside A", {1150, 500, 9000}, true, true},
        {"exactly at A's distance", {1200, 500, 0}, false, true},
        {"far away", {-20000, 500, 0}, false, false},
    };
    for (const StreamingCase& c : cases) {
        SCOPED_TRACE(c.szWhere);
        // Each case must start with both zones unloaded, or a zone loaded for an earlier camera
        // position could pass for one loaded by this update.
        m_pA->EnsureUnloaded();
        m_pB->EnsureUnloaded();
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(c.camera);
        VisionSceneManager_cl::GetSceneManager()->UpdateStreaming(0.0f);
        EXPECT_EQ(m_pA->IsLoaded(), c.bLoadsA);
        EXPECT_EQ(m_pB->IsLoaded(), c.bLoadsB);
        EXPECT_FALSE(m_pMissing->IsLoaded());
    }
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0); // the zone without data is left alone
}

TEST_F(ZoneTest, TheBaseSceneManagerHonoursAlwaysLoadedAndExcludedZones)
{
    // Too far away for either zone's distance, as the streaming cases above show, so only the
    // always-loaded setting can bring zone B in.
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(-20000, 0, 0);
    m_pB->m_fLoadedDistance = VisZoneResource_cl::ALWAYS_LOADED;
    VisionSceneManager_cl::GetSceneManager()->UpdateStreaming(0.0f);
    EXPECT_TRUE(m_pB->IsLoaded());

    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(500, 500, 0);
    // The camera is now inside zone A, which would load it at once if the flag were not set.
    m_pA->SetExcluded(true);
    VisionSceneManager_cl::GetSceneManager()->UpdateStreaming(0.0f);
    EXPECT_FALSE(m_pA->IsLoaded());
}

TEST_F(ZoneTest, TheBaseSceneManagerFinishesLoadsInProgress)
{
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(-20000, 0, 0);
    m_pB->SetShapesPerContinue(2);
    m_pB->StartPreCache();
    // The camera is far away, so the updates would not start this zone, yet they must finish it.
    // Five shapes at two per step take three steps to create and a fourth to finish.
    for (int frame = 0; frame < 4; ++frame)
        VisionSceneManager_cl::GetSceneManager()->UpdateStreaming(0.0f);
    EXPECT_TRUE(m_pB->IsLoaded());
    EXPECT_EQ(m_pB->GetEntities().size(), 5u);
}

TEST_F(ZoneTest, AStreamingReferenceReplacesTheCameraUntilItIsDestroyed)
{
    VisionSceneManager_cl* pManager = VisionSceneManager_cl::GetSceneManager();
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(-20000, 0, 0);
    VisBaseEntity_cl* pBus = VisEntityManager::Instance().FindEntityByKey("playerStart"); // inside A
    pManager->SetStreamingReference(pBus);
    float reference[3];
    pManager->GetStreamingReferencePosition(reference);
    EXPECT_EQ(reference[0], 500.0f);
    pManager->UpdateStreaming(0.0f);
    EXPECT_TRUE(m_pA->IsLoaded());

    // Removing the entity must clear the manager's reference to it; the position then falls back
    // to the camera's, at x = -20000.
    pBus->Remove();
    EXPECT_EQ(pManager->GetStreamingReference(), nullptr);
    pManager->GetStreamingReferencePosition(reference);
    EXPECT_EQ(reference[0], -20000.0f);
}

// Counts destructions in a static, because the object itself is gone by the time the test looks.
// The destructor is protected, so the object ends by releasing its last reference and not by a
// plain delete from outside.
class CountingSceneManager : public VisionSceneManager_cl
{
public:
    void UpdateStreaming(float) override { ++m_iUpdates; }
    int m_iUpdates = 0;
    static int s_iDestroyed;

protected:
    ~CountingSceneManager() override { ++s_iDestroyed; }
};

int CountingSceneManager::s_iDestroyed = 0;

TEST_F(ZoneTest, TheSceneManagerIsReplaceableAndNullRestoresTheDefault)
{
    VisionSceneManager_cl* pDefault = VisionSceneManager_cl::GetSceneManager();
    ASSERT_NE(pDefault, nullptr);
    auto* pGame = new CountingSceneManager;
    // The manager slot takes the only reference, hence a count of 1. Replacing the manager
    // destroys pGame, which must not be used after that.
    VisionSceneManager_cl::SetSceneManager(pGame);
    EXPECT_EQ(VisionSceneManager_cl::GetSceneManager(), pGame);
    EXPECT_EQ(pGame->GetRefCount(), 1);
    VisionSceneManager_cl::SetSceneManager(nullptr); // the last reference goes
    EXPECT_EQ(CountingSceneManager::s_iDestroyed, 1);
    EXPECT_EQ(VisionSceneManager_cl::GetSceneManager(), pDefault);
}

TEST_F(ZoneTest, UnloadingTheWorldForgetsEveryZone)
{
    m_pA->EnsureLoaded();
    // Places one zone in each of the scene manager's two lists. Unloading has to empty both, or
    // they would keep zones of a world that no longer exists.
    VisionSceneManager_cl::GetSceneManager()->m_ProcessList.push_back(m_pA);
    VisionSceneManager_cl::GetSceneManager()->AddToHighResQueue(m_pB);
    VisWorld::LoadWorld(nullptr);
    EXPECT_EQ(Zones().GetZoneCount(), 0);
    EXPECT_EQ(EntityCount(), 0);
    EXPECT_TRUE(VisionSceneManager_cl::GetSceneManager()->m_ProcessList.empty());
    EXPECT_TRUE(VisionSceneManager_cl::GetSceneManager()->GetHighResQueue().empty());
}

} // namespace
