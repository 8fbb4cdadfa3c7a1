// The entity loader in a running game, headless: each spawn message becomes its character or
// vehicle with the bookkeeping that makes it part of the game, and what cannot be made is said
// and leaves nothing behind.
#include "game/core/app/EntityLoader.h"
#include "engine/base/VFourCC.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/SpawnRequest.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/population/AIManager.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/CharacterAIController.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/Passenger.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/data/VehicleBaseData.h"
#include "game/vehicles/data/VehicleCameraSettings.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Records the current vehicle data each time a prefab creates one.
class CurrentDataProbe : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(CurrentDataProbe)

public:
    // Runs for each probe made, by a prefab or by a direct CreateEntity, and records null as well,
    // so the list shows when no data was current.
    void InitFunction() override { s_seen.push_back(EntityLoader::m_pCurrentVehicleData); }
    static std::vector<const VehicleBaseData*> s_seen;
};

// Registers the class so that a prefab or CreateEntity can make it by its name.
V_IMPLEMENT_TYPE(CurrentDataProbe, VisBaseEntity_cl)
std::vector<const VehicleBaseData*> CurrentDataProbe::s_seen;

// A tag named in a table of cases, as VFourCC makes it of a literal.
uint32_t Tag(const char* szTag)
{
    // Four characters and a terminator, the same array size as a four-letter literal. The name
    // given must have at least four characters, because copy_n reads exactly that many.
    char tag[5] = {};
    std::copy_n(szTag, 4, tag);
    return VFourCC(tag);
}

std::string EntityShape(const char* szClass, const char* szKey, int iID)
{
    // The values are pasted in without escaping, so they must not contain characters that mean
    // something in XML. Each shape names the city bus model, whatever its class.
    return std::string("<shape class=\"EntityShape\"><property name=\"UniqueID\" value=\"") +
           std::to_string(iID) + "\" /><property name=\"EntityClass\" value=\"" + szClass +
           "\" /><property name=\"ObjectKey\" value=\"" + szKey +
           "\" /><property name=\"ModelFile\" value=\"Models\\Vehicles\\CityBus\\CityBus.model\" /></shape>";
}

