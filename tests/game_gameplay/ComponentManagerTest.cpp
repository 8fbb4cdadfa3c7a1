// The component manager's own frame steps and lookups: spawn points by type and name, accident
// activators and the accidents they switch, locations the camera discovers, trigger rooms, the
// inside sound and the home's target; none of it while the game is paused.
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/AccidentActivatorComponent.h"
#include "game/gameplay/AccidentComponent.h"
#include "game/gameplay/ConversationManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/HomeComponent.h"
#include "game/gameplay/LocationComponent.h"
#include "game/gameplay/SoundInsideComponent.h"
#include "game/gameplay/SpawnPointComponent.h"
#include "game/gameplay/TrigRoomPlayer.h"

#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "game/core/app/GameManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the component manager one frame at a time and checks what its steps did to the
// components. A test places entities, attaches components to them, sets the camera, a game state
// or a conversation, and then calls Frame, which hands the manager the update event directly
// without running the engine. Because nothing else runs, trigger boxes refresh their inside state
// when a test asks them to, and the order of that call and Frame matters. The managers and the
// camera are shared by the whole process, so SetUp and TearDown put back what the tests change.
class ComponentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { CameraAt(0, 0, 0); }
    void TearDown() override
    {
        // Components go with their entities before the game state is deleted. Setting the pointer
        // to null afterwards matters: the next test may run without a state, and NewGameState
        // deletes whatever the pointer holds.
        VisEntityManager::Instance().RemoveAll();
        GameManager::Instance().m_iFlags = 0;
        ConversationManager::Instance().m_iCurrentConversation = ConversationManager::NO_CONVERSATION;
        delete GameStateManager::Instance().m_pGameState;
        GameStateManager::Instance().m_pGameState = nullptr;
    }

    static void CameraAt(float x, float y, float z)
    {
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(x, y, z);
    }
    static VisBaseEntity_cl* Entity(float x = 0, float y = 0, float z = 0,
                                    const char* szClass = "VisBaseEntity_cl")
    {
        const float p[3] = {x, y, z};
        return VisEntityManager::Instance().CreateEntity(szClass, p);
    }
    // A new component of that class, made as a scene file makes it, on the owner, which holds it.
    template <class T> static T* On(VisBaseEntity_cl* pOwner)
    {
        // The class name comes from the type's own record, so T must be registered with the type
        // manager. The returned pointer holds no reference and is valid as long as the owner keeps
        // the component.
        auto* pComponent = static_cast<T*>(VTypeManager::Instance().CreateObject(T::s_Type.m_szName));
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a pointer, hence EXPECT.
        EXPECT_TRUE(pOwner->AddComponent(pComponent));
        return pComponent;
    }
    static TriggerBoxEntity_cl* BoxAroundOrigin()
    {
        auto* pBox = static_cast<TriggerBoxEntity_cl*>(Entity(0, 0, 0, "TriggerBoxEntity_cl"));
        // The box reaches 100 units from the origin along each axis, so the camera positions 500
        // and 5000 used below lie outside it.
        const float lo[3] = {-100, -100, -100}, hi[3] = {100, 100, 100};
        pBox->SetTriggerBox(VisBoundingBox(lo, hi));
        return pBox;
    }
    // One per-frame update of the manager.
    static void Frame()
    {
        // The manager tells events apart by the sender named here. Another sender leaves the steps
        // undone, as a test below shows.
        IVisCallbackDataObject_cl data(&VisEngineEvents::OnUpdateSceneFinished);
        ComponentManager::Instance().OnHandleCallback(&data);
    }
    // A component that the test holds beside any owner.
    IVObjectComponent* Make(const char* szClass)
    {
        m_held.push_back(static_cast<IVObjectComponent*>(VTypeManager::Instance().CreateObject(szClass)));
        return m_held.back().GetPtr();
    }
    static ComponentManager& Manager() { return ComponentManager::Instance(); }
    // Passing true creates the state without reading the variable catalogue, so no data files are
    // needed. A reference from an earlier call is dangling after this one.
    static GameState& NewGameState()
    {
        delete GameStateManager::Instance().m_pGameState;
        GameStateManager::Instance().m_pGameState = new GameState(true);
        return *GameStateManager::Instance().m_pGameState;
    }

    // Destroyed after TearDown has run, so these components outlive the entities they were
    // attached to.
    std::vector<VSmartPtr<IVObjectComponent>> m_held;
};

