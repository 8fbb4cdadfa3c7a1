// A bus stop's frame, run by the component manager: the player's vehicle is at the stop within
// 2500 units in the ground plane; a stop of a running schedule shows its marker, gone when the
// schedule stops; the marker hides while it lies in the player's vehicle's widened box.
#include "game_vehicles/VehicleBaseTestSupport.h"

#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisModel_cl.h"
#include "game/core/app/GameManager.h"
#include "game/environment/SpriteMarker.h"
#include "game/environment/SpriteMarkerManager.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/Schedule.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"

#include <algorithm>
#include <memory>

namespace {

// Registers one stop and one player with the game's singletons, and lets each test move the stop,
// seat the player or link the schedule before it runs a frame. The singletons keep plain pointers
// to the fixture's members, so the destructor has to take them out again.
class BusStopPropertyTest : public ::testing::Test, public VehicleScene
{
protected:
    BusStopPropertyTest()
    {
        m_vehicle.SetModelFile(BUS_MODEL);
        m_stop.m_pPathPoint = &m_point;
        ComponentManager::Instance().m_BusStops.push_back(&m_stop);
        GameManager::Instance().m_pPlayer = m_pPlayer.get();
    }
    ~BusStopPropertyTest() override
    {
        // Runs while the stop and its path point still exist. Many tests end without a marker, so
        // RemoveMarker has to accept a null one.
        m_stop.RemoveMarker();
        ComponentManager::Instance().m_BusStops.clear();
        GameManager::Instance().m_pPlayer = nullptr;
    }

    static void Frame()
    {
        // A hand-made end-of-scene-update event, so that the stop is reached through the component
        // manager's own dispatch and not by a direct call.
        IVisCallbackDataObject_cl data(&VisEngineEvents::OnUpdateSceneFinished);
        ComponentManager::Instance().OnHandleCallback(&data);
    }
    void StopAt(float x, float y, float z)
    {
        m_point.m_vPosition[0] = x;
        m_point.m_vPosition[1] = y;
        m_point.m_vPosition[2] = z;
    }
    void Drive() { m_pPlayer->m_pVehicle = &m_vehicle; }
    // Links the schedule even when bActive is false, which keeps "linked but not running" apart
    // from "no schedule at all".
    void Serve(bool bActive)
    {
        m_schedule.m_bActive = bActive;
        m_stop.m_pSchedule = &m_schedule;
    }
    // Compares addresses only and never reads through pMarker, since the tests also ask about
    // markers that have already been removed.
    static bool IsListed(const SpriteMarker* pMarker)
    {
        const auto& markers = SpriteMarkerManager::Instance().GetMarkers();
        return std::find(markers.begin(), markers.end(), pMarker) != markers.end();
    }

    std::unique_ptr<Player> m_pPlayer = std::make_unique<Player>();
    PathPoint m_point;
    BusStopProperty m_stop;
    Schedule m_schedule;
};

// The limit itself counts as in range. At 2500 ahead and 1000 higher the distance in space is
// about 2693, so that row passes only if height is ignored. The diagonal row has 1500² + 2000² =
// 2500², which tells a true distance from a sum of the two axes (3500).
TEST_F(BusStopPropertyTest, ThePlayersVehicleIsAtTheStopWithin2500UnitsInTheGroundPlane)
{
    struct Case
    {
        const char* name;
        float x, y, z;
        bool inRange;
    } cases[] = {
        {"2500 ahead and 1000 higher", 2500, 0, 1000, true},
        {"2500.1 ahead and 1000 higher", 2500.1f, 0, 1000, false},
        {"2500 aside and 1000 lower", 0, -2500, -1000, true},
        {"2500.1 aside and 1000 lower", 0, -2500.1f, -1000, false},
        {"2500 on the diagonal", 1500, 2000, 0, true},
        {"at the stop", 0, 0, 0, true},
    };
    // Away from the world's origin, so that measuring from the origin instead of the stop would
    // give wrong answers.
    StopAt(100, 200, 300);
    Drive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_vehicle.SetPosition(100 + c.x, 200 + c.y, 300 + c.z);
        Frame();
        EXPECT_EQ(m_stop.m_bInRange, c.inRange);
    }
}

TEST_F(BusStopPropertyTest, TheFlagIsClearedWhileThePlayerWalksOrHasNoVehicleEntity)
{
    Drive();
    Frame();
    // The flag must have been set first, or finding it false afterwards would prove nothing.
    ASSERT_TRUE(m_stop.m_bInRange);
    m_pPlayer->m_pVehicle = nullptr;
    Frame();
    EXPECT_FALSE(m_stop.m_bInRange);

    TestVehicle noEntity;
    noEntity.m_pOwner = nullptr;
    // Set again by hand because the frame on foot has just cleared it.
    m_stop.m_bInRange = true;
    m_pPlayer->m_pVehicle = &noEntity;
    Frame();
    EXPECT_FALSE(m_stop.m_bInRange);
}

