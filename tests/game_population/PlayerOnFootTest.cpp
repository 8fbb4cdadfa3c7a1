// The player on foot in a new game of the sample city, headless through the game module and only
// by his keys: the first-person eye rides on his head bone while head bobbing is on; and at his
// city bus, the front-door key opens it, he walks in by the doorway and gets in from inside its
// box, while with the door shut he stays outside and the vehicle key leaves him on foot; and he
// walks onto his bus while it rolls, rides it standing as it drives and turns, and walks about in it.
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "game/core/MessageManager.h"
#include "game/core/SpawnRequest.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/Player.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "support/OnFootGameFixture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFramesPerSecond = 60; // the headless frame
// On the street west of the home, clear of the pickup and the blocks (tools/make_test_city.py).
constexpr float kBesideHome[3] = {14000.0f, 4500.0f, 20.0f};
constexpr float kWalkSpeed = 140.0f; // tools/make_models.py: the player's walking pace, cm/s

class PlayerOnFootTest : public OnFootGameFixture
{
protected:
    static glm::vec3 Eye()
    {
        return glm::make_vec3(VisRenderContext_cl::GetMainRenderContext().GetCameraPosition());
    }

    // His city bus on the street beside home, at rest, its front door shut.
    static VehicleEntity* SpawnCityBus()
    {
        VehicleSpawnRequest request;
        request.type = VFourCC("VCAR");
        request.name = "CityBus";
        request.playerOwned = true;
        std::copy_n(kBesideHome, 3, request.position);
        request.direction[1] = 1.0f;
        PostCreateVehicleMessage(request);
        Run(3 * kFramesPerSecond);
        const auto& live = VehicleManager::Instance().m_LiveVehicles;
        auto it = std::find_if(live.begin(), live.end(), [](const VehicleBase* p) {
            return p->m_pReference && p->m_pReference->name == "CityBus";
        });
        return it == live.end() ? nullptr : dynamic_cast<VehicleEntity*>(*it);
    }
    static VehicleDoorComponent* FrontDoor(const VehicleEntity& bus)
    {
        for (int i = 0; i < bus.GetDoorCount(); ++i)
            if (VehicleDoorComponent* pDoor = bus.GetDoor(i);
                pDoor && pDoor->GetGroup() == VehicleDoorData::GROUP_FRONT)
                return pDoor;
        return nullptr;
    }
    // A metre out from the front doorway, facing it.
    static void StandOutsideTheFrontDoor(const VehicleEntity& bus)
    {
        const glm::vec3 door = PositionOf(*bus.FindNode("doorFront"));
        const glm::vec3 inward =
            glm::normalize(glm::vec3(DirectionOf(bus).y, -DirectionOf(bus).x, 0.0f)) * -1.0f;
        glm::vec3 at = door - inward * 100.0f;
        at.z = PositionOf(*Character()).z;
        Character()->SetPositionAndDirection(&inward.x, &at.x);
        Run(10);
    }
    static void Walk(float fDistance)
    {
        Keyboard().SetKeyDown(VKEY_W, true);
        Run(int(fDistance / kWalkSpeed * kFramesPerSecond));
        Keyboard().SetKeyDown(VKEY_W, false);
        Run(30);
    }
};

TEST_F(PlayerOnFootTest, InFirstPersonTheEyeRidesOnHisHeadWhileHeadBobbingIsOn)
{
    ThePlayer().SetCameraMode(Player::CAMERA_ON_FOOT, PlayerCamera::VIEW_FIRST_PERSON, true);
    ASSERT_GE(Character()->m_iHeadBone, 0);
    for (bool bBobbing : {true, false}) {
        SCOPED_TRACE(bBobbing ? "head bobbing" : "no head bobbing");
        g_pGameApp->m_Settings.HeadBobbing = bBobbing;
        Keyboard().SetKeyDown(VKEY_W, true);
        float fLowest = 1e9f, fHighest = -1e9f;
        for (int frame = 0; frame < kFramesPerSecond; ++frame) {
            Run();
            const glm::vec3 head(Character()->GetHeadBoneMatrix()[3]);
            const glm::vec3 feet = PositionOf(*Character());
            const float fEye = Eye().z - feet.z;
            fLowest = std::min(fLowest, fEye);
            fHighest = std::max(fHighest, fEye);
            if (bBobbing)
                ASSERT_LT(glm::distance(Eye(), head), 0.5f) << "frame " << frame;
            else
                ASSERT_NEAR(fEye, Camera::EYE_HEIGHT, 0.5f) << "frame " << frame;
        }
        Keyboard().SetKeyDown(VKEY_W, false);
        Run(30);
        if (!bBobbing)
            EXPECT_LT(fHighest - fLowest, 0.5f);
    }
}

