// The sample road vehicles from their prefabs and definitions on a ground of two triangles: where
// their weight sits (above the road, so braking loads the front axle and the body leans out of a
// turn), the engine's limit on a driven wheel in the air, coasting slowed by the tires and the air
// on level ground and downhill, and an AI car holding a straight line whatever the frame rate.
#include "VehicleEntityTestSupport.h"
#include "VehicleMeasures.h"
#include "VehicleSpawn.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/VehicleUnits.h"

#include "support/TempDir.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <glm/trigonometric.hpp>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* CARS = "Prefabs\\Vehicles\\Cars\\";
constexpr const char* AI_CARS = "Prefabs\\AI_Vehicles\\Cars\\";
constexpr float STEP = 1.0f / 60.0f;
constexpr float CAMERA_HEIGHT = 500.0f;
constexpr float SETTLE_SECONDS = 2.0f;
// Long enough for the wheels of a vehicle set rolling to take up its speed.
constexpr float ROLL_IN_SECONDS = 1.0f;

struct Sample
{
    const char* name;
    const char* folder;
};

class VehicleEntityDynamicsTest : public ::testing::Test, public VehicleEntityScene
{
protected:
    VehicleEntityDynamicsTest() { VTimer::Instance().Reset(); }
    ~VehicleEntityDynamicsTest() override
    {
        VisEntityManager::Instance().RemoveAll();
        for (int iBody : m_bodies)
            if (!vPhysXModule::Instance().RemoveStaticBox(iBody))
                vPhysXModule::Instance().RemoveStaticMesh(iBody);
        VTimer::Instance().Reset();
    }

    // A plane through the origin, 4 km along x and 400 m across, rising by the grade along x.
    void AddGround(float fGrade = 0.0f)
    {
        const float x = 200000.0f, y = 20000.0f, z = x * fGrade;
        const std::vector<float> corners = {-x, -y, -z, x, -y, z, x, y, z, -x, y, -z};
        m_bodies.push_back(vPhysXModule::Instance().AddStaticMesh(corners, {0, 1, 2, 0, 2, 3}));
    }
    void AddBox(const float centre[3], const float half[3])
    {
        m_bodies.push_back(vPhysXModule::Instance().AddStaticBox(centre, half));
    }

    // The sample placed there, set up and settled on its wheels with the parking brake on.
    VehicleEntity& Settled(const Sample& sample, const float at[3], bool bPlayerOwned = true)
    {
        const std::string path = std::string(sample.folder) + sample.name;
        m_data.push_back(std::make_unique<VehicleData>(path + ".xml"));
        m_data.back()->Load();
        m_pVehicle = SpawnFromPrefab(*m_data.back(), (path + ".prefab").c_str(), at, bPlayerOwned);
        EXPECT_NE(m_pVehicle, nullptr) << sample.name;
        Run(SETTLE_SECONDS);
        return *m_pVehicle;
    }
    // The sample's definition with every one of the attribute given as the value, read from a
    // folder of the test's, and the sample's prefab placed and settled with it.
    VehicleEntity& SettledWith(const Sample& sample, const char* szAttribute, const char* szValue)
    {
        const std::string path = std::string(sample.folder) + sample.name;
        std::ifstream in(std::string(SOLVARA_DATA_DIR) + "/" + VFileManager::ToNativePath(path + ".xml"));
        std::stringstream text;
        text << in.rdbuf();
        const std::regex attribute(std::string(" ") + szAttribute + "=\"[^\"]*\"");
        std::ofstream(m_dir / "Changed.xml") << std::regex_replace(
            text.str(), attribute, std::string(" ") + szAttribute + "=\"" + szValue + "\"");
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
        m_data.push_back(std::make_unique<VehicleData>("Changed.xml"));
        m_data.back()->Load();
        const float above[3] = {0, 0, 20};
        m_pVehicle = SpawnFromPrefab(*m_data.back(), (path + ".prefab").c_str(), above);
        EXPECT_NE(m_pVehicle, nullptr) << szAttribute << "=" << szValue;
        Run(SETTLE_SECONDS);
        return *m_pVehicle;
    }