// A running game without spawns of its own, plus a two-point path. Tests post requests and nothing
// is made until Drain hands the queue to the entity loader, so several messages can be lined up,
// or left waiting, on purpose.
class EntityLoaderTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartGameWithoutSpawns();
        // The list is static and would otherwise still hold what an earlier test recorded.
        CurrentDataProbe::s_seen.clear();
        // The next point lies 1000 units further along y at the same height, so the direction from
        // start to next is exactly (0, 1, 0).
        m_start.m_vPosition[0] = 1000.0f;
        m_start.m_vPosition[1] = 2000.0f;
        m_start.m_vPosition[2] = 30.0f;
        m_next.m_vPosition[0] = 1000.0f;
        m_next.m_vPosition[1] = 3000.0f;
        m_next.m_vPosition[2] = 30.0f;
        for (PathPoint* pPoint : {&m_start, &m_next}) {
            pPoint->m_bCanBeUsedByCars = true;
            pPoint->m_bCanBeUsedByPedestrians = true;
            pPoint->m_bCanBeUsedByPassengers = true;
        }
        // The only link between the points. Agents started at m_start get m_next as their next
        // point through it, while m_next itself leads nowhere.
        m_start.m_pStraight = &m_next;
    }

    static void Drain()
    {
        // Runs the handler over the waiting messages and passes the loader instance as its
        // context, in place of waiting for the game to do so.
        g_pMessageManager->ProcessMessages(&EntityLoader::HandleMessage, &EntityLoader::Instance());
    }
    static Player* ThePlayer() { return GameManager::Instance().m_pPlayer; }
    static VehicleManager& Vehicles() { return VehicleManager::Instance(); }
    static AIManager& AI() { return AIManager::Instance(); }

    static void PostCharacter(const char* szType, const float position[3], PathPoint* pStart = nullptr)
    {
        CharacterSpawnRequest request;
        request.type = Tag(szType);
        // Given without an extension. The entity's model file ends up with .MODEL added, while the
        // character keeps this plain form as its model name.
        request.modelName = "Models\\Characters\\Player\\Player";
        std::copy_n(position, 3, request.position);
        request.view = PlayerCamera::VIEW_OUTSIDE;
        request.startPoint = pStart;
        PostCreateCharacterMessage(request);
    }
    static VehicleSpawnRequest PlayerBus(const char* szName = "CityBus")
    {
        VehicleSpawnRequest request;
        request.type = VFourCC("VCAR");
        request.name = szName;
        // Marks the request as the player's: it needs no start point, and the vehicle goes into
        // the player's list as well as the live one.
        request.playerOwned = true;
        return request;
    }
    VehicleSpawnRequest AICar(int category = AIController::KIND_CAR)
    {
        VehicleSpawnRequest request;
        request.type = VFourCC("VCAR");
        request.name = "Sedan";
        request.category = category;
        // The request borrows the fixture's point, which therefore has to outlive the queued
        // message.
        request.startPoint = &m_start;
        return request;
    }
    // The only entity of the class, or null.
    static VisBaseEntity_cl* OnlyEntityOf(const VType& type)
    {
        VisBaseEntity_cl* pFound = nullptr;
        int iCount = 0;
        for (VisBaseEntity_cl* pEntity : VisEntityManager::Instance().GetEntities())
            if (pEntity->IsOfType(&type)) {
                pFound = pEntity;
                ++iCount;
            }
        // Two matches give null just as none does, so a test that gets an entity back has also
        // shown that it is the only one.
        return iCount == 1 ? pFound : nullptr;
    }
    static int CountEntitiesOf(const VType& type)
    {
        const auto entities = VisEntityManager::Instance().GetEntities();
        return int(std::count_if(entities.begin(), entities.end(),
                                 [&](const VisBaseEntity_cl* p) { return p->IsOfType(&type); }));
    }
    static VehicleReference* PlayerType(const char* szName)
    {
        // Returns the manager's own entry, not a copy, so changes to it affect the vehicles made
        // afterwards.
        return Vehicles().FindPlayerVehicleType(VehicleManager::PLAYER_CARS, szName);
    }
    // The city bus's type, its prefab replaced by a file of the test's.
    VehicleReference* BusWithPrefab(const std::string& shapes)
    {
        // The file is provided with forward slashes, while the type names it with backslashes as
        // game data does. The path has to be set before the message is drained.
        ProvideFile("Prefabs/Test/Bus.prefab", "<prefab>" + shapes + "</prefab>\n");
        VehicleReference* pType = PlayerType("CityBus");
        pType->prefabPath = "Prefabs\\Test\\Bus.prefab";
        return pType;
    }
    int Warnings(const char* szPrefix) const
    {
        // Counts by the start of the text, so a short prefix such as EntityLoader takes in all of
        // the loader's warnings.
        return m_log.CountStartingWith(VMessageLevel::Warning, szPrefix);
    }

    PathPoint m_start, m_next;
};

TEST_F(EntityLoaderTest, EachCharacterMessageMakesItsClassWalkersFiftyUnitsUp)
{
    // The raise is added to the requested height: from z = 20 the walkers start at 70, while the
    // player's character stays at 20.
    const struct
    {
        const char* type;
        const VType& entityClass;
        float raise;
    } cases[] = {{"PLAY", KeyControlledCharacter::s_Type, 0.0f},
                 {"PEDS", AnimatedCharacter_cl::s_Type, 50.0f},
                 {"PASS", Passenger::s_Type, 50.0f}};
    for (const auto& c : cases) {
        const float position[3] = {300.0f, -400.0f, 20.0f};
        PostCharacter(c.type, position, &m_start);
        Drain();
        VisBaseEntity_cl* pEntity = nullptr;
        for (VisBaseEntity_cl* p : VisEntityManager::Instance().GetEntities())
            if (p->GetTypeId() == &c.entityClass)
                pEntity = p;
        ASSERT_NE(pEntity, nullptr) << c.type;
        EXPECT_FLOAT_EQ(pEntity->GetPosition()[0], 300.0f) << c.type;
        EXPECT_FLOAT_EQ(pEntity->GetPosition()[1], -400.0f) << c.type;
        EXPECT_FLOAT_EQ(pEntity->GetPosition()[2], 20.0f + c.raise) << c.type;
        EXPECT_STREQ(pEntity->GetModelFile(), "Models\\Characters\\Player\\Player.MODEL") << c.type;
        EXPECT_EQ(static_cast<AnimatedCharacter_cl*>(pEntity)->m_szModelName,
                  "Models\\Characters\\Player\\Player");
    }
    // Checked once after the loop, so none of the three creations may have warned.
    EXPECT_EQ(Warnings("EntityLoader"), 0);
}

