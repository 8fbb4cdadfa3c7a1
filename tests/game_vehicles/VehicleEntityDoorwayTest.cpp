// The player's city bus in a running game, on a ground box, and the capsule of the player's
// character: he walks in by the front doorway while the front door is open and ends inside the
// bus's box, within reach of the driver's entry, and a shut door keeps him out; inside, the inner
// box does not stop him (nor a new character of his), while the body, the shut door and other
// characters' capsules are as they were.
#include "VehicleSpawn.h"
#include "support/GameFixture.h"

#include "engine/core/VObjectVectors.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/SpawnRequest.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/Player.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/road/VehicleEntity.h"

#include <cmath>
#include <memory>

namespace {

constexpr const char* PLAYER_MODEL = "Models\\Characters\\Player\\Player.model";
constexpr float WALK_SPEED = 140.0f;  // cm/s
constexpr float FRAME = 1.0f / 60.0f; // the headless engine's fixed frame
constexpr float ENTRY_REACH = 100.0f; // how near the driver's entry the player enters from

class VehicleEntityDoorwayTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
    }
    void TearDown() override
    {
        m_pCapsule.reset();
        if (m_iGround >= 0)
            vPhysXModule::Instance().RemoveStaticBox(m_iGround);
        GameFixture::TearDown();
    }

    // A new game's player on a ground box.
    void StartGame()
    {
        ProvideWorldScene();
        StartNewGameFromMenu();
        const float ground[3] = {0, 0, -50}, half[3] = {20000, 20000, 50};
        m_iGround = vPhysXModule::Instance().AddStaticBox(ground, half);
    }
    // His bus of that type put there, set up and at rest.
    VehicleEntity* SpawnBus(const char* szType, const glm::vec3& at)
    {
        VehicleReference* pType =
            VehicleManager::Instance().FindPlayerVehicleType(VehicleManager::PLAYER_CARS, szType);
        VehicleEntity* pBus =
            pType ? SpawnFromPrefab(*pType->data, pType->prefabPath.c_str(), &at.x) : nullptr;
        Run(120);
        return pBus;
    }
    static VehicleDoorComponent* FrontDoor(const VehicleEntity& bus)
    {
        for (int i = 0; i < bus.GetDoorCount(); ++i)
            if (VehicleDoorComponent* pDoor = bus.GetDoor(i);
                pDoor && pDoor->GetGroup() == VehicleDoorData::GROUP_FRONT)
                return pDoor;
        return nullptr;
    }
    // The bus's turn applied to a vector of its own frame, and undone.
    static glm::vec3 Turned(const VehicleEntity& bus, const glm::vec3& v, bool bUndo = false)
    {
        const VisMatrix3x3& m = bus.GetRotationMatrix();
        glm::vec3 out(0.0f);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out[r] += (bUndo ? m.m[c][r] : m.m[r][c]) * v[c];
        return out;
    }
    static glm::vec3 InWorld(const VehicleEntity& bus, const glm::vec3& local)
    {
        return PositionOf(bus) + Turned(bus, local);
    }
    static glm::vec3 InBus(const VehicleEntity& bus, const glm::vec3& world)
    {
        return Turned(bus, world - PositionOf(bus), true);
    }
    // The player's character, made by the new game: his capsule.
    static vPhysXObject* PlayersCapsule()
    {
        const Player* pPlayer = GameManager::Instance().m_pPlayer;
        const auto* pCharacter =
            pPlayer ? dynamic_cast<AnimatedCharacter_cl*>(pPlayer->m_pCharacter.Get()) : nullptr;
        return pCharacter ? pCharacter->GetPhysics() : nullptr;
    }
    static glm::vec3 PlayerModelSize()
    {
        VSmartPtr<VisModel_cl> pModel = VisModel_cl::LoadModelFile(PLAYER_MODEL);
        EXPECT_TRUE(pModel);
        return pModel ? SizeOf(pModel->GetCollisionBoundingBox()) : glm::vec3(50, 50, 180);
    }
    // Another character's capsule, made as the characters make theirs of the player's model (box
    // height x 0.4, box length x 0.2, -1, 50, 75, 0.1).
    vPhysXObject& MakeOtherCapsule()
    {
        const glm::vec3 size = PlayerModelSize();
        static constexpr float AWAY[3] = {-5000, -5000, 0};
        m_pCapsule = std::make_unique<vPhysXObject>(
            VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", AWAY, PLAYER_MODEL));
        EXPECT_TRUE(
            m_pCapsule->InitCapsuleController(size.z * 0.4f, size.x * 0.2f, -1.0f, 50.0f, 75.0f, 0.1f));
        return *m_pCapsule;
    }
    // Stands at the point of the bus's frame.
    static void Place(vPhysXObject& capsule, const VehicleEntity& bus, const glm::vec3& local)
    {
        const glm::vec3 at = InWorld(bus, local);
        capsule.SetPosition(&at.x);
    }
    // A frame's share of the walk each frame, along the bus's own direction; where he then stands,
    // in the bus's frame.
    static glm::vec3 Walk(vPhysXObject& capsule, const VehicleEntity& bus, const glm::vec3& localDirection,
                          float fDistance)
    {
        const int iFrames = int(fDistance / (WALK_SPEED * FRAME) + 0.5f);
        for (int i = 0; i < iFrames; ++i) {
            const glm::vec3 step = Turned(bus, localDirection * (WALK_SPEED * FRAME));
            capsule.Move(&step.x);
            Run();
        }
        Run(30);
        return InBus(bus, PositionOf(*capsule.GetOwner()));
    }
    static bool IsInBox(const VehicleEntity& bus, const glm::vec3& local)
    {
        const VisBoundingBox& box = bus.GetMesh()->GetCollisionBoundingBox();
        for (int i = 0; i < 3; ++i)
            if (local[i] < box.min[i] || local[i] > box.max[i])
                return false;
        return true;
    }
    static float GroundDistance(const VehicleEntity& bus, const glm::vec3& local, const VisObject3D_cl& node)
    {
        const glm::vec3 at = InWorld(bus, local);
        return std::hypot(at.x - node.GetPosition()[0], at.y - node.GetPosition()[1]);
    }

    // From a metre out of the bus's front doorway, on the road, walking straight at it: the shut
    // door stops him; open, it lets him in onto the floor by the driver's entry.
    void WalkInByTheFrontDoor(VehicleEntity* pBus)
    {
        ASSERT_NE(pBus, nullptr);
        VehicleDoorComponent* pDoor = FrontDoor(*pBus);
        const VisObject3D_cl* pDoorNode = pBus->FindNode("doorFront");
        vPhysXObject* pCapsule = PlayersCapsule();
        ASSERT_TRUE(pDoor && pDoorNode && pBus->m_pDriverEntry && pCapsule);
        const VisBoundingBox& box = pBus->GetMesh()->GetCollisionBoundingBox();
        glm::vec3 start = InBus(*pBus, PositionOf(*pDoorNode)) + glm::vec3(0, -100, 0);
        start.z = InBus(*pBus, glm::vec3(0.0f)).z;
        Place(*pCapsule, *pBus, start);
        const glm::vec3 in(0, 1, 0);

        glm::vec3 at = Walk(*pCapsule, *pBus, in, 150.0f);
        EXPECT_FALSE(IsInBox(*pBus, at)) << "the shut door let him in";
        EXPECT_NEAR(at.y, box.min[1], 15.0f) << "he stands at the door";

        pDoor->Open();
        for (int i = 0; i < 300 && pDoor->m_iState != VehicleDoorComponent::STATE_OPEN; ++i)
            Run();
        ASSERT_EQ(pDoor->m_iState, VehicleDoorComponent::STATE_OPEN);
        at = Walk(*pCapsule, *pBus, in, 120.0f);
        EXPECT_TRUE(IsInBox(*pBus, at)) << "at " << at.y << " across the bus";
        EXPECT_GT(at.z, box.min[2] - 1.0f) << "he stands on its floor";
        EXPECT_LT(GroundDistance(*pBus, at, *pBus->m_pDriverEntry), ENTRY_REACH);
    }

    static constexpr glm::vec3 START{1000, 500, 30};
    int m_iGround = -1;
    std::unique_ptr<vPhysXObject> m_pCapsule;
};

