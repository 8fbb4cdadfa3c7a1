// Characters standing in the sample city bus while it drives and turns in the application's physics
// world: a standing passenger keeps his place in the bus and stands on its floor, however many
// physics steps a frame takes; a seated one is left to his seat; and the bus keeps the world matrix
// of its update before the last for them.
#include "VehicleSpawn.h"

#include "engine/core/VObjectVectors.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "engine_base/ScopedDataDirectories.h"
#include "game/population/Passenger.h"
#include "game/population/PassengerAIController.h"
#include "game/vehicles/TransportSections.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/data/VehicleData.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* BUS = "Prefabs\\Vehicles\\Cars\\CityBus";
constexpr const char* RIDER = "Models\\Passengers\\Paul\\model";
constexpr float FRAME = 1.0f / 60.0f;
constexpr float SPEED = 500.0f; // cm/s along the bus
constexpr float TURN = 0.5f;    // rad/s

class VehicleRiderTest : public ::testing::Test
{
protected:
    VehicleRiderTest()
    {
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        const float centre[3] = {0, 0, -50}, half[3] = {200000, 200000, 50};
        m_iGround = vPhysXModule::Instance().AddStaticBox(centre, half);
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0.0f, 0.0f, 500.0f);
        m_data.Load();
        const float start[3] = {0.0f, 0.0f, 20.0f};
        m_pBus = SpawnFromPrefab(m_data, (std::string(BUS) + ".prefab").c_str(), start);
        if (m_pBus)
            VehicleManager::Instance().m_LiveVehicles = {m_pBus};
        Frames(120, FRAME);
    }
    ~VehicleRiderTest() override
    {
        VehicleManager::Instance().m_LiveVehicles.clear();
        VisEntityManager::Instance().RemoveAll();
        vPhysXModule::Instance().RemoveStaticBox(m_iGround);
    }

    // As the game's frame runs them: the think functions, the physics step, then the vehicle
    // manager's update at the scene's end.
    // manager's update at the scene's end; after the think functions, the check.
    template <class Check = void (*)(int)>
    void Frames(
        int iFrames, float fSeconds, bool bDrive = false, Check check = [](int) {})
    {
        for (int i = 0; i < iFrames; ++i) {
            if (bDrive)
                Drive();
            VisEntityManager::Instance().RunThinkFunctions();
            check(i);
            vPhysXModule::Instance().Step(fSeconds);
            CacheSectionMatrices(VehicleManager::Instance().m_LiveVehicles);
        }
    }
    // Rolling freely forwards and turning left.
    void Drive()
    {
        m_pBus->m_iControlFlags &= ~VehicleBase::CONTROL_PARKING_BRAKE;
        m_pBus->m_fBrakeForce = 0.0f;
        const glm::vec3 velocity = DirectionOf(*m_pBus) * SPEED;
        const float spin[3] = {0.0f, 0.0f, TURN};
        m_pBus->GetActor()->SetLinearVelocity(&velocity.x);
        m_pBus->GetActor()->SetAngularVelocity(spin);
    }
    void Stop()
    {
        static constexpr float STILL[3] = {0.0f, 0.0f, 0.0f};
        m_pBus->GetActor()->SetLinearVelocity(STILL);
        m_pBus->GetActor()->SetAngularVelocity(STILL);
        m_pBus->m_iControlFlags |= VehicleBase::CONTROL_PARKING_BRAKE;
        Frames(60, FRAME);
    }
    glm::vec3 InBus(const glm::vec3& world) const
    {
        return glm::vec3(glm::inverse(m_pBus->GetWorldMatrix()) * glm::vec4(world, 1.0f));
    }
    glm::vec3 InWorld(const glm::vec3& local) const
    {
        return glm::vec3(m_pBus->GetWorldMatrix() * glm::vec4(local, 1.0f));
    }
    // A passenger standing by the driver's entry, where the bus's inner box leaves the floor free.
    Passenger* Board()
    {
        const glm::vec3 at = PositionOf(*m_pBus->m_pDriverEntry) + glm::vec3(0, 0, 5);
        const std::string model = std::string(RIDER) + ".model";
        const std::string properties = std::string("m_szModelName=") + RIDER;
        return static_cast<Passenger*>(VisEntityManager::Instance().CreateEntity(
            Passenger::s_Type.m_szName, &at.x, model.c_str(), properties.c_str()));
    }
    // How far above the top of the bus's floor box (the floor model's origin) he stands, beneath him.
    float AboveFloor(const VisObject3D_cl& rider) const
    {
        const VisObject3D_cl& floor = *m_pBus->m_pFloorNode;
        const VisMatrix3x3& r = floor.GetRotationMatrix();
        const glm::vec3 up(r.m[0][2], r.m[1][2], r.m[2][2]);
        const glm::vec3 top = PositionOf(floor);
        const glm::vec3 at = PositionOf(rider);
        return at.z - (top.z - (up.x * (at.x - top.x) + up.y * (at.y - top.y)) / up.z);
    }

    ScopedDataDirectories m_scope;
    VehicleData m_data{std::string(BUS) + ".xml"};
    VehicleEntity* m_pBus = nullptr;
    int m_iGround = 0;
};