TEST_F(EntityLoaderTest, ThePlayersCharacterTakesTheCameraAndIsNewUntilTheNextEarlyUpdate)
{
    const float position[3] = {100.0f, 200.0f, 0.0f};
    PostCharacter("PLAY", position);
    Drain();
    auto* pCharacter = dynamic_cast<KeyControlledCharacter*>(ThePlayer()->m_pCharacter.Get());
    ASSERT_NE(pCharacter, nullptr);
    // Key-controlled, so unlike pedestrians and passengers it gets no AI controller.
    EXPECT_EQ(pCharacter->GetController(), nullptr);
    ASSERT_NE(pCharacter->GetPhysics(), nullptr);
    float foot[3];
    pCharacter->GetPhysics()->GetActor()->GetGlobalPosition(foot);
    // The physics body must have been placed along with the entity and not left at the origin.
    EXPECT_FLOAT_EQ(foot[1], 200.0f);
    EXPECT_EQ(ThePlayer()->m_iCameraMode, Player::CAMERA_ON_FOOT);
    auto* pCamera = dynamic_cast<PlayerCamera*>(GameManager::Instance().m_pActiveCamera);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->GetTarget(), pCharacter);
    EXPECT_EQ(pCamera->GetView(), PlayerCamera::VIEW_OUTSIDE);
    EXPECT_EQ(pCharacter->GetVisibleBitmask(), PlayerCamera::OUTSIDE_VISIBLE);
    // The flag outlives the draining of the message and is cleared by the next frame's run, so
    // game code has one chance to notice the new character. The character itself must still be
    // there afterwards.
    EXPECT_TRUE(ThePlayer()->IsCharacterCreated());
    Run();
    EXPECT_FALSE(ThePlayer()->IsCharacterCreated());
    EXPECT_EQ(ThePlayer()->m_pCharacter.Get(), pCharacter);
}

TEST_F(EntityLoaderTest, PedestriansAndPassengersBecomeAgentsStartedAtTheirPoint)
{
    // Both kinds join the general agent list, but only a passenger is also listed among the
    // passenger agents.
    const struct
    {
        const char* type;
        int kind;
        size_t passengerAgents;
    } cases[] = {{"PEDS", AIController::KIND_PEDESTRIAN, 0}, {"PASS", AIController::KIND_PASSENGER, 1}};
    for (const auto& c : cases) {
        const float position[3] = {0, 0, 0};
        PostCharacter(c.type, position, &m_start);
        Drain();
        // Exactly one agent holds in the second round only because the first removes its
        // character, and the agent with it, at the end.
        ASSERT_EQ(AI().GetAgents().size(), 1u) << c.type;
        AIController* pController = AI().GetAgents()[0];
        auto* pCharacter = dynamic_cast<AnimatedCharacter_cl*>(pController->m_pCharacter);
        ASSERT_NE(pCharacter, nullptr) << c.type;
        EXPECT_EQ(pCharacter->GetController(), pController) << c.type;
        EXPECT_EQ(AI().GetAgentEntities(), std::vector<VisBaseEntity_cl*>{pCharacter}) << c.type;
        EXPECT_EQ(AI().GetPassengerAgents().size(), c.passengerAgents) << c.type;
        EXPECT_TRUE(AI().GetVehicleAgents().empty()) << c.type;
        EXPECT_EQ(AI().GetAgentCount(), 1) << c.type;
        EXPECT_TRUE(pController->m_bStarted) << c.type;
        EXPECT_EQ(pController->m_iKind, c.kind) << c.type;
        EXPECT_EQ(pController->m_pEntity, pCharacter) << c.type;
        EXPECT_EQ(pController->m_pTargetPoint, &m_start) << c.type;
        // Reached from the start point through its straight link.
        EXPECT_EQ(pController->m_pNextPoint, &m_next) << c.type;
        EXPECT_FLOAT_EQ(pController->m_fNearSensing, 150.0f) << c.type;
        EXPECT_FLOAT_EQ(pController->m_fFarSensing, 100.0f) << c.type;
        EXPECT_FLOAT_EQ(pController->m_fHiddenTime, 2.0f) << c.type;
        EXPECT_EQ(pCharacter->GetVisibleBitmask(), 3u) << c.type;
        // Removing the character takes its agent out of every list.
        VisEntityManager::Instance().RemoveEntity(pCharacter);
        EXPECT_TRUE(AI().GetAgents().empty()) << c.type;
        EXPECT_TRUE(AI().GetAgentEntities().empty()) << c.type;
        EXPECT_TRUE(AI().GetPassengerAgents().empty()) << c.type;
    }
}

