// A scene file names the gameplay components by class and sets their editor values; they join
// their collections as the scene loads, a component its shape cannot carry is left out with a
// warning, and unloading the world empties the collections again.
#include "game/gameplay/AccidentComponent.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/LocationComponent.h"
#include "game/gameplay/SoundInsideComponent.h"
#include "game/gameplay/SpawnPointComponent.h"
#include "game/gameplay/TrigRoomPlayer.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisObject3D_cl.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads a small fixture scene before each of its tests and looks at what ComponentManager has
// collected from it. The manager is a singleton, so the tests read its collections directly, and
// TearDown unloads the world so nothing is carried into the next test. Per-frame work is triggered
// by handing the manager the scene-update event rather than by running the engine. A separate test
// at the end loads the sample city from the real data directory with its own message capture.
class ComponentScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VFileManager::Instance().AddDataDirectory(SOLVARA_FIXTURES "/scenes");
        ASSERT_TRUE(VisWorld::LoadWorld("Components.vscene")) << VisWorld::GetLastError();
    }
    // Loading a null name unloads the world. GoogleTest calls this even when the assertion in
    // SetUp has failed.
    void TearDown() override { VisWorld::LoadWorld(nullptr); }

    static const char* OwnerKey(const IVObjectComponent* pComponent)
    {
        // The cast is unchecked, so this fits only components that sit on a 3D object.
        return static_cast<VisObject3D_cl*>(pComponent->GetOwner())->GetObjectKey();
    }
    int WarningsWith(const std::string& text) const
    {
        int count = 0;
        // Each match adds 1 through the bool's conversion to int; messages of other levels add 0
        // whatever their text.
        for (const VMessage& m : m_log.All())
            count += m.level == VMessageLevel::Warning && m.text.find(text) != std::string::npos;
        return count;
    }

    static void Frame()
    {
        // The manager tells events apart by their sender, so the data object has to carry the
        // address of this event.
        IVisCallbackDataObject_cl data(&VisEngineEvents::OnUpdateSceneFinished);
        ComponentManager::Instance().OnHandleCallback(&data);
    }

    // A member, and so listening before SetUp loads the scene; the warnings the tests count are
    // given during that load.
    MessageCapture m_log;
    ScopedDataDirectories m_directories;
};

TEST_F(ComponentScene, ComponentsNamedByClassJoinTheirCollectionsWithTheirValues)
{
    ComponentManager& manager = ComponentManager::Instance();
    // The search needs both the type and the name to match.
    SpawnPointComponent* pickup =
        manager.FindSpawnPoint(SpawnPointComponent::SPAWNPOINT_VEHICLE, "housePickup");
    ASSERT_NE(pickup, nullptr);
    EXPECT_STREQ(OwnerKey(pickup), "home");

    // An assertion rather than an expectation, because GetAt(0) below needs an element.
    ASSERT_EQ(manager.m_Locations.Count(), 1);
    const LocationComponent* location = manager.m_Locations.GetAt(0);
    EXPECT_EQ(location->m_iID, 3u);
    EXPECT_TRUE(location->m_bAllowedQuickTrip);

    ASSERT_EQ(manager.m_SoundInsides.Count(), 1);
    EXPECT_EQ(manager.m_SoundInsides.GetAt(0)->m_eType, SoundInsideComponent::SOUND_INSIDE_VEHICLE);
    EXPECT_EQ(manager.m_SoundInsides.GetAt(0)->m_fOutsideFactor, 0.5f);
}

TEST_F(ComponentScene, ATriggerRoomOnAShapeThatIsNoTriggerBoxIsLeftOutWithAWarning)
{
    const auto& rooms = ComponentManager::Instance().m_TrigRoomPlayers;
    ASSERT_EQ(rooms.Count(), 1);
    EXPECT_STREQ(OwnerKey(rooms.GetAt(0)), "kitchen");
    EXPECT_EQ(rooms.GetAt(0)->m_szConversaton, "intro");
    EXPECT_EQ(WarningsWith("TriggerBoxEntity_cl"), 1);
    // The scene also names a class that does not exist; it is reported once and does not stop the
    // rest from loading.
    EXPECT_EQ(WarningsWith("NoSuchComponent"), 1);
}

TEST_F(ComponentScene, AnAccidentInAZoneStillLoadingWaitsForItsZoneBeforeItIsSwitchedOff)
{
    VisZoneResource_cl* pZone = VisZoneResourceManager::Instance().FindZoneByFile("Zones\\Crash.vzone");
    ASSERT_NE(pZone, nullptr);
    // The zone is loaded by hand in steps, which lets the test stop between the making of the
    // shapes and the end of the load.
    ASSERT_TRUE(pZone->StartPreCache());
    pZone->ContinueLoading(0.0f); // the shapes are made, the zone is not finished
    ASSERT_FALSE(pZone->IsLoaded());
    const auto& accidents = ComponentManager::Instance().m_Accidents;
    ASSERT_EQ(accidents.Count(), 1);
    AccidentComponent* pAccident = accidents.GetAt(0);
    Frame();
    // The accident has already joined its collection, yet the frame must leave it uninitialised
    // and its owner fully visible while the zone is unfinished.
    EXPECT_FALSE(pAccident->m_bInitialised);
    EXPECT_EQ(static_cast<VisBaseEntity_cl*>(pAccident->GetOwner())->GetVisibleBitmask(),
              VisBaseEntity_cl::VISIBLE_ALL);
    // The second step finishes the zone, so the next frame may initialise the accident and clear
    // the owner's visibility mask to 0.
    pZone->ContinueLoading(0.0f);
    ASSERT_TRUE(pZone->IsLoaded());
    Frame();
    EXPECT_TRUE(pAccident->m_bInitialised);
    EXPECT_EQ(static_cast<VisBaseEntity_cl*>(pAccident->GetOwner())->GetVisibleBitmask(), 0u);
}

TEST_F(ComponentScene, UnloadingTheWorldEmptiesTheCollections)
{
    // TearDown unloads once more after this, so unloading with no world present has to be
    // harmless.
    VisWorld::LoadWorld(nullptr);
    ComponentManager& manager = ComponentManager::Instance();
    EXPECT_EQ(manager.m_SpawnPoints.Count(), 0);
    EXPECT_EQ(manager.m_Locations.Count(), 0);
    EXPECT_EQ(manager.m_TrigRoomPlayers.Count(), 0);
    EXPECT_EQ(manager.m_SoundInsides.Count(), 0);
}

} // namespace

namespace {

TEST(SampleCity, TheWorldSceneHoldsThePlayersSpawnPointsAndALocation)
{
    // Created before the load, so the check for zero warnings covers the loading of the whole
    // scene.
    MessageCapture log;
    ScopedDataDirectories directories;
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    ASSERT_TRUE(VisWorld::LoadWorld("Solvara.vscene")) << VisWorld::GetLastError();
    const ComponentManager& manager = ComponentManager::Instance();
    EXPECT_NE(manager.FindSpawnPoint(SpawnPointComponent::SPAWNPOINT_PLAYER, "housePlayer"), nullptr);
    EXPECT_NE(manager.FindSpawnPoint(SpawnPointComponent::SPAWNPOINT_VEHICLE, "housePickup"), nullptr);
    ASSERT_EQ(manager.m_Locations.Count(), 1);
    EXPECT_EQ(manager.m_Locations.GetAt(0)->m_iID, 1u);
    EXPECT_EQ(log.Count(VMessageLevel::Warning), 0);
    VisWorld::LoadWorld(nullptr);
}

} // namespace