TEST_F(VehicleRiderTest, TheBusKeepsTheWorldMatrixOfItsUpdateBeforeTheLast)
{
    ASSERT_NE(m_pBus, nullptr);
    const glm::mat4 before = m_pBus->GetWorldMatrix();
    Frames(1, FRAME, true);
    const glm::mat4 after = m_pBus->GetWorldMatrix();
    EXPECT_EQ(m_pBus->m_mPreviousWorldMatrix, before);
    EXPECT_EQ(m_pBus->m_mWorldMatrix, after);
    EXPECT_NE(before, after);
}

TEST_F(VehicleRiderTest, AStandingPassengerKeepsHisPlaceInADrivingTurningBusOnItsFloor)
{
    ASSERT_NE(m_pBus, nullptr);
    ASSERT_NE(m_pBus->m_pDriverEntry, nullptr);
    ASSERT_NE(m_pBus->m_pFloorNode, nullptr);
    // One and two physics steps a frame: the engine's own carrying of what a capsule stands on
    // must not add to the ride.
    for (float fFrame : {FRAME, 2.0f * FRAME}) {
        SCOPED_TRACE(fFrame);
        Passenger* pRider = Board();
        ASSERT_NE(pRider, nullptr);
        pRider->GetPassengerController()->m_iState = PassengerAIController::MOVE_TO_SEAT;
        Frames(30, FRAME);
        EXPECT_NEAR(AboveFloor(*pRider), 0.0f, 0.5f) << "he stands on the floor";

        const glm::vec3 from = PositionOf(*m_pBus);
        float start[3];
        m_pBus->GetOrientation(start);
        // Where each think puts him, against where the bus then stands.
        float fWorst = 0.0f, fHighest = 0.0f;
        glm::vec3 place(0.0f);
        Frames(60, fFrame, true, [&](int i) {
            const glm::vec3 now = InBus(PositionOf(*pRider));
            if (i == 0)
                place = now;
            fWorst = std::max(fWorst, glm::length(glm::vec2(now - place)));
            fHighest = std::max(fHighest, std::abs(AboveFloor(*pRider)));
        });
        EXPECT_LT(fWorst, 2.0f) << "he slid along the bus";
        EXPECT_LT(fHighest, 0.5f) << "he left the floor";
        float end[3];
        m_pBus->GetOrientation(end);
        EXPECT_GT(glm::length(PositionOf(*m_pBus) - from), 0.5f * SPEED * 60 * fFrame) << "the bus drove";
        EXPECT_GT(std::abs(std::remainder(end[0] - start[0], 360.0f)), 10.0f) << "the bus turned";
        VisEntityManager::Instance().RemoveEntity(pRider);
        Stop();
    }
}

TEST_F(VehicleRiderTest, ASeatedPassengerIsNotCarriedByTheRide)
{
    ASSERT_NE(m_pBus, nullptr);
    Passenger* pRider = Board();
    ASSERT_NE(pRider, nullptr);
    Frames(30, FRAME);
    // Seated, he has no capsule: his controller puts him on his seat.
    pRider->GetPassengerController()->m_iState = PassengerAIController::SITTING;
    pRider->DeletePhysics();
    const glm::vec3 seat = PositionOf(*pRider);
    Frames(30, FRAME, true);
    EXPECT_LT(glm::length(PositionOf(*pRider) - seat), 0.01f);
}

} // namespace