TEST_F(VehicleEntityDoorwayTest, AShutFrontDoorKeepsThePlayerOutAndOpenHeWalksInToTheDriversEntry)
{
    StartGame();
    const char* const buses[] = {"CityBus", "ArticulatedBus", "TrolleyBus"};
    for (int iBus = 0; iBus < 3; ++iBus) {
        SCOPED_TRACE(buses[iBus]);
        WalkInByTheFrontDoor(SpawnBus(buses[iBus], START + glm::vec3(0, 3000 * iBus, 0)));
    }
}

TEST_F(VehicleEntityDoorwayTest, ThePlayerWalksThroughTheInnerBoxAndNothingElse)
{
    StartGame();
    VehicleEntity* pBus = SpawnBus("CityBus", START);
    ASSERT_NE(pBus, nullptr);
    const VisBoundingBox& box = pBus->GetMesh()->GetCollisionBoundingBox();
    const glm::vec3 inner = CentreOf(box) + ToVec3(VehicleEntity::INNER_BOX_HALF_EXTENTS) * SizeOf(box);
    const float fFloor = box.min[2] + 1.0f, fRoad = InBus(*pBus, glm::vec3(0.0f)).z;
    const float fDoorX = InBus(*pBus, PositionOf(*pBus->FindNode("doorFront"))).x;
    enum Walker
    {
        PLAYER,
        NEW_PLAYER, // his character made again, as when he leaves a vehicle
        OTHER
    };
    struct Case
    {
        const char* what;
        Walker who;
        glm::vec3 from, direction;
        int iAxis;
        float fEnd; // where he ends along the axis, within 10
    };
    const float fRadius = PlayerModelSize().x * 0.2f;
    const glm::vec3 inside(fDoorX, 0, fFloor), outside(fDoorX, box.min[1] - 100.0f, fRoad);
    const glm::vec3 back(-1, 0, 0), across(0, 1, 0);
    const Case cases[] = {
        {"the player past the inner box's front", PLAYER, inside, back, 0, fDoorX - 200.0f},
        {"his new character too", NEW_PLAYER, inside, back, 0, fDoorX - 200.0f},
        {"another character stops there", OTHER, inside, back, 0, inner.x + fRadius},
        {"the body's wall stops the player", PLAYER, inside, across, 1, box.max[1] - fRadius},
        {"and the shut front door", PLAYER, outside, across, 1, box.min[1] - fRadius},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.who == NEW_PLAYER) {
            Player& player = *GameManager::Instance().m_pPlayer;
            player.RemoveCharacter();
            CharacterSpawnRequest request;
            request.type = VFourCC("PLAY");
            request.modelName = GameManager::Instance().m_szPlayerModel;
            PostCreateCharacterMessage(request);
            Run(3);
        }
        vPhysXObject* pCapsule = c.who == OTHER ? &MakeOtherCapsule() : PlayersCapsule();
        ASSERT_NE(pCapsule, nullptr);
        Place(*pCapsule, *pBus, c.from);
        const glm::vec3 at = Walk(*pCapsule, *pBus, c.direction, 200.0f);
        EXPECT_NEAR(at[c.iAxis], c.fEnd, 10.0f);
        Place(*pCapsule, *pBus, glm::vec3(0, 5000, fRoad)); // out of the others' way
    }
}

} // namespace