TEST_F(EntityLoaderTest, APlayersBusComesFromItsPrefabPlacedAndInBothLists)
{
    VehicleSpawnRequest request = PlayerBus();
    // The direction is a unit vector along y, so it can be compared directly with the bus's
    // forward vector.
    const float position[3] = {500.0f, 600.0f, 10.0f}, north[3] = {0.0f, 1.0f, 0.0f};
    std::copy_n(position, 3, request.position);
    std::copy_n(north, 3, request.direction);
    PostCreateVehicleMessage(request);
    Drain();

    auto* pBus = dynamic_cast<VehicleEntity*>(OnlyEntityOf(VehicleEntity::s_Type));
    ASSERT_NE(pBus, nullptr);
    EXPECT_STREQ(pBus->GetObjectKey(), "CityBus");
    EXPECT_EQ(pBus->m_pReference, PlayerType("CityBus"));
    // The entity points at the data held by its type and has no copy of its own.
    EXPECT_EQ(pBus->m_pData, PlayerType("CityBus")->data.get());
    EXPECT_TRUE(pBus->m_bPlayerOwned);
    EXPECT_EQ(Vehicles().m_LiveVehicles, std::vector<VehicleBase*>{pBus});
    ASSERT_EQ(Vehicles().m_PlayerVehicles.size(), 1u);
    EXPECT_EQ(Vehicles().m_PlayerVehicles[0]->vehicle, pBus);
    ASSERT_NE(pBus->GetActor(), nullptr);
    // Entity and physics body hold separate positions. Both are compared, because a body left
    // elsewhere would go unnoticed if only the entity were checked.
    float actor[3];
    pBus->GetActor()->GetGlobalPosition(actor);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pBus->GetPosition()[i], position[i], 1e-3f) << i;
        EXPECT_NEAR(actor[i], position[i], 1e-3f) << i;
    }
    float forward[3];
    pBus->GetDirection(forward);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(forward[i], north[i], 1e-4f) << i;
    EXPECT_EQ(ThePlayer()->m_pVehicle, nullptr) << "entered without being asked";
    // The pointer is set for the time of the prefab's loading and must be null again once the
    // message is handled.
    EXPECT_EQ(EntityLoader::m_pCurrentVehicleData, nullptr);
}