    // Settled where the ground's height is 0, then rolling freely along its x axis at that speed
    // (m/s), its wheels turning with it.
    VehicleEntity& Rolling(const Sample& sample, float fSpeed, bool bPlayerOwned = true)
    {
        const float above[3] = {0, 0, 20};
        VehicleEntity& vehicle = Settled(sample, above, bPlayerOwned);
        vehicle.m_iControlFlags &= ~VehicleBase::CONTROL_PARKING_BRAKE;
        vehicle.m_fBrakeForce = 0.0f;
        const float velocity[3] = {VUnits::ToCentimetres(fSpeed), 0, 0};
        vehicle.GetActor()->SetLinearVelocity(velocity);
        Run(ROLL_IN_SECONDS);
        return vehicle;
    }

    // Engine frames of dt seconds, each after `before`: the think functions, then the physics.
    // The camera rides above the vehicle: a player's vehicle far from it would fall asleep.
    void Run(float fSeconds, float dt = STEP, const std::function<void()>& before = {})
    {
        VTimer::Instance().SetFixedStep(dt);
        for (int i = 0; i < int(std::lround(fSeconds / dt)); ++i) {
            if (before)
                before();
            const float* at = m_pVehicle->GetPosition();
            VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(at[0], at[1],
                                                                          at[2] + CAMERA_HEIGHT);
            VTimer::Instance().Update();
            VisEntityManager::Instance().RunThinkFunctions();
            vPhysXModule::Instance().Step(dt);
        }
    }

    TempDir m_dir;
    std::vector<std::unique_ptr<VehicleData>> m_data;
    std::vector<int> m_bodies;
    VehicleEntity* m_pVehicle = nullptr;
};

// A city bus carries its weight about a metre above the road, a pickup some 70 cm, a saloon some
// 55: above the axles' roll centres, so braking from 50 km/h moves load onto the front axle and
// the body leans out of a 30 m circle at 30 km/h.
TEST_F(VehicleEntityDynamicsTest, EachSampleCarriesItsWeightWhereARealOneDoes)
{
    const struct
    {
        Sample sample;
        float lowest, highest; // metres above the road
    } cases[] = {
        {{"CityBus", CARS}, 0.9f, 1.3f},
        {{"TrolleyBus", CARS}, 0.9f, 1.3f},
        {{"Pickup", CARS}, 0.6f, 0.9f},
        {{"Sedan", AI_CARS}, 0.45f, 0.65f},
    };
    AddGround();
    for (const auto& c : cases) {
        const float above[3] = {0, 0, 20};
        VehicleEntity& standing = Settled(c.sample, above);
        const float fHeight = CentreOfMassHeight(standing);
        EXPECT_GT(fHeight, c.lowest) << c.sample.name;
        EXPECT_LT(fHeight, c.highest) << c.sample.name;
        AxleLoads atRest;
        atRest.Add(standing);
        VisEntityManager::Instance().RemoveAll();

        VehicleEntity& braked = Rolling(c.sample, VUnits::KmhToMetresPerSecond(50.0f));
        braked.m_fBrakeForce = m_data.back()->maxBrake;
        Run(0.5f);
        AxleLoads braking;
        Run(0.5f, STEP, [&] { braking.Add(braked); });
        EXPECT_GT(braking.FrontShare(), atRest.FrontShare() + 3.0f) << c.sample.name;
        VisEntityManager::Instance().RemoveAll();

        VehicleEntity& turning = Rolling(c.sample, VUnits::KmhToMetresPerSecond(30.0f));
        const float fLock = glm::radians(m_data.back()->maxSteerAngle);
        turning.m_fSteerAngle = SteeringForCircle(turning, fLock, 30.0f) * fLock;
        Run(2.0f);
        float fLean = 0.0f;
        Run(1.0f, STEP, [&] { fLean += LeanToTheRight(turning) * STEP; });
        EXPECT_GT(fLean, 0.2f) << c.sample.name << " leans out of a left-hand turn";
        VisEntityManager::Instance().RemoveAll();
    }
}

