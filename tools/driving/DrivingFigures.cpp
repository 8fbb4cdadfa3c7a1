// Prints how each sample road vehicle drives on a flat test ground, for tuning its definition:
// the time from 0 to 50 km/h at full throttle, its top speed, the stopping distance from 50 km/h
// at full brake, the turning circle at walking pace, how far full throttle moves it with the
// parking brake set, the front axle's share of the load standing and under full braking, how far
// the body leans out of a 30 m circle at 30 km/h, and its speed after a minute coasting in neutral
// from 50 km/h. The vehicle is driven through the controls the driver's input sets: drive
// selected, the throttle as a share of the engine's torque, the brake pedal, the steering.
#include "engine/base/VFileManager.h"
#include "engine/base/VTimer.h"
#include "engine/base/VUnits.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "game/vehicles/data/VehicleData.h"
#include "game_vehicles/VehicleMeasures.h"
#include "game_vehicles/VehicleSpawn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/trigonometric.hpp>
#include <string>

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr float FIFTY_KMH = VUnits::KmhToMetresPerSecond(50.0f);
constexpr float WALKING_PACE = VUnits::KmhToMetresPerSecond(5.0f);
constexpr float SETTLE_SECONDS = 2.0f;
constexpr float MAX_SECONDS = 120.0f;
constexpr float PARKED_SECONDS = 10.0f;
constexpr float STANDING = 0.05f; // m/s
constexpr float CAMERA_HEIGHT = 500.0f;
constexpr float TURN_SPEED = VUnits::KmhToMetresPerSecond(30.0f);
constexpr float TURN_RADIUS = 30.0f; // m
constexpr float TURN_SETTLE_SECONDS = 20.0f;
constexpr float TURN_MEASURE_SECONDS = 5.0f;
constexpr float COAST_SECONDS = 60.0f;
// The pitch of the first moments of braking and the jolt of the stop stay out of the share.
constexpr float BRAKE_SETTLE_SECONDS = 0.5f;
constexpr float BRAKE_MEASURE_SPEED = 1.0f; // m/s

struct SampleVehicle
{
    const char* name;
    const char* folder;
    // Driven as the AI drives it: no engine or gearbox, its maxTorque times the throttle on its
    // driven wheels.
    bool bAI = false;
};
// The articulated bus joins once its trailer is simulated.
constexpr SampleVehicle VEHICLES[] = {
    {"CityBus", "Prefabs\\Vehicles\\Cars\\"},
    {"TrolleyBus", "Prefabs\\Vehicles\\Cars\\"},
    {"Pickup", "Prefabs\\Vehicles\\Cars\\"},
    {"Sedan", "Prefabs\\AI_Vehicles\\Cars\\", true},
};

// What the driver holds this frame.
struct Controls
{
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f; // -1 full left to 1 full right
    bool parking = false;
};

class TestDrive
{
public:
    TestDrive(const SampleVehicle& vehicle)
        : m_data(std::string(vehicle.folder) + vehicle.name + ".xml"),
          m_prefab(std::string(vehicle.folder) + vehicle.name + ".prefab"), m_bAI(vehicle.bAI)
    {
        m_data.Load();
    }

    const VehicleData& Data() const { return m_data; }

    // A fresh vehicle settled on the ground, engine running, parking brake set.
    bool Start()
    {
        VisEntityManager::Instance().RemoveAll();
        const float at[3] = {0, 0, 0};
        m_pVehicle = SpawnFromPrefab(m_data, m_prefab.c_str(), at, !m_bAI);
        if (!m_pVehicle || !m_pVehicle->GetActor())
            return false;
        m_pVehicle->m_bPlayerInside = !m_bAI;
        Run({0, 0, 0, true}, SETTLE_SECONDS);
        m_pVehicle->m_iControlFlags |= VehicleBase::CONTROL_POWER | VehicleBase::CONTROL_ENGINE_RUNNING;
        if (m_pVehicle->m_bAutomatic)
            m_pVehicle->SelectorUp();
        else
            m_pVehicle->GearUp();
        return true;
    }
    void Neutral()
    {
        if (m_pVehicle->m_bAutomatic) {
            while (m_pVehicle->m_iSelector > 0)
                m_pVehicle->SelectorDown();
        } else {
            while (m_pVehicle->m_iGear > 0)
                m_pVehicle->GearDown();
        }
    }