TEST_F(PlayerOnFootTest, TheFrontDoorKeyOpensHisBusHeWalksInAndGetsInFromInsideItsBox)
{
    VehicleEntity* pBus = SpawnCityBus();
    ASSERT_NE(pBus, nullptr);
    VehicleDoorComponent* pDoor = FrontDoor(*pBus);
    ASSERT_NE(pDoor, nullptr);
    StandOutsideTheFrontDoor(*pBus);
    const int toggleVehicle = KeyOf(InputManager::GROUP_INTERACTION, INTERACTION_TOGGLE_VEHICLE);

    // Shut: he walks up against the door and stays outside; the vehicle key leaves him on foot.
    Walk(150.0f);
    EXPECT_FALSE(ThePlayer().IsCharacterInVehicleBox(pBus)) << "the shut door let him in";
    Press(toggleVehicle);
    ASSERT_NE(Character(), nullptr) << "he got in from outside";
    EXPECT_EQ(ThePlayer().m_pVehicle, nullptr);

    // The door key within reach opens it; he walks in and gets in.
    Press(KeyOf(InputManager::GROUP_CAR, CAR_FRONT_DOORS));
    for (int i = 0; i < 5 * kFramesPerSecond && pDoor->m_iState != VehicleDoorComponent::STATE_OPEN; ++i)
        Run();
    ASSERT_EQ(pDoor->m_iState, VehicleDoorComponent::STATE_OPEN) << "the front-door key did not open it";
    Walk(120.0f);
    ASSERT_TRUE(ThePlayer().IsCharacterInVehicleBox(pBus)) << "he did not walk in";
    Press(toggleVehicle);
    EXPECT_EQ(ThePlayer().m_pVehicle, pBus);
    EXPECT_EQ(Character(), nullptr);
    EXPECT_EQ(ThePlayer().m_iCameraMode, Player::CAMERA_VEHICLE);
}

class PlayerRidesTest : public PlayerOnFootTest
{
protected:
    // The bus rolls on at fSpeed (cm/s along itself) turning at fTurn (rad/s) for the frames, its
    // brakes off.
    static void Drive(VehicleEntity& bus, float fSpeed, float fTurn, int iFrames)
    {
        bus.m_iControlFlags &= ~VehicleBase::CONTROL_PARKING_BRAKE;
        bus.m_fBrakeForce = 0.0f;
        for (int i = 0; i < iFrames; ++i) {
            const glm::vec3 velocity = DirectionOf(bus) * fSpeed;
            const float spin[3] = {0.0f, 0.0f, fTurn};
            bus.GetActor()->SetLinearVelocity(&velocity.x);
            bus.GetActor()->SetAngularVelocity(spin);
            Run();
        }
    }
    static glm::vec3 InBus(const VehicleEntity& bus, const glm::vec3& world, float w = 1.0f)
    {
        return glm::vec3(glm::inverse(bus.GetWorldMatrix()) * glm::vec4(world, w));
    }
    static glm::vec3 InBus(const VehicleEntity& bus, const VisObject3D_cl& object)
    {
        return InBus(bus, PositionOf(object));
    }
};

TEST_F(PlayerRidesTest, HeWalksOntoHisRollingBusRidesItStandingAsItDrivesAndTurnsAndWalksAboutInIt)
{
    VehicleEntity* pBus = SpawnCityBus();
    ASSERT_NE(pBus, nullptr);
    StandOutsideTheFrontDoor(*pBus);
    Press(KeyOf(InputManager::GROUP_CAR, CAR_FRONT_DOORS));
    for (int i = 0;
         i < 5 * kFramesPerSecond && FrontDoor(*pBus)->m_iState != VehicleDoorComponent::STATE_OPEN; ++i)
        Run();
    ASSERT_EQ(FrontDoor(*pBus)->m_iState, VehicleDoorComponent::STATE_OPEN);

    // In by the doorway while the bus rolls past at half a metre a second.
    Keyboard().SetKeyDown(VKEY_W, true);
    Drive(*pBus, 50.0f, 0.0f, int(120.0f / kWalkSpeed * kFramesPerSecond));
    Keyboard().SetKeyDown(VKEY_W, false);
    Drive(*pBus, 50.0f, 0.0f, 30);
    ASSERT_TRUE(ThePlayer().IsCharacterInVehicleBox(pBus)) << "he did not walk in";

    // Standing while it drives off and turns, he stays where he stands in it.
    const glm::vec3 from = PositionOf(*pBus), standing = InBus(*pBus, *Character());
    float fWorst = 0.0f;
    for (int second = 0; second < 4; ++second) {
        Drive(*pBus, 400.0f, 0.3f, kFramesPerSecond);
        fWorst = std::max(fWorst, glm::length(glm::vec2(InBus(*pBus, *Character()) - standing)));
        ASSERT_TRUE(ThePlayer().IsCharacterInVehicleBox(pBus)) << "he fell out after " << second << " s";
    }
    EXPECT_GT(glm::length(PositionOf(*pBus) - from), 1000.0f) << "the bus did not drive";
    EXPECT_LT(fWorst, 10.0f) << "he slid about in the bus";

    // Walking on along the aisle while it drives.
    const glm::vec3 before = InBus(*pBus, *Character());
    const glm::vec3 facing = InBus(*pBus, DirectionOf(*Character()), 0.0f);
    Keyboard().SetKeyDown(VKEY_W, true);
    Drive(*pBus, 400.0f, 0.0f, kFramesPerSecond / 2);
    Keyboard().SetKeyDown(VKEY_W, false);
    Drive(*pBus, 400.0f, 0.0f, kFramesPerSecond / 2);
    const glm::vec3 walked = InBus(*pBus, *Character()) - before;
    EXPECT_GT(glm::dot(glm::vec2(walked), glm::normalize(glm::vec2(facing))), 30.0f)
        << "he could not walk in it";
    EXPECT_TRUE(ThePlayer().IsCharacterInVehicleBox(pBus));
}

} // namespace