// The city bus on a lift, its wheels hanging, at full throttle in drive: the engine drives its
// rear wheels up to the speed at which it turns at maxRpm and no faster, at 20 and 60 frames a
// second alike.
TEST_F(VehicleEntityDynamicsTest, ADrivenWheelInTheAirTurnsNoFasterThanTheEngineAtMaxRpm)
{
    AddGround();
    const float lift[3] = {0, 0, 47.5f}, liftHalf[3] = {150, 100, 47.5f};
    AddBox(lift, liftHalf);
    for (const float dt : {1.0f / 20.0f, STEP}) {
        const float onTheLift[3] = {0, 0, 70};
        VehicleEntity& bus = Settled({"CityBus", CARS}, onTheLift);
        const VehicleData& data = *m_data.back();
        bus.m_iControlFlags = VehicleBase::CONTROL_POWER | VehicleBase::CONTROL_ENGINE_RUNNING;
        bus.m_fBrakeForce = 0.0f;
        bus.SelectorUp();
        float fFastest = 0.0f;
        Run(10.0f, dt, [&] {
            bus.m_fMotorTorque = bus.m_fEngineTorque; // the throttle floored, as the input gives it
            const float fRatio =
                std::abs(data.differentialRatio * data.forwardGears[size_t(bus.m_iGear - 1)]);
            for (const auto& pWheel : bus.m_Wheels) {
                vPhysXWheelContact contact;
                EXPECT_FALSE(pWheel->pShape->GetContact(contact)) << "the wheels hang";
                const float fRpm =
                    std::abs(pWheel->pShape->GetAxleSpeed()) * VehicleUnits::RADIANS_PER_SECOND_TO_RPM;
                fFastest = std::max(fFastest, fRpm * fRatio);
            }
        });
        EXPECT_GT(fFastest, 0.95f * data.maxRpm) << dt;
        EXPECT_LT(fFastest, 1.01f * data.maxRpm) << dt;
        EXPECT_LT(bus.m_fEngineRpm, 1.01f * data.maxRpm) << dt;
        VisEntityManager::Instance().RemoveAll();
    }
}

// The city bus with one value no real bus has: the reader keeps the default, and the bus either
// stands on its wheels and drives off in first at full throttle, stands and cannot drive (no
// springs to load its tires, a torque point left at nothing, no ratio to turn its wheels), or is
// made without a body, with the message saying so; its place stays a number on the road.
TEST_F(VehicleEntityDynamicsTest, ACityBusWithAValueNoBusHasSpawnsAndStandsDrivesOrIsRefusedSayingWhy)
{
    enum Outcome
    {
        DRIVES,
        STANDS,
        NO_BODY
    };
    const struct
    {
        const char* szAttribute;
        const char* szValue;
        Outcome outcome;
        int iWarnings = 1; // one for each of the four tires
    } cases[] = {
        {"radius", "0", STANDS, 4},
        {"radius", "1e30", STANDS, 4},
        {"mass", "0", NO_BODY},
        {"mass", "-1", NO_BODY},
        {"forwardGears", "0,0,0,0", STANDS},
        {"differentialRatio", "0", STANDS},
        {"maxRpm", "0", DRIVES},
        {"suspension", "-15", DRIVES, 4},
        {"springRestitution", "-76000", STANDS, 4},
        {"massCenterOffset", "0,0,1e30", DRIVES},
        {"maxTorque", "1e38", DRIVES},
        {"torqueCurve1", "1200,1e38", STANDS},
        {"torqueCurve2", "2300,1e38", STANDS},
        {"frontFriction", "-1", DRIVES, 4},
        {"sideFriction", "1e38", DRIVES, 4},
        {"maxBrakeForce", "1e38", DRIVES, 4},
        {"maxHandBrake", "1e38", DRIVES},
        {"maxBrake", "-15000", DRIVES},
    };
    AddGround();
    for (const auto& c : cases) {
        const std::string label = std::string(c.szAttribute) + "=" + c.szValue;
        m_log.Clear();
        VehicleEntity& bus = SettledWith({"CityBus", CARS}, c.szAttribute, c.szValue);
        EXPECT_EQ(
            m_log.CountStartingWith(VMessageLevel::Warning, std::string("VehicleData - ") + c.szAttribute),
            c.iWarnings)
            << label;
        EXPECT_EQ(bus.GetActor() == nullptr, c.outcome == NO_BODY) << label;
        if (c.outcome == NO_BODY) {
            EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "vPhysXObject - "), 1) << label;
        }
        const float start[3] = {bus.GetPosition()[0], bus.GetPosition()[1], bus.GetPosition()[2]};
        bus.m_iControlFlags = VehicleBase::CONTROL_POWER | VehicleBase::CONTROL_ENGINE_RUNNING;
        bus.m_fBrakeForce = 0.0f;
        bus.SelectorUp();
        Run(5.0f, STEP, [&] { bus.m_fMotorTorque = bus.m_fEngineTorque; });
        const float* at = bus.GetPosition();
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(std::isfinite(at[i])) << label;
        EXPECT_EQ(at[0] - start[0] > 100.0f, c.outcome == DRIVES) << label << ": " << at[0] - start[0];
        EXPECT_LT(std::abs(at[2] - start[2]), 100.0f) << label << " stays on the road";
        VisEntityManager::Instance().RemoveAll();
    }
}