    // The camera rides above the vehicle: a player's vehicle far from it would fall asleep.
    void Frame(const Controls& controls)
    {
        Apply(controls);
        const float* at = m_pVehicle->GetPosition();
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(at[0], at[1], at[2] + CAMERA_HEIGHT);
        VTimer::Instance().Update();
        VisEntityManager::Instance().RunThinkFunctions();
        vPhysXModule::Instance().Step(STEP);
    }
    void Run(const Controls& controls, float fSeconds)
    {
        for (float t = 0.0f; t < fSeconds; t += STEP)
            Frame(controls);
    }
    // Seconds until the condition holds, or -1 after the longest run.
    template <typename Condition> float Until(const Controls& controls, Condition condition)
    {
        for (float t = 0.0f; t < MAX_SECONDS; t += STEP) {
            if (condition())
                return t;
            Frame(controls);
        }
        return -1.0f;
    }

    float Speed() const { return m_pVehicle->m_fSpeed; }
    // The front right corner of the model's collision box in the world.
    void OuterFrontCorner(float corner[3]) const
    {
        const VisBoundingBox& box = m_pVehicle->GetMesh()->GetCollisionBoundingBox();
        const float local[3] = {box.max[0], box.min[1], 0.0f};
        m_pVehicle->GetRotationMatrix().Transform(local, corner);
        for (int i = 0; i < 3; ++i)
            corner[i] += m_pVehicle->GetPosition()[i];
    }
    const float* Position() const { return m_pVehicle->GetPosition(); }
    const VehicleEntity& Vehicle() const { return *m_pVehicle; }

private:
    // As the driver's input sets them.
    void Apply(const Controls& controls)
    {
        VehicleEntity& v = *m_pVehicle;
        if (controls.parking)
            v.m_iControlFlags |= VehicleBase::CONTROL_PARKING_BRAKE;
        else
            v.m_iControlFlags &= ~VehicleBase::CONTROL_PARKING_BRAKE;
        if (controls.throttle > 0.0f) {
            v.m_iControlFlags |= VehicleBase::CONTROL_THROTTLE;
            v.m_fMotorTorque = (m_bAI ? m_data.maxTorque : v.m_fEngineTorque) * controls.throttle;
        } else {
            v.m_iControlFlags &= ~VehicleBase::CONTROL_THROTTLE;
            v.m_fMotorTorque = 0.0f;
            v.m_fClutch = 0.0f;
        }
        v.m_fBrakeForce = m_data.maxBrake * controls.brake + (controls.parking ? m_data.maxHandBrake : 0.0f);
        v.m_fSteerAngle = controls.steer * glm::radians(m_data.maxSteerAngle);
    }

    VehicleData m_data;
    std::string m_prefab;
    bool m_bAI;
    VehicleEntity* m_pVehicle = nullptr;
};

float Distance(const float a[3], const float b[3])
{
    return VUnits::ToMetres(std::hypot(a[0] - b[0], a[1] - b[1]));
}

constexpr Controls FULL_THROTTLE{1, 0, 0, false};
constexpr Controls FULL_BRAKE{0, 1, 0, false};

float ZeroToFifty(TestDrive& drive)
{
    drive.Start();
    return drive.Until(FULL_THROTTLE, [&] { return drive.Speed() >= FIFTY_KMH; });
}

// km/h: the fastest it gets before it gains no more.
float TopSpeed(TestDrive& drive)
{
    drive.Start();
    float fTop = 0.0f, fAtCheck = 0.0f;
    for (float t = 0.0f; t < MAX_SECONDS; t += STEP) {
        drive.Frame(FULL_THROTTLE);
        fTop = std::max(fTop, drive.Speed());
        if (std::fmod(t, 10.0f) < STEP) {
            if (t > 0.0f && fTop - fAtCheck < 0.05f)
                break;
            fAtCheck = fTop;
        }
    }
    return VUnits::MetresPerSecondToKmh(fTop);
}

float StoppingDistance(TestDrive& drive)
{
    drive.Start();
    if (drive.Until(FULL_THROTTLE, [&] { return drive.Speed() >= FIFTY_KMH; }) < 0.0f)
        return -1.0f;
    const float from[3] = {drive.Position()[0], drive.Position()[1], drive.Position()[2]};
    drive.Until(FULL_BRAKE, [&] { return std::abs(drive.Speed()) < STANDING; });
    return Distance(from, drive.Position());
}

// Metres across the circle the body's outer front corner sweeps at full lock to the left, as a
// turning circle from kerb to kerb is measured.
float TurningCircle(TestDrive& drive)
{
    drive.Start();
    auto walk = [&](float fSeconds, float extent[4]) {
        for (float t = 0.0f; t < fSeconds; t += STEP) {
            const bool bSlow = drive.Speed() < WALKING_PACE;
            drive.Frame({bSlow ? 0.5f : 0.0f, bSlow ? 0.0f : 0.05f, -1.0f, false});
            if (!extent)
                continue;
            float corner[3];
            drive.OuterFrontCorner(corner);
            extent[0] = std::min(extent[0], corner[0]);
            extent[1] = std::max(extent[1], corner[0]);
            extent[2] = std::min(extent[2], corner[1]);
            extent[3] = std::max(extent[3], corner[1]);
        }
    };
    walk(10.0f, nullptr);
    float extent[4] = {1e9f, -1e9f, 1e9f, -1e9f};
    walk(60.0f, extent);
    return VUnits::ToMetres(0.5f * ((extent[1] - extent[0]) + (extent[3] - extent[2])));
}