TEST_F(EntityLoaderTest, EnterNowSeatsThePlayerWithTheVehicleCameraOnTheDefinitionsViews)
{
    VehicleSpawnRequest request = PlayerBus();
    // This flag alone makes the difference from the previous test, where the player stays outside.
    request.enterNow = true;
    PostCreateVehicleMessage(request);
    Drain();

    auto* pBus = dynamic_cast<VehicleEntity*>(OnlyEntityOf(VehicleEntity::s_Type));
    ASSERT_NE(pBus, nullptr);
    EXPECT_EQ(ThePlayer()->m_pVehicle, pBus);
    EXPECT_TRUE(pBus->m_bPlayerInside);
    EXPECT_EQ(ThePlayer()->m_iCameraMode, Player::CAMERA_VEHICLE);
    EXPECT_EQ(ThePlayer()->m_iCameraKind, 1);
    auto* pCamera = dynamic_cast<VehicleCamera*>(GameManager::Instance().m_pActiveCamera);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->GetTarget(), pBus);
    EXPECT_EQ(pCamera->GetView(), VehicleCamera::VIEW_DRIVER);
    // The camera is expected to take its limits and view slots from the vehicle's definition, so
    // they are compared with the settings and not with fixed numbers.
    const VehicleCameraSettings* pSettings = pBus->m_pData->cameraSettings;
    ASSERT_NE(pSettings, nullptr);
    EXPECT_FLOAT_EQ(pCamera->maxDistance, pSettings->maxDistance);
    EXPECT_FLOAT_EQ(pCamera->maxBrakingValue, pSettings->maxBrakingValue);
    for (int i = 0; i < VehicleCamera::VIEW_COUNT; ++i) {
        EXPECT_FLOAT_EQ(pCamera->m_Views[i].m_vPosition[0], pSettings->slots[i].position[0]) << i;
        EXPECT_FLOAT_EQ(pCamera->m_Views[i].m_fMaxYaw, pSettings->slots[i].maxYaw) << i;
    }
}

TEST_F(EntityLoaderTest, AnAICarStartsAboveItsPointFacingTheNextHiddenForTwoSeconds)
{
    const VehicleSpawnRequest request = AICar();
    PostCreateVehicleMessage(request);
    Drain();

    auto* pCar = dynamic_cast<VehicleEntity*>(OnlyEntityOf(VehicleEntity::s_Type));
    ASSERT_NE(pCar, nullptr);
    EXPECT_FALSE(pCar->m_bPlayerOwned);
    EXPECT_EQ(Vehicles().m_LiveVehicles, std::vector<VehicleBase*>{pCar});
    EXPECT_TRUE(Vehicles().m_PlayerVehicles.empty());
    EXPECT_FLOAT_EQ(pCar->GetPosition()[0], 1000.0f);
    EXPECT_FLOAT_EQ(pCar->GetPosition()[1], 2000.0f);
    // The point's height of 30 plus 100, so a car starts higher above its point than a walker,
    // which gets 50.
    EXPECT_FLOAT_EQ(pCar->GetPosition()[2], 130.0f);
    ASSERT_NE(pCar->GetActor(), nullptr);
    float actor[3];
    pCar->GetActor()->GetGlobalPosition(actor);
    // The car is moved after it is built, so the body has to follow it up to 130 too.
    EXPECT_NEAR(actor[2], 130.0f, 1e-3f) << "the body was left behind";
    float forward[3];
    pCar->GetDirection(forward);
    EXPECT_NEAR(forward[1], 1.0f, 1e-4f) << "not facing the next point";

    auto* pController = dynamic_cast<VehicleAIController*>(pCar->m_pAIController);
    ASSERT_NE(pController, nullptr);
    EXPECT_TRUE(pController->m_bStarted);
    EXPECT_EQ(pController->m_iKind, AIController::KIND_CAR);
    EXPECT_EQ(pController->m_pVehicle, pCar);
    EXPECT_EQ(pController->m_pNextPoint, &m_next);
    EXPECT_EQ(AI().GetAgentEntities(), std::vector<VisBaseEntity_cl*>{pCar});
    // The one controller appears in the general list and in the vehicle list, and its car in the
    // entity list; the agent count still counts it once.
    EXPECT_EQ(AI().GetVehicleAgents(), std::vector<AIController*>{pController});
    EXPECT_EQ(AI().GetAgents(), std::vector<AIController*>{pController});
    EXPECT_EQ(AI().GetAgentCount(), 1);
    // A box whose maximum does not exceed its minimum would have no width.
    EXPECT_GT(pController->m_BoundingBox.max[0], pController->m_BoundingBox.min[0]) << "no collision box";

    // Hidden from the start, its own steps keep it so for two seconds of frames, then show it
    // in the vehicles' views.
    constexpr uint32_t shown = VehicleBase::VISIBLE_VEHICLE_BITS;
    EXPECT_FALSE(pCar->m_bVisible);
    EXPECT_EQ(pCar->GetVisibleBitmask() & shown, 0u);
    // Two seconds as a number of fixed steps; a step of 0.02, for example, would give 100. One
    // frame and then frames - 10 more leave the car hidden at frames - 9, and 20 more reach frames
    // + 11, when it must be shown. The slack on either side absorbs rounding in the conversion to
    // int.
    const int frames = int(2.0f / VTimer::Instance().GetFixedStep());
    Run();
    EXPECT_EQ(pCar->GetVisibleBitmask() & shown, 0u);
    Run(frames - 10);
    EXPECT_FALSE(pCar->m_bVisible);
    EXPECT_EQ(pCar->GetVisibleBitmask() & shown, 0u);
    Run(20);
    EXPECT_TRUE(pCar->m_bVisible);
    // All of the vehicle bits must be set, not just some, while the hidden checks above demand
    // that none is.
    EXPECT_EQ(pCar->GetVisibleBitmask() & shown, shown);
}