// Type and name are set before the component is attached. A null name leaves the name as the
// component was created with.
SpawnPointComponent* SpawnPoint(VisBaseEntity_cl* pOwner, int iType, const char* szName)
{
    auto* pSpawn =
        static_cast<SpawnPointComponent*>(VTypeManager::Instance().CreateObject("SpawnPointComponent"));
    pSpawn->m_eSpawnType = iType;
    if (szName)
        pSpawn->m_szName = szName;
    pOwner->AddComponent(pSpawn);
    return pSpawn;
}

TEST_F(ComponentManagerTest, ASpawnPointIsFoundByItsTypeAndExactName)
{
    SpawnPointComponent* unnamed = SpawnPoint(Entity(), SpawnPointComponent::SPAWNPOINT_PLAYER, nullptr);
    SpawnPointComponent* pickup =
        SpawnPoint(Entity(), SpawnPointComponent::SPAWNPOINT_VEHICLE, "housePickup");
    // The same type and name a second time, so that the lookup has to choose.
    SpawnPoint(Entity(), SpawnPointComponent::SPAWNPOINT_VEHICLE, "housePickup");
    SpawnPointComponent* player = SpawnPoint(Entity(), SpawnPointComponent::SPAWNPOINT_PLAYER, "housePlayer");
    using S = SpawnPointComponent;
    EXPECT_EQ(Manager().FindSpawnPoint(S::SPAWNPOINT_PLAYER, ""), unnamed);
    EXPECT_EQ(Manager().FindSpawnPoint(S::SPAWNPOINT_PLAYER, nullptr), unnamed);
    EXPECT_EQ(Manager().FindSpawnPoint(S::SPAWNPOINT_VEHICLE, "housePickup"), pickup); // the first of two
    EXPECT_EQ(Manager().FindSpawnPoint(S::SPAWNPOINT_PLAYER, "housePlayer"), player);
    // Three misses follow: a name that exists under the other type, no unnamed spawn point of this
    // type, and a name that differs in letter case.
    EXPECT_EQ(Manager().FindSpawnPoint(S::SPAWNPOINT_VEHICLE, "housePlayer"), nullptr);
    EXPECT_EQ(Manager().FindSpawnPoint(S::SPAWNPOINT_VEHICLE, ""), nullptr);
    EXPECT_EQ(Manager().FindSpawnPoint(S::SPAWNPOINT_PLAYER, "HOUSEPLAYER"), nullptr);
}