float MovedAgainstParkingBrake(TestDrive& drive)
{
    drive.Start();
    const float from[3] = {drive.Position()[0], drive.Position()[1], drive.Position()[2]};
    drive.Run({1, 0, 0, true}, PARKED_SECONDS);
    return Distance(from, drive.Position());
}

// Percent of the load on the front axle, standing and averaged over a full stop from 50 km/h.
void FrontAxleShares(TestDrive& drive, float& fStanding, float& fBraking)
{
    drive.Start();
    AxleLoads standing;
    standing.Add(drive.Vehicle());
    fStanding = standing.FrontShare();
    fBraking = -1.0f;
    if (drive.Until(FULL_THROTTLE, [&] { return drive.Speed() >= FIFTY_KMH; }) < 0.0f)
        return;
    drive.Run(FULL_BRAKE, BRAKE_SETTLE_SECONDS);
    AxleLoads braking;
    drive.Until(FULL_BRAKE, [&] {
        braking.Add(drive.Vehicle());
        return std::abs(drive.Speed()) < BRAKE_MEASURE_SPEED;
    });
    fBraking = braking.FrontShare();
}

// Degrees the body leans out of a left-hand circle of 30 m at 30 km/h (steered for that circle by
// the wheelbase), averaged once it runs steadily; negative when it leans into the turn.
float RollInTurn(TestDrive& drive)
{
    drive.Start();
    const float fSteer =
        SteeringForCircle(drive.Vehicle(), glm::radians(drive.Data().maxSteerAngle), TURN_RADIUS);
    float fRoll = 0.0f;
    int iFrames = 0;
    for (float t = 0.0f; t < TURN_SETTLE_SECONDS + TURN_MEASURE_SECONDS; t += STEP) {
        const float fShort = TURN_SPEED - drive.Speed();
        drive.Frame({std::clamp(fShort, 0.0f, 1.0f), fShort < -0.5f ? 0.05f : 0.0f, fSteer, false});
        if (t < TURN_SETTLE_SECONDS)
            continue;
        fRoll += LeanToTheRight(drive.Vehicle());
        ++iFrames;
    }
    return fRoll / float(iFrames);
}

// km/h after a minute rolling in neutral from 50 km/h.
float AfterCoasting(TestDrive& drive)
{
    drive.Start();
    if (drive.Until(FULL_THROTTLE, [&] { return drive.Speed() >= FIFTY_KMH; }) < 0.0f)
        return -1.0f;
    drive.Neutral();
    drive.Run({}, COAST_SECONDS);
    return VUnits::MetresPerSecondToKmh(drive.Speed());
}

} // namespace

int main(int argc, char** argv)
{
    VFileManager::Instance().AddDataDirectory(argc > 1 ? argv[1] : SOLVARA_DATA_DIR);
    VTimer::Instance().Reset();
    const float ground[3] = {0, 0, -50}, half[3] = {1000000, 1000000, 50};
    vPhysXModule::Instance().AddStaticBox(ground, half);
    std::printf("%-12s %8s %12s %10s %10s %9s %14s %13s %13s %10s %12s\n", "vehicle", "mass kg",
                "0-50 km/h s", "top km/h", "stop 50 m", "circle m", "parked moved m", "front rest %",
                "front brake %", "roll 30 deg", "coast 60s km/h");
    for (const SampleVehicle& vehicle : VEHICLES) {
        TestDrive drive(vehicle);
        if (!drive.Start()) {
            std::printf("%-12s made no vehicle body\n", vehicle.name);
            continue;
        }
        const float fZeroToFifty = ZeroToFifty(drive);
        const float fTop = TopSpeed(drive);
        const float fStop = StoppingDistance(drive);
        const float fCircle = TurningCircle(drive);
        const float fParked = MovedAgainstParkingBrake(drive);
        float fFrontStanding = 0.0f, fFrontBraking = 0.0f;
        FrontAxleShares(drive, fFrontStanding, fFrontBraking);
        const float fRoll = RollInTurn(drive);
        const float fCoasted = AfterCoasting(drive);
        std::printf("%-12s %8.0f %12.1f %10.1f %10.1f %9.1f %14.2f %13.1f %13.1f %10.2f %12.1f\n",
                    vehicle.name, drive.Data().mass, fZeroToFifty, fTop, fStop, fCircle, fParked,
                    fFrontStanding, fFrontBraking, fRoll, fCoasted);
    }
    VisEntityManager::Instance().RemoveAll();
    return 0;
}