TEST_F(EntityLoaderTest, AnAIRoadVehicleMakesNothingOutsideTheKindsThreeToEight)
{
    // Samples the edges: 2 is just below the accepted range, 3 is its first kind and 9 is just
    // above it.
    const struct
    {
        int category;
        int made;
    } cases[] = {{2, 0}, {3, 1}, {9, 0}};
    for (const auto& c : cases) {
        PostCreateVehicleMessage(AICar(c.category));
        Drain();
        EXPECT_EQ(CountEntitiesOf(VehicleEntity::s_Type), c.made) << c.category;
        EXPECT_EQ(int(Vehicles().m_LiveVehicles.size()), c.made) << c.category;
        EXPECT_EQ(int(AI().GetAgents().size()), c.made) << c.category;
        // Removes this round's car, because the expected counts are totals and the next round
        // starts again from zero.
        for (VisBaseEntity_cl* pEntity : VisEntityManager::Instance().GetEntities())
            if (pEntity->IsOfType(&VehicleEntity::s_Type))
                VisEntityManager::Instance().RemoveEntity(pEntity);
    }
}

TEST_F(EntityLoaderTest, OfTwoVehicleEntitiesInAPrefabTheFirstIsTheVehicle)
{
    // Order in the prefab decides. The second entity is created and stays in the scene, but enters
    // neither the live list nor the player's.
    BusWithPrefab(EntityShape("VehicleEntity", "first", 1) + EntityShape("VehicleEntity", "second", 2));
    PostCreateVehicleMessage(PlayerBus());
    Drain();
    EXPECT_EQ(CountEntitiesOf(VehicleEntity::s_Type), 2) << "the second stays in the scene";
    ASSERT_EQ(Vehicles().m_LiveVehicles.size(), 1u);
    EXPECT_STREQ(dynamic_cast<VehicleEntity*>(Vehicles().m_LiveVehicles[0])->GetObjectKey(), "first");
    EXPECT_EQ(Vehicles().m_PlayerVehicles.size(), 1u);
}