// In neutral from 50 km/h a minute's rolling resistance and drag leave a city bus at some 25 km/h
// and a pickup slower still.
TEST_F(VehicleEntityDynamicsTest, CoastingOnLevelGroundSlowsToWhatTheTiresAndTheAirLeave)
{
    const struct
    {
        Sample sample;
        float slowest, fastest; // km/h after the minute
    } cases[] = {
        {{"CityBus", CARS}, 15.0f, 35.0f},
        {{"Pickup", CARS}, 5.0f, 30.0f},
    };
    AddGround();
    for (const auto& c : cases) {
        VehicleEntity& vehicle = Rolling(c.sample, VUnits::KmhToMetresPerSecond(50.0f));
        Run(60.0f);
        const float fKmh = VUnits::MetresPerSecondToKmh(vehicle.m_fSpeed);
        EXPECT_GT(fKmh, c.slowest) << c.sample.name;
        EXPECT_LT(fKmh, c.fastest) << c.sample.name;
        VisEntityManager::Instance().RemoveAll();
    }
}

// Down a 2 % grade a city bus rolling in neutral runs towards the speed at which the tires and the
// air take what the slope gives, some 70 km/h: faster from below, slower from above, never past it.
TEST_F(VehicleEntityDynamicsTest, CoastingDownhillRunsTowardsASpeedItDoesNotPass)
{
    AddGround(-0.02f);
    const struct
    {
        float from, after; // km/h
    } cases[] = {{40.0f, 42.0f}, {100.0f, 96.0f}};
    for (const auto& c : cases) {
        VehicleEntity& bus = Rolling({"CityBus", CARS}, VUnits::KmhToMetresPerSecond(c.from));
        Run(20.0f);
        const float fKmh = VUnits::MetresPerSecondToKmh(bus.m_fSpeed);
        if (c.after > c.from)
            EXPECT_GT(fKmh, c.after) << "from " << c.from;
        else
            EXPECT_LT(fKmh, c.after) << "from " << c.from;
        VisEntityManager::Instance().RemoveAll();
    }
}

// An AI car whose controller asks for straight ahead goes straight on, at 20 frames a second as
// at 60.
TEST_F(VehicleEntityDynamicsTest, AnAICarOnAStraightPathHoldsItWhateverTheFrameRate)
{
    AddGround();
    for (const float dt : {1.0f / 20.0f, STEP}) {
        VehicleEntity& car = Rolling({"Sedan", AI_CARS}, 10.0f, false);
        car.GetAIController()->m_bStarted = true;
        const float fStartY = car.GetPosition()[1];
        Run(5.0f, dt);
        float forward[3];
        car.GetDirection(forward);
        EXPECT_NEAR(glm::degrees(std::atan2(forward[1], forward[0])), 0.0f, 0.2f) << dt;
        EXPECT_NEAR(car.GetPosition()[1], fStartY, 10.0f) << dt;
        EXPECT_NEAR(car.m_fSteerAngle, 0.0f, 1e-6f) << dt;
        VisEntityManager::Instance().RemoveAll();
    }
}

} // namespace