// Unlike walking, which clears the flag, a missing player or path point ends the stop's frame
// before anything is written: the flag keeps its value and no marker appears, even with a running
// schedule.
TEST_F(BusStopPropertyTest, WithoutAPlayerOrAPathPointTheRecordIsLeftAlone)
{
    Drive();
    Serve(true);
    m_stop.m_bInRange = true;
    GameManager::Instance().m_pPlayer = nullptr;
    Frame();
    EXPECT_TRUE(m_stop.m_bInRange);
    EXPECT_EQ(m_stop.m_pMarker, nullptr);

    // With the player back, the path point is the only thing missing in the second half.
    GameManager::Instance().m_pPlayer = m_pPlayer.get();
    m_stop.m_pPathPoint = nullptr;
    Frame();
    EXPECT_TRUE(m_stop.m_bInRange);
    EXPECT_EQ(m_stop.m_pMarker, nullptr);
}

TEST_F(BusStopPropertyTest, TheMarkerFollowsTheSchedulesActiveFlag)
{
    // The height of 30 leads to the 180 checked below, as the marker floats 150 above the stop. No
    // vehicle is set here, so the marker also has to appear for a player on foot.
    StopAt(1000, 2000, 30);
    Frame();
    EXPECT_EQ(m_stop.m_pMarker, nullptr) << "no schedule";
    Serve(false);
    Frame();
    EXPECT_EQ(m_stop.m_pMarker, nullptr) << "a schedule not running";

    Serve(true);
    Frame();
    SpriteMarker* pMarker = m_stop.m_pMarker;
    ASSERT_NE(pMarker, nullptr);
    EXPECT_TRUE(IsListed(pMarker));
    EXPECT_FALSE(pMarker->m_bOwned);
    EXPECT_EQ(pMarker->m_fLifetime, SpriteMarker::ENDLESS);
    EXPECT_FALSE(pMarker->m_bForeground);
    EXPECT_EQ(pMarker->m_vScale[0], 200.0f);
    EXPECT_EQ(pMarker->m_vScale[1], 200.0f);
    VisBaseEntity_cl* pEntity = pMarker->m_pEntity.Get();
    ASSERT_NE(pEntity, nullptr);
    EXPECT_STREQ(pEntity->GetModelFile(), BusStopProperty::MARKER_MODEL);
    ASSERT_NE(pEntity->GetMesh(), nullptr);
    EXPECT_FALSE(pEntity->GetMesh()->IsPlaceholder()) << "the data set has the marker model";
    EXPECT_FLOAT_EQ(pEntity->GetPosition()[0], 1000.0f);
    EXPECT_FLOAT_EQ(pEntity->GetPosition()[1], 2000.0f);
    EXPECT_FLOAT_EQ(pEntity->GetPosition()[2], 180.0f);

    // A second frame must keep the marker it finds; making a new one each frame would change the
    // pointer or lengthen the list.
    Frame();
    EXPECT_EQ(m_stop.m_pMarker, pMarker) << "one marker while the schedule runs";
    EXPECT_EQ(SpriteMarkerManager::Instance().GetMarkers().size(), 1u);

    m_schedule.m_bActive = false;
    Frame();
    EXPECT_EQ(m_stop.m_pMarker, nullptr);
    EXPECT_FALSE(IsListed(pMarker));
    EXPECT_FALSE(VisEntityManager::Instance().Contains(pEntity));

    Serve(true);
    Frame();
    ASSERT_NE(m_stop.m_pMarker, nullptr) << "started again";
    // The schedule is still active, so losing the link alone has to remove the marker.
    m_stop.m_pSchedule = nullptr;
    Frame();
    EXPECT_EQ(m_stop.m_pMarker, nullptr) << "unlinked";
    EXPECT_TRUE(SpriteMarkerManager::Instance().GetMarkers().empty());
}