TEST_F(EntityLoaderTest, TheCurrentVehicleDataIsSetOnlyWhileAPrefabLoads)
{
    // Each type's entities see their own type's data, and nothing outside a creation does.
    BusWithPrefab(EntityShape("CurrentDataProbe", "probe", 1) + EntityShape("VehicleEntity", "bus", 2));
    // A second type with a probe of its own. In each prefab the probe stands before the vehicle
    // entity, so the data has to be current before the vehicle exists.
    ProvideFile("Prefabs/Test/Pickup.prefab", "<prefab>" + EntityShape("CurrentDataProbe", "probe", 1) +
                                                  EntityShape("VehicleEntity", "car", 2) + "</prefab>\n");
    PlayerType("Pickup")->prefabPath = "Prefabs\\Test\\Pickup.prefab";
    // Both messages wait for the same Drain, so the loader has to change from one type's data to
    // the other's between them.
    PostCreateVehicleMessage(PlayerBus("CityBus"));
    PostCreateVehicleMessage(PlayerBus("Pickup"));
    Drain();
    EXPECT_EQ(EntityLoader::m_pCurrentVehicleData, nullptr);
    // Made directly and not through a prefab, so this probe must record null, the third expected
    // entry.
    VisEntityManager::Instance().CreateEntity("CurrentDataProbe", m_start.m_vPosition);
    const std::vector<const VehicleBaseData*> expected = {PlayerType("CityBus")->data.get(),
                                                          PlayerType("Pickup")->data.get(), nullptr};
    EXPECT_EQ(CurrentDataProbe::s_seen, expected);
    EXPECT_EQ(Vehicles().m_LiveVehicles.size(), 2u);
}

TEST_F(EntityLoaderTest, WhatCannotBeMadeIsSaidAndLeavesNoVehicle)
{
    const struct
    {
        const char* what;
        const char* name;
        const char* prefab; // the test's prefab text in place of the bus's; null: keep it
        const char* warning;
    } cases[] = {
        {"an unknown type name", "NoSuchBus", nullptr, "EntityLoader - no vehicle type: NoSuchBus"},
        {"a prefab missing", "CityBus", "", "EntityLoader - cannot load the prefab"},
        {"a truncated prefab", "CityBus", "<prefab><shape class=\"EntityShape\">",
         "EntityLoader - cannot load the prefab"},
        {"a prefab without a vehicle entity", "CityBus",
         "<prefab><shape class=\"EntityShape\"><property name=\"EntityClass\" value=\"VisBaseEntity_cl\" />"
         "</shape></prefab>",
         "EntityLoader - no VehicleEntity in the prefab"},
    };
    for (const auto& c : cases) {
        // Two cases expect the same warning once each, so the log must not carry over from one to
        // the next.
        m_log.Clear();
        if (c.prefab) {
            // The case's own name becomes the file name, so no case can pick up a prefab provided
            // for another.
            PlayerType("CityBus")->prefabPath = std::string("Prefabs\\Test\\") + c.what + ".prefab";
            // The file is written only for text that is not empty; otherwise the type is left
            // pointing at a path with no file.
            if (*c.prefab)
                ProvideFile(std::string("Prefabs/Test/") + c.what + ".prefab", c.prefab);
        }
        VehicleSpawnRequest request = PlayerBus(c.name);
        // Asks for the player to be seated, so the test also shows that a failed creation does not
        // touch the player.
        request.enterNow = true;
        PostCreateVehicleMessage(request);
        Drain();
        EXPECT_EQ(Warnings(c.warning), 1) << c.what;
        EXPECT_EQ(CountEntitiesOf(VehicleEntity::s_Type), 0) << c.what;
        EXPECT_TRUE(Vehicles().m_LiveVehicles.empty()) << c.what;
        EXPECT_TRUE(Vehicles().m_PlayerVehicles.empty()) << c.what;
        EXPECT_EQ(ThePlayer()->m_pVehicle, nullptr) << c.what;
        EXPECT_EQ(EntityLoader::m_pCurrentVehicleData, nullptr) << c.what;
    }
}

TEST_F(EntityLoaderTest, AMessageOfAnUnknownTagOrKindMakesNothing)
{
    const size_t entities = VisEntityManager::Instance().GetEntities().size();
    const float position[3] = {0, 0, 0};
    PostCharacter("XXXX", position, &m_start);
    VehicleSpawnRequest vehicle = PlayerBus();
    // A tag that is valid for a character but not for a vehicle: the kind of message decides which
    // tags are known.
    vehicle.type = Tag("PLAY");
    PostCreateVehicleMessage(vehicle);
    g_pMessageManager->Post(new Message(7));
    Drain();
    EXPECT_EQ(VisEntityManager::Instance().GetEntities().size(), entities);
    EXPECT_TRUE(Vehicles().m_LiveVehicles.empty());
    EXPECT_TRUE(AI().GetAgents().empty());
    // Messages that make nothing are still taken off the queue and do not wait for another pass.
    EXPECT_EQ(g_pMessageManager->GetMessageCount(), 0);
}