TEST_F(ComponentManagerTest, ASpawnPointGivesItsOwnersPlaceOrTheOriginWithoutOne)
{
    auto* spawn = static_cast<SpawnPointComponent*>(Make("SpawnPointComponent"));
    // Left uninitialised on purpose of the check: the calls have to fill four floats, the last of
    // which is expected to be 1.
    float p[4], d[4];
    spawn->GetPosition(p);
    spawn->GetDirection(d);
    EXPECT_EQ((std::vector<float>(p, p + 4)), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ((std::vector<float>(d, d + 4)), (std::vector<float>{1, 0, 0, 1}));
    VisBaseEntity_cl* owner = Entity(10, 20, 30);
    // Turning by 90 degrees moves the forward direction from the x axis to the y axis. The sine
    // and cosine are rounded, so the comparison below allows a small tolerance.
    owner->SetOrientation(90, 0, 0);
    owner->AddComponent(spawn);
    spawn->GetPosition(p);
    spawn->GetDirection(d);
    EXPECT_EQ((std::vector<float>(p, p + 4)), (std::vector<float>{10, 20, 30, 1}));
    EXPECT_NEAR(d[0], 0.0f, 1e-6f);
    EXPECT_NEAR(d[1], 1.0f, 1e-6f);
    EXPECT_EQ(d[3], 1.0f);
}

TEST_F(ComponentManagerTest, AnAccidentActivatorIsFoundByItsId)
{
    auto* first = On<AccidentActivatorComponent>(Entity());
    first->m_iID = 3;
    On<AccidentActivatorComponent>(Entity())->m_iID = 3;
    EXPECT_EQ(Manager().FindAccidentActivator(3), first);
    EXPECT_EQ(Manager().FindAccidentActivator(4), nullptr);
}

TEST_F(ComponentManagerTest, OfTwoAccidentsWithOneIdOnlyTheFirstFollowsItsActivator)
{
    auto* activator = On<AccidentActivatorComponent>(Entity());
    activator->m_iID = 5;
    VisBaseEntity_cl* firstScene = Entity();
    VisBaseEntity_cl* wreck = Entity();
    // The wreck is a child of the accident's entity, so its bitmask shows that switching reaches
    // attached entities too.
    wreck->AttachToParent(firstScene);
    auto* first = On<AccidentComponent>(firstScene);
    VisBaseEntity_cl* secondScene = Entity();
    auto* second = On<AccidentComponent>(secondScene);
    first->m_iID = second->m_iID = 5;
    Frame(); // both switched off once
    EXPECT_FALSE(first->m_bShown);
    EXPECT_EQ(wreck->GetVisibleBitmask(), 0u);
    // Both accidents carry the id 5, yet the second must stay hidden after the next frame.
    activator->m_bActive = true;
    Frame();
    EXPECT_TRUE(first->m_bShown);
    EXPECT_EQ(wreck->GetVisibleBitmask(), VisBaseEntity_cl::VISIBLE_ALL);
    EXPECT_FALSE(second->m_bShown);
    EXPECT_EQ(secondScene->GetVisibleBitmask(), 0u);
}

struct DiscoveryCase
{
    float distance;
    bool discovered;
};

class LocationDiscovery : public ComponentManagerTest, public ::testing::WithParamInterface<DiscoveryCase>
{
};

TEST_P(LocationDiscovery, TheCameraNotThePlayerDiscoversALocationWithin5000Units)
{
    GameState& state = NewGameState();
    // The location's id 2 is stored at index 1. The entry with id 1 must stay untouched, which
    // shows that the match is made by id.
    state.m_LocationStates = {{1, false}, {2, false}};
    auto* location = On<LocationComponent>(Entity(0, 0, 0));
    location->m_iID = 2;
    // Splits the distance over two axes in a 3-4-5 ratio. For 5000 the camera stands at (0, 3000,
    // 4000), whose straight-line distance is 5000 while the axes add up to 7000, so summing the
    // axes would fail the case.
    CameraAt(0, GetParam().distance * 0.6f, GetParam().distance * 0.8f);
    Frame();
    EXPECT_EQ(location->m_bDiscovered, GetParam().discovered);
    EXPECT_EQ(state.m_LocationStates[1].m_bDiscovered, GetParam().discovered);
    EXPECT_FALSE(state.m_LocationStates[0].m_bDiscovered);
}

// The limit itself counts as inside: 5000 discovers the location and 5001 does not.
INSTANTIATE_TEST_SUITE_P(Distances, LocationDiscovery,
                         ::testing::Values(DiscoveryCase{0, true}, DiscoveryCase{5000, true},
                                           DiscoveryCase{5001, false}, DiscoveryCase{40000, false}));

TEST_F(ComponentManagerTest, ALocationTheGameStateHasDiscoveredIsDiscoveredAnywhere)
{
    NewGameState().m_LocationStates = {{7, true}};
    // At 90000 units the location is far out of the camera's range, so the discovery can only come
    // from the stored state.
    auto* location = On<LocationComponent>(Entity(90000, 0, 0));
    location->m_iID = 7;
    Frame();
    EXPECT_TRUE(location->m_bDiscovered);
}

TEST_F(ComponentManagerTest, ALocationWithoutAGameStateIsDiscoveredAndNoStateIsAdded)
{
    // The state exists but has no entry for id 9. The camera is at the location, so the component
    // is marked, and no entry may be created for it.
    GameState& state = NewGameState();
    auto* location = On<LocationComponent>(Entity());
    location->m_iID = 9;
    Frame();
    EXPECT_TRUE(location->m_bDiscovered);
    EXPECT_TRUE(state.m_LocationStates.empty());
}

TEST_F(ComponentManagerTest, WhilePausedNoStepRuns)
{
    auto* location = On<LocationComponent>(Entity());
    auto* accident = On<AccidentComponent>(Entity());
    GameManager::Instance().m_iFlags |= GameManager::FLAG_PAUSED;
    Frame();
    EXPECT_FALSE(location->m_bDiscovered);
    EXPECT_FALSE(accident->m_bInitialised);
    // The scene is unchanged apart from the flag, so the second frame shows that the pause alone
    // held the steps back.
    GameManager::Instance().m_iFlags &= ~GameManager::FLAG_PAUSED;
    Frame();
    EXPECT_TRUE(location->m_bDiscovered);
    EXPECT_TRUE(accident->m_bInitialised);
}

TEST_F(ComponentManagerTest, OnlyThePerFrameUpdateRunsTheSteps)
{
    auto* location = On<LocationComponent>(Entity());
    IVisCallbackDataObject_cl early(&VisEngineEvents::OnUpdateSceneBegin);
    Manager().OnHandleCallback(&early);
    EXPECT_FALSE(location->m_bDiscovered);
}

TEST_F(ComponentManagerTest, ATriggerRoomWatchesTheCameraAndIsPlayedWhenItComesInWithNoConversationRunning)
{
    TriggerBoxEntity_cl* box = BoxAroundOrigin();
    auto* room = On<TrigRoomPlayer>(box);
    room->m_szConversaton = "intro";
    CameraAt(5000, 0, 0);
    // This first frame makes the box observe the camera. It has to come before UpdateInsideState,
    // which would otherwise have no camera to look for.
    Frame();
    EXPECT_EQ(box->GetObserverFlags(), TriggerBoxEntity_cl::OBSERVE_MAIN_CAMERA);
    box->UpdateInsideState();
    Frame();
    EXPECT_FALSE(room->m_bPlayerInside);
    EXPECT_FALSE(room->m_bPlayed);

    CameraAt(0, 0, 0);
    box->UpdateInsideState();
    // Conversation 0 is a real one and counts as running. The room notices the camera but has to
    // wait.
    ConversationManager::Instance().m_iCurrentConversation = 0;
    Frame();
    EXPECT_TRUE(room->m_bPlayerInside);
    EXPECT_FALSE(room->m_bPlayed);
    ConversationManager::Instance().m_iCurrentConversation = ConversationManager::NO_CONVERSATION;
    // The box is not updated again, so playing does not depend on the camera entering in this very
    // frame.
    Frame();
    EXPECT_TRUE(room->m_bPlayed);
}

TEST_F(ComponentManagerTest, ATriggerRoomWithoutAConversationIsNeverPlayed)
{
    TriggerBoxEntity_cl* box = BoxAroundOrigin();
    auto* room = On<TrigRoomPlayer>(box);
    // The camera is inside the box from SetUp on. This frame sets up the observer, the box update
    // then finds the camera, and the second frame passes that on to the room.
    Frame();
    box->UpdateInsideState();
    Frame();
    EXPECT_TRUE(room->m_bPlayerInside);
    EXPECT_FALSE(room->m_bPlayed);
}

TEST_F(ComponentManagerTest, TheInsideSoundFollowsTheCameraInItsBox)
{
    TriggerBoxEntity_cl* box = BoxAroundOrigin();
    auto* sound = On<SoundInsideComponent>(box);
    // Unlike in the trigger room tests, no frame runs before the box is updated, so the sound must
    // work without one to prepare it.
    box->UpdateInsideState();
    Frame();
    EXPECT_TRUE(sound->m_bInside);
    CameraAt(500, 0, 0);
    box->UpdateInsideState();
    Frame();
    EXPECT_FALSE(sound->m_bInside);
}

TEST_F(ComponentManagerTest, AHomeFindsItsTargetAmongItsDescendantsOnceItIsThere)
{
    VisBaseEntity_cl* door = Entity();
    auto* home = On<HomeComponent>(door);
    // Nothing is attached to the door yet. The search must find nothing here and still be repeated
    // in a later frame.
    Frame();
    EXPECT_EQ(home->m_pTarget, nullptr);
    VisBaseEntity_cl* porch = Entity();
    porch->SetObjectKey("porch");
    porch->AttachToParent(door);
    VisBaseEntity_cl* target = Entity();
    target->SetObjectKey("target");
    // The target hangs below the porch and not directly on the door, so looking through the direct
    // children alone would miss it.
    target->AttachToParent(porch);
    Frame();
    EXPECT_EQ(home->m_pTarget, target);
}

TEST_F(ComponentManagerTest, DeInitEmptiesTheCollectionsAndTheStopListAndLeavesTheComponentsToTheirOwners)
{
    IVObjectComponent* location = Make("LocationComponent");
    Entity()->AddComponent(location);
    // Counted while the test, the owner and the collection have the component. DeInit must give up
    // the collection's reference alone, which makes the count drop by exactly one.
    const int references = location->GetRefCount();
    // A null entry is enough to make the list non-empty, and DeInit has to drop it without using
    // it.
    Manager().m_BusStops.push_back(nullptr);
    Manager().DeInit();
    EXPECT_EQ(Manager().m_Locations.Count(), 0);
    EXPECT_TRUE(Manager().m_BusStops.empty());
    EXPECT_EQ(location->GetRefCount(), references - 1);
}

} // namespace