TEST_F(BusStopPropertyTest, TheMarkerHidesInsideTheVehiclesBoxWidenedBy1000AlongAnd500Across)
{
    // The bus's box: x -2500 to 2500, y -125 to 125, z 0 to 300, turned a quarter so that its
    // length lies along the world's y; the marker floats 150 above the stop.
    m_vehicle.SetPosition(10000, 0, 0);
    // With this turn the widened length covers world y from -3500 to 3500 and the widened width
    // covers 625 to either side of x = 10000. The height grows by 500 as well, to -500 up to 800.
    // So 3400 ahead is inside and 3600 outside, 600 aside is inside and 700 outside, and a stop at
    // z 600 puts the marker at 750, inside, while z 700 puts it at 850, outside.
    m_vehicle.SetOrientation(90, 0, 0);
    struct Case
    {
        const char* name;
        float x, y, z;
        // 0 while the marker is hidden, 1 while it is shown.
        uint32_t mask;
    } cases[] = {
        {"over the roof", 10000, 0, 0, 0},      {"3400 ahead", 10000, 3400, 0, 0},
        {"3600 ahead", 10000, 3600, 0, 1},      {"3400 behind", 10000, -3400, 0, 0},
        {"600 aside", 9400, 0, 0, 0},           {"700 aside", 10700, 0, 0, 1},
        {"marker 750 up", 10000, 0, 600, 0},    {"marker 850 up", 10000, 0, 700, 1},
        {"marker 450 down", 10000, 0, -600, 0}, {"marker 550 down", 10000, 0, -700, 1},
    };
    Drive();
    Serve(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a fresh marker at the new place, with no visibility carried over. As only
        // one frame follows, the box test has to act in the same frame that creates the marker.
        m_stop.RemoveMarker();
        StopAt(c.x, c.y, c.z);
        Frame();
        ASSERT_NE(m_stop.m_pMarker, nullptr);
        EXPECT_EQ(m_stop.m_pMarker->m_pEntity->GetVisibleBitmask(), c.mask);
    }
}

TEST_F(BusStopPropertyTest, AMarkerFarFromTheVehicleKeepsItsVisibility)
{
    Drive();
    Serve(true);
    Frame();
    ASSERT_NE(m_stop.m_pMarker, nullptr);
    // The reference stays good over the following frames because the schedule keeps running and
    // the marker is not remade.
    VisBaseEntity_cl& marker = *m_stop.m_pMarker->m_pEntity.Get();
    ASSERT_EQ(marker.GetVisibleBitmask(), 0u) << "hidden over the bus";
    // At a distance of exactly 5000 the marker is well outside the box, yet it stays hidden: the
    // box test is skipped from there on and the last visibility is kept.
    m_vehicle.SetPosition(0, 0, 5150); // 5000 straight below the marker
    Frame();
    EXPECT_EQ(marker.GetVisibleBitmask(), 0u);
    // The distance is now about 4003, so the box test runs again, finds the marker outside and
    // shows it.
    m_vehicle.SetPosition(0, 4000, 0);
    Frame();
    EXPECT_EQ(marker.GetVisibleBitmask(), 1u) << "nearer than 5000 and outside";
    // Hides the marker once more, so that the frame on foot has a hidden state to preserve.
    m_vehicle.SetPosition(0, 0, 150);
    Frame();
    m_pPlayer->m_pVehicle = nullptr;
    Frame();
    EXPECT_EQ(marker.GetVisibleBitmask(), 0u) << "on foot the test is skipped";
}

TEST_F(BusStopPropertyTest, FreeingTheRecordRemovesItsMarker)
{
    // On the heap, so that the record can be destroyed in the middle of the test. It is not in the
    // component manager's list, which is why Update is called directly below.
    auto pStop = std::make_unique<BusStopProperty>();
    pStop->m_pPathPoint = &m_point;
    pStop->m_pSchedule = &m_schedule;
    m_schedule.m_bActive = true;
    pStop->Update();
    ASSERT_NE(pStop->m_pMarker, nullptr);
    const SpriteMarker* pMarker = pStop->m_pMarker;
    VisBaseEntity_cl* pEntity = pMarker->m_pEntity.Get();
    pStop.reset();
    EXPECT_FALSE(IsListed(pMarker));
    EXPECT_FALSE(VisEntityManager::Instance().Contains(pEntity));
}

TEST_F(BusStopPropertyTest, AWorldUnloadBeforeThePathNetworkLeavesTheRecordItsMarkerToFree)
{
    Serve(true);
    Frame();
    ASSERT_NE(m_stop.m_pMarker, nullptr);
    // Both managers are emptied while the record still points to its marker. RemoveMarker then has
    // to cope with a marker that is no longer listed and whose entity has been removed, and must
    // still clear the pointer. The fixture's destructor calls it once more, on null.
    SpriteMarkerManager::Instance().RemoveAllMarkers();
    VisEntityManager::Instance().RemoveAll();
    m_stop.RemoveMarker();
    EXPECT_EQ(m_stop.m_pMarker, nullptr);
}

} // namespace