TEST_F(EntityLoaderTest, StreetcarsAndCableCarsFindNoEntityClassOfTheirOwnYet)
{
    // The warning names the entity class looked for in the prefab, so reaching it shows that the
    // type was found and its prefab loaded. The tag decides that class.
    const struct
    {
        const char* type;
        const char* name;
        const char* warning;
    } cases[] = {{"VSCR", "StreetCar", "EntityLoader - no StreetCarEntity in the prefab"},
                 {"VCCR", "CableCar_California", "EntityLoader - no CableCarEntity in the prefab"}};
    for (const auto& c : cases) {
        VehicleSpawnRequest request;
        request.type = Tag(c.type);
        request.name = c.name;
        request.playerOwned = true;
        PostCreateVehicleMessage(request);
        Drain();
        EXPECT_EQ(Warnings(c.warning), 1) << c.type;
        EXPECT_TRUE(Vehicles().m_LiveVehicles.empty()) << c.type;
    }
}

// The queued messages borrow path points, route networks and schedules that a game's end and the
// world's unload delete.
TEST_F(EntityLoaderTest, TheQueueIsEmptiedWhenTheGameEnds)
{
    // Left undrained on purpose: the message still holds a pointer to the start point when the
    // game ends.
    PostCreateVehicleMessage(AICar());
    GameManager::Instance().EndGame();
    EXPECT_EQ(g_pMessageManager->GetMessageCount(), 0);
}

TEST_F(EntityLoaderTest, TheQueueIsEmptiedWhenTheWorldUnloadsWithoutAGame)
{
    // The game ends first, so its own emptying of the queue is already past and only the unloading
    // of the world can remove this message.
    GameManager::Instance().EndGame();
    PostCreateVehicleMessage(AICar());
    g_pGameApp->UnloadWorld();
    EXPECT_EQ(g_pMessageManager->GetMessageCount(), 0);
}

TEST_F(EntityLoaderTest, WithoutAPlayerNoCharacterIsMadeAndNoVehicleEntered)
{
    // Without a game there is no player, but the queue and the loader still work, so the two
    // messages below are handled as usual.
    GameManager::Instance().EndGame();
    const float position[3] = {0, 0, 0};
    PostCharacter("PLAY", position);
    VehicleSpawnRequest request = PlayerBus();
    request.enterNow = true;
    PostCreateVehicleMessage(request);
    Drain();
    EXPECT_EQ(CountEntitiesOf(KeyControlledCharacter::s_Type), 0);
    EXPECT_EQ(Warnings("EntityLoader - no player to take the character"), 1);
    // Seating the player is a separate step after creation: when it fails, the bus stays and only
    // a warning is added.
    EXPECT_EQ(Vehicles().m_LiveVehicles.size(), 1u) << "the vehicle itself is made";
    EXPECT_EQ(Warnings("EntityLoader - no player to enter the vehicle: CityBus"), 1);
}

TEST_F(EntityLoaderTest, AnAIVehicleWithoutAStartPointMakesNothing)
{
    for (const char* type : {"VCAR", "VSCR", "VCCR"}) {
        m_log.Clear();
        // The name stays Sedan for all three tags, so the warning about the start point has to
        // come whatever vehicle the tag asks for.
        VehicleSpawnRequest request = AICar();
        request.type = Tag(type);
        // Overrides the point that AICar fills in; an AI vehicle has no other source for its place
        // and direction here.
        request.startPoint = nullptr;
        PostCreateVehicleMessage(request);
        Drain();
        EXPECT_EQ(Warnings("EntityLoader - no start point for the AI vehicle: Sedan"), 1) << type;
        EXPECT_EQ(CountEntitiesOf(VehicleEntity::s_Type), 0) << type;
        EXPECT_TRUE(Vehicles().m_LiveVehicles.empty()) << type;
        EXPECT_TRUE(AI().GetAgents().empty()) << type;
    }
}

} // namespace
