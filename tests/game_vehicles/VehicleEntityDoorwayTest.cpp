// The player's city bus in a running game, on a ground box, and a character's capsule as the
// characters make one from the player's model: it walks in by the front doorway while the front
// door is open and ends inside the bus's box, within reach of the driver's entry; a shut door keeps
// it out.
#include "VehicleSpawn.h"
#include "support/GameFixture.h"

#include "engine/core/VObjectVectors.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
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

    // A new game's player with his city bus put at the start above a ground box, set up and at rest.
    VehicleEntity* StartWithCityBus()
    {
        ProvideWorldScene();
        StartNewGameFromMenu();
        const float ground[3] = {0, 0, -50}, half[3] = {20000, 20000, 50};
        m_iGround = vPhysXModule::Instance().AddStaticBox(ground, half);
        VehicleReference* pType =
            VehicleManager::Instance().FindPlayerVehicleType(VehicleManager::PLAYER_CARS, "CityBus");
        VehicleEntity* pBus =
            pType ? SpawnFromPrefab(*pType->data, pType->prefabPath.c_str(), START) : nullptr;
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
    // A character's capsule as the characters make it of the player's model (box height x 0.4,
    // box length x 0.2, -1, 50, 75, 0.1), standing at the point.
    vPhysXObject& MakeCapsule(const glm::vec3& at)
    {
        VSmartPtr<VisModel_cl> pModel = VisModel_cl::LoadModelFile(PLAYER_MODEL);
        EXPECT_TRUE(pModel);
        const glm::vec3 size = pModel ? SizeOf(pModel->GetCollisionBoundingBox()) : glm::vec3(50, 50, 180);
        m_pCharacter = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", &at.x, PLAYER_MODEL);
        m_pCapsule = std::make_unique<vPhysXObject>(m_pCharacter);
        EXPECT_TRUE(
            m_pCapsule->InitCapsuleController(size.z * 0.4f, size.x * 0.2f, -1.0f, 50.0f, 75.0f, 0.1f));
        m_pCapsule->SetPosition(&at.x);
        return *m_pCapsule;
    }
    // A frame's share of the walk each frame, along the bus's own direction.
    void Walk(vPhysXObject& capsule, const VehicleEntity& bus, const glm::vec3& localDirection,
              float fDistance)
    {
        const int iFrames = int(fDistance / (WALK_SPEED * FRAME) + 0.5f);
        for (int i = 0; i < iFrames; ++i) {
            const glm::vec3 step = Turned(bus, localDirection * (WALK_SPEED * FRAME));
            capsule.Move(&step.x);
            Run();
        }
        Run(30);
    }
    static bool IsInBox(const VehicleEntity& bus, const glm::vec3& world)
    {
        const VisBoundingBox& box = bus.GetMesh()->GetCollisionBoundingBox();
        const glm::vec3 local = InBus(bus, world);
        for (int i = 0; i < 3; ++i)
            if (local[i] < box.min[i] || local[i] > box.max[i])
                return false;
        return true;
    }
    static float GroundDistance(const glm::vec3& a, const float* b)
    {
        return std::hypot(a.x - b[0], a.y - b[1]);
    }

    static constexpr float START[3] = {1000, 500, 30};
    int m_iGround = -1;
    VisBaseEntity_cl* m_pCharacter = nullptr;
    std::unique_ptr<vPhysXObject> m_pCapsule;
};

TEST_F(VehicleEntityDoorwayTest, AShutFrontDoorKeepsACharacterOutAndOpenHeWalksInToTheDriversEntry)
{
    VehicleEntity* pBus = StartWithCityBus();
    ASSERT_NE(pBus, nullptr);
    VehicleDoorComponent* pDoor = FrontDoor(*pBus);
    const VisObject3D_cl* pDoorNode = pBus->FindNode("doorFront");
    ASSERT_TRUE(pDoor && pDoorNode && pBus->m_pDriverEntry);
    const VisBoundingBox& box = pBus->GetMesh()->GetCollisionBoundingBox();
    // A metre out from the doorway, on the road, walking straight at it.
    glm::vec3 start = InWorld(*pBus, InBus(*pBus, PositionOf(*pDoorNode)) + glm::vec3(0, -100, 0));
    start.z = 0.0f;
    vPhysXObject& capsule = MakeCapsule(start);
    const glm::vec3 in(0, 1, 0);

    Walk(capsule, *pBus, in, 150.0f);
    glm::vec3 at = PositionOf(*m_pCharacter);
    EXPECT_FALSE(IsInBox(*pBus, at)) << "the shut door let him in";
    EXPECT_NEAR(InBus(*pBus, at).y, box.min[1], 15.0f) << "he stands at the door";

    pDoor->Open();
    for (int i = 0; i < 300 && pDoor->m_iState != VehicleDoorComponent::STATE_OPEN; ++i)
        Run();
    ASSERT_EQ(pDoor->m_iState, VehicleDoorComponent::STATE_OPEN);
    Walk(capsule, *pBus, in, 120.0f);
    at = PositionOf(*m_pCharacter);
    EXPECT_TRUE(IsInBox(*pBus, at)) << "at " << InBus(*pBus, at).y << " across the bus";
    EXPECT_GT(InBus(*pBus, at).z, box.min[2] - 1.0f) << "he stands on its floor";
    EXPECT_LT(GroundDistance(at, pBus->m_pDriverEntry->GetPosition()), ENTRY_REACH);
}

} // namespace
