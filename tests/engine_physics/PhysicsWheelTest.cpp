// The wheel: a small car of 1000 kg on four wheels on the ground plane, or one wheel alone. Its
// spring, its brake against its motor, its axle in the air, its tires' grip and what its ray
// rolls over.
#include "PhysicsTestModels.h"
#include "PhysicsTestWorld.h"

#include "engine/base/VUnits.h"
#include "engine/base/VVector.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXWheelShape.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace {

// Checks wheels by stepping a physics world and comparing the outcome with hand calculations.
// MakeCar puts a box body on four wheels just above a surface, StepSeconds lets it settle, and a
// test then changes torques, steering, tires or speed and steps again before it reads positions,
// speeds and contacts. Lengths and velocities are in centimetres but forces and torques in newtons
// and newton metres, so expected values are converted on the way. Loops over cases give each new
// car its own place, and m_wheels follows the car made last.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kGravity = 9.81f;
constexpr float kCarMass = 1000.0f;        // kg
constexpr float kSpring = 50000.0f;        // N/m
constexpr float kTravel = 30.0f;           // cm
constexpr float kRadius = 40.0f;           // cm
constexpr float kInverseWheelMass = 0.05f; // 1/kg
constexpr float kBodyHalfHeight = 50.0f;   // cm; the mounts sit at the body's underside
constexpr float kWheelX = 150.0f, kWheelY = 80.0f;
// For one wheel carrying a quarter of the car: 2 * sqrt(50000 * 250), about 7071 N s/m. With it
// the car settles without bouncing, so a few seconds of stepping are enough before a test
// measures.
const float kCriticalDamper = 2.0f * std::sqrt(kSpring * kCarMass / 4.0f); // N s/m

// The rows the vehicles give: axle along the body's y, suspension along z, rolling along x.
VisMatrix3x3 WheelAxes()
{
    // The columns are the wheel's own axes seen from the body: the first is (0, 1, 0), the axle,
    // the second (0, 0, 1), the suspension, the third (1, 0, 0), the rolling direction.
    VisMatrix3x3 m;
    m.m[0][0] = 0, m.m[0][1] = 0, m.m[0][2] = 1;
    m.m[1][0] = 1, m.m[1][1] = 0, m.m[1][2] = 0;
    m.m[2][0] = 0, m.m[2][1] = 1, m.m[2][2] = 0;
    return m;
}

// A turn about the y axis: the x axis goes downhill for a positive angle.
VisMatrix3x3 Pitch(float fRadians)
{
    // Only the four entries of the turn are set; the others rely on a new matrix being the
    // identity. For 0.15 the x axis becomes about (0.989, 0, -0.149).
    VisMatrix3x3 m;
    m.m[0][0] = std::cos(fRadians), m.m[0][2] = std::sin(fRadians);
    m.m[2][0] = -std::sin(fRadians), m.m[2][2] = std::cos(fRadians);
    return m;
}

// The damper suits a quarter of the car's mass, so a test that puts one wheel under another mass
// and waits for it to settle sets its own.
vPhysXWheelShapeDesc WheelAt(float x, float y, float z = -kBodyHalfHeight)
{
    vPhysXWheelShapeDesc desc;
    desc.localPosition[0] = x;
    desc.localPosition[1] = y;
    desc.localPosition[2] = z;
    desc.localRotation = WheelAxes();
    desc.fRadius = kRadius;
    desc.fSuspensionTravel = kTravel;
    desc.fSpring = kSpring;
    desc.fDamper = kCriticalDamper;
    desc.fInverseWheelMass = kInverseWheelMass;
    return desc;
}

// Adds cars, kinematic boxes and readings to the world of the base fixture. A test that needs the
// wheels of two cars must copy m_wheels before it makes the second one.
class PhysicsWheelTest : public PhysicsTestWorld
{
protected:
    // A kinematic body of one box model at the origin.
    vPhysXObject& MakeKinematicBox(const std::string& file, const glm::vec3& lo, const glm::vec3& hi)
    {
        // The model goes through a real file and the engine's loader, and m_models keeps a
        // reference to it for the rest of the test.
        m_models.emplace_back(
            VisModel_cl::LoadModelFile(WriteModel(m_dir, file, {BoxMesh("box", lo, hi)}).c_str()));
        m_objects.push_back(std::make_unique<vPhysXObject>(&MakeOwner(0, 0, 0), &m_world));
        const float scaling[3] = {1, 1, 1};
        EXPECT_TRUE(m_objects.back()->CreateKinematicMesh(*m_models.back(), scaling));
        return *m_objects.back();
    }
    // A car whose wheels hang at full travel just above the ground, so it settles on its springs.
    // It never sleeps, as the game's vehicles do not.
    vPhysXObject& MakeCar(float x = 0.0f, float z = 0.0f, const VisMatrix3x3& rotation = {},
                          float fMountZ = -kBodyHalfHeight, float fDamper = kCriticalDamper)
    {
        VisBaseEntity_cl& owner = MakeOwner(0, 0, 0);
        // The body's centre stands this far from the surface: 50 + 30 + 40 + 1 = 121 cm with the
        // default mount, which leaves 1 cm of air under the hanging wheels.
        const float fLift = -fMountZ + kTravel + kRadius + 1.0f;
        // The lift goes along the body's own up axis, so x and z name a point on the surface even
        // on a slope, and all four wheels start equally far from it.
        const float up[3] = {rotation.m[0][2] * fLift, rotation.m[1][2] * fLift, rotation.m[2][2] * fLift};
        // The owner gets its place and rotation before the body is made on it, as the body starts
        // from the owner's pose.
        owner.SetPosition(x + up[0], up[1], z + up[2]);
        owner.SetRotationMatrix(rotation);
        m_objects.push_back(std::make_unique<vPhysXObject>(&owner, &m_world));
        vPhysXObject& car = *m_objects.back();
        const float centre[3] = {0, 0, 0}, half[3] = {200, 100, kBodyHalfHeight};
        EXPECT_TRUE(car.CreateDynamicBox(centre, half, kCarMass, -1.0f));
        car.GetActor()->SetAutoSleep(false);
        // Earlier cars stay in the world with their wheels, but from here on the helpers reach
        // those of the new car only.
        m_wheels.clear();
        // The order is fixed by these loops: 0 and 1 are the front wheels, 2 and 3 the rear ones,
        // the one at positive y first in each pair. Tests pick wheels by these numbers.
        for (const float fx : {kWheelX, -kWheelX})
            for (const float fy : {kWheelY, -kWheelY}) {
                vPhysXWheelShapeDesc desc = WheelAt(fx, fy, fMountZ);
                desc.fDamper = fDamper;
                m_wheels.push_back(car.GetActor()->CreateWheelShape(desc));
            }
        return car;
    }
    // The car with its front wheels first.
    void ForEachWheel(void (vPhysXWheelShape::*set)(float), float fValue, size_t iCount = 4)
    {
        // A count of 2 reaches the front wheels only. The second bound keeps the loop inside the
        // list when fewer wheels exist.
        for (size_t i = 0; i < iCount && i < m_wheels.size(); ++i)
            (m_wheels[i]->*set)(fValue);
    }
    static glm::vec3 Position(const vPhysXObject& object)
    {
        float position[3];
        object.GetActor()->GetGlobalPosition(position);
        return ToVec3(position);
    }
    static glm::vec3 Velocity(const vPhysXObject& object)
    {
        float velocity[3];
        object.GetActor()->GetLinearVelocity(velocity);
        return ToVec3(velocity);
    }
    // The height of the ground under wheel 0 after one step, or NaN when it found none.
    float GroundUnderFirstWheel()
    {
        // A contact is what the wheel found during a step, so one step has to run before it is
        // read.
        m_world.Step(kStep);
        vPhysXWheelContact contact;
        // NaN fails any EXPECT_NEAR, so a wheel that found nothing cannot pass for one that found
        // a height of 0.
        return m_wheels[0]->GetContact(contact) ? contact.point[2] : kNaN;
    }

    // Borrowed pointers: the wheels belong to their actors and must not be used once the actor is
    // released.
    std::vector<vPhysXWheelShape*> m_wheels;
    ModelFolder m_dir;
    std::vector<VSmartPtr<VisModel_cl>> m_models;
};

TEST_F(PhysicsWheelTest, ACarRestsOnItsSpringsAtTheHeightItsWeightGivesWithItsWeightOnTheContacts)
{
    vPhysXObject& car = MakeCar();
    StepSeconds(3.0f);
    // Each spring bears 1000 * 9.81 / 4 = 2452.5 N and gives by 2452.5 / 50000 m, 4.9 cm. The
    // centre then rests at 50 + 40 + 30 - 4.9, about 115.1 cm.
    const float fSag = VUnits::ToCentimetres(kCarMass * kGravity / 4.0f / kSpring);
    EXPECT_NEAR(Z(car), kBodyHalfHeight + kRadius + kTravel - fSag, 0.5f);
    for (vPhysXWheelShape* pWheel : m_wheels) {
        vPhysXWheelContact contact;
        ASSERT_TRUE(pWheel->GetContact(contact));
        EXPECT_NEAR(contact.fContactForce, kCarMass * kGravity / 4.0f, 25.0f);
        EXPECT_NEAR(contact.point[2], 0.0f, 0.1f);
        EXPECT_NEAR(contact.normal[2], 1.0f, 1e-4f);
    }
}

TEST_F(PhysicsWheelTest, ACarAtRestOnItsWheelsReadsNoVelocityAndDoesNotJitterWhereverItStands)
{
    for (const float fX : {0.0f, -3300.0f, 12345.0f}) {
        vPhysXObject& car = MakeCar(fX);
        StepSeconds(3.0f);
        const glm::vec3 rest = Position(car);
        // Every one of the 120 steps is checked, since a jitter that swings back and forth would
        // not show in the position at the end.
        for (int i = 0; i < 120; ++i) {
            m_world.Step(kStep);
            ASSERT_LT(glm::length(Velocity(car)), 0.1f) << fX << ", step " << i;
            ASSERT_LT(std::abs(m_wheels[0]->GetAxleSpeed()), 1e-3f) << fX << ", step " << i;
        }
        EXPECT_LT(glm::length(Position(car) - rest), 0.05f) << fX;
    }
}

TEST_F(PhysicsWheelTest, EveryWheelFindsTheGroundsTopAnywhereOnAGroundKilometresAcross)
{
    // Out to the edges of the fixture's ground, 2 km across, the car turned a different way at
    // each place so that its wheels stand at many distances from the ground's centre.
    for (int i = 0; i < 24; ++i) {
        // Runs from -99000 to 98317 cm, just inside the ground's half width of 100000.
        const float fX = -99000.0f + float(i) * 8579.0f;
        vPhysXObject& car = MakeCar(fX, 0.0f, VisMath_cl::EulerToMatrix(float(i) * 37.0f, 0, 0));
        StepSeconds(0.5f);
        for (size_t iWheel = 0; iWheel < m_wheels.size(); ++iWheel) {
            SCOPED_TRACE(testing::Message() << "car at " << fX << ", wheel " << iWheel);
            vPhysXWheelContact contact;
            ASSERT_TRUE(m_wheels[iWheel]->GetContact(contact));
            EXPECT_NEAR(contact.point[2], 0.0f, 0.1f);
            EXPECT_NEAR(contact.normal[2], 1.0f, 1e-4f);
        }
        // Takes the car out of the world before the next one is made. The wheel pointers end with
        // it, and the next MakeCar replaces them.
        car.ReleaseActor();
    }
}

TEST_F(PhysicsWheelTest, ADamperFarStifferThanTheStepSettlesTheCarInsteadOfThrowingItOff)
{
    // The damper is some 140 times the critical one. Applied plainly over one step it would change
    // a wheel's speed by 1e6 / 60 / 250, about 67 times that speed, and throw the car up; the
    // force has to be limited to what stops the motion.
    vPhysXObject& car = MakeCar(0, -10.0f, {}, -kBodyHalfHeight, 1e6f); // pressed 9 cm into its springs
    StepSeconds(1.0f);
    const float fPressed = Z(car);
    // The spring's pull against such a damper has a time constant of 1e6 / 50000 = 20 s, so after
    // five more seconds the car has risen a little and is still short of its rest height.
    StepSeconds(5.0f); // creeping out on its springs, held back by the dampers
    EXPECT_GT(Z(car), fPressed);
    // At this height the springs would be at full length and the wheels about to leave the ground.
    EXPECT_LT(Z(car), kBodyHalfHeight + kTravel + kRadius);
    float turn[3];
    car.GetActor()->GetAngularVelocity(turn);
    // Turns about x and y are rolling and pitching; a car whose dampers fight each other would
    // show them here.
    EXPECT_LT(std::abs(turn[0]) + std::abs(turn[1]), 0.01f);
}

TEST_F(PhysicsWheelTest, ACarRestsOnATriangleMeshGroundAsOnABox)
{
    const float fTop = 100.0f;
    // Wound anticlockwise seen from above, so the triangles face up. The ground box lies 100 cm
    // lower, out of the wheels' reach, so only the mesh can hold the car.
    const std::vector<float> quad = {4000, -1000, fTop, 6000, -1000, fTop,
                                     6000, 1000,  fTop, 4000, 1000,  fTop};
    ASSERT_NE(m_world.AddStaticMesh(quad, {0, 1, 2, 0, 2, 3}), 0);
    vPhysXObject& onBox = MakeCar(0.0f);
    // Made second on purpose: m_wheels now holds this car's wheels, and the contact checks below
    // are about the mesh.
    vPhysXObject& onMesh = MakeCar(5000.0f, fTop);
    StepSeconds(3.0f);
    EXPECT_NEAR(Z(onMesh) - fTop, Z(onBox), 0.2f);
    vPhysXWheelContact contact;
    ASSERT_TRUE(m_wheels[0]->GetContact(contact));
    EXPECT_NEAR(contact.normal[2], 1.0f, 1e-4f);
    EXPECT_NEAR(contact.point[2], fTop, 0.1f);
}

TEST_F(PhysicsWheelTest, ALongerTravelLiftsTheCarByAsMuchAndAShorterOneLowersIt)
{
    vPhysXObject& car = MakeCar();
    StepSeconds(3.0f);
    const float fRest = Z(car);
    // Both lengths are counted from kTravel, 50 cm and then 10 cm, and compared with the same
    // first rest height. The sag depends on weight and stiffness alone, so the height changes by
    // exactly the change in travel.
    for (const float fChange : {20.0f, -20.0f}) {
        ForEachWheel(&vPhysXWheelShape::SetSuspensionTravel, kTravel + fChange);
        StepSeconds(3.0f);
        EXPECT_NEAR(Z(car), fRest + fChange, 0.5f) << fChange;
        EXPECT_FLOAT_EQ(m_wheels[0]->GetSuspensionTravel(), kTravel + fChange);
    }
}

TEST_F(PhysicsWheelTest, ATargetValueShortensTheSpringsRestLength)
{
    vPhysXWheelShapeDesc desc = WheelAt(0, 0);
    desc.fTargetValue = 0.5f;
    // One wheel under the middle of the box carries all of it, so the post balances and there is
    // no load to share out.
    vPhysXObject& post = MakeBox(0, 0, kBodyHalfHeight + kTravel + kRadius + 1.0f, 50.0f, 100.0f);
    post.GetActor()->SetAutoSleep(false);
    // Critical for the whole 100 kg on one spring, about 4472 N s/m.
    desc.fDamper = 2.0f * std::sqrt(kSpring * 100.0f);
    ASSERT_NE(post.GetActor()->CreateWheelShape(desc), nullptr);
    StepSeconds(3.0f);
    // The weight gives 1.96 cm and the target value takes half of the 30 cm travel, 15 cm, so the
    // box rests near 103 cm.
    const float fSag = VUnits::ToCentimetres(100.0f * kGravity / kSpring) + 0.5f * kTravel;
    EXPECT_NEAR(Z(post), kBodyHalfHeight + kRadius + kTravel - fSag, 0.5f);
}

TEST_F(PhysicsWheelTest, ABrakeHoldsAgainstAnEqualOrSmallerMotorTorqueAndALargerOneMovesTheCar)
{
    struct Case
    {
        float fMotor, fBrake;
        bool bMoves;
    };
    // The pair of 300 and 300 is the edge case: a motor that only equals the brake must not creep.
    for (const Case& c : {Case{300, 300, false}, Case{200, 300, false}, Case{-300, 300, false},
                          Case{0, 300, false}, Case{600, 300, true}, Case{-600, 300, true}}) {
        SCOPED_TRACE(testing::Message() << "motor " << c.fMotor << " brake " << c.fBrake);
        // The number of objects made so far places each car 1000 cm beyond the last.
        vPhysXObject& car = MakeCar(float(m_objects.size()) * 1000.0f);
        StepSeconds(2.0f);
        const glm::vec3 start = Position(car);
        ForEachWheel(&vPhysXWheelShape::SetBrakeTorque, c.fBrake);
        ForEachWheel(&vPhysXWheelShape::SetMotorTorque, c.fMotor);
        StepSeconds(5.0f);
        const float fMoved = Position(car).x - start.x;
        if (c.bMoves) {
            // Multiplying by the motor's sign makes a move in its direction positive, so -600 N m
            // has to drive the car backwards by more than a metre.
            EXPECT_GT(fMoved * std::copysign(1.0f, c.fMotor), 100.0f);
        } else {
            // Held means held by the tires as well as the axle: both the body's drift and the
            // wheel's turning are checked.
            EXPECT_NEAR(fMoved, 0.0f, 0.2f);
            EXPECT_NEAR(m_wheels[0]->GetAxleSpeed(), 0.0f, 1e-3f);
        }
    }
}

TEST_F(PhysicsWheelTest, ABrakedCarStaysOnASlopeAndAnUnbrakedOneRollsDown)
{
    const float fGrade = 0.15f; // radians, about 15 %
    const float top[3] = {0, 0, 300}, half[3] = {2000, 1000, 50};
    // The box's centre lies 50 cm under the point top along the slope's normal: about (-7.5, 0,
    // 250.6). The upper face therefore passes through (0, 0, 300).
    const float below[3] = {-std::sin(fGrade) * 50.0f, 0, top[2] - std::cos(fGrade) * 50.0f};
    m_world.AddStaticBox(below, half, Pitch(fGrade));
    struct Case
    {
        float fBrake;
        size_t iFirstBraked; // the rear wheels are 2 and 3
        float fX;
        bool bStays;
    };
    // The second case brakes the rear wheels only. The unbraked car starts lowest on the slope, so
    // it rolls away from the two parked above it.
    for (const Case& c : {Case{1000, 0, -1200, true}, Case{1000, 2, 0, true}, Case{0, 0, 1200, false}}) {
        SCOPED_TRACE(testing::Message() << c.fBrake << " N m from wheel " << c.iFirstBraked);
        // The surface falls by tan(0.15) per centimetre of x: about 481 cm high at x = -1200 and
        // 119 cm at x = 1200.
        vPhysXObject& car = MakeCar(c.fX, top[2] - c.fX * std::tan(fGrade), Pitch(fGrade));
        for (size_t i = c.iFirstBraked; i < m_wheels.size(); ++i)
            m_wheels[i]->SetBrakeTorque(c.fBrake);
        StepSeconds(2.0f);
        const glm::vec3 start = Position(car);
        StepSeconds(5.0f);
        const float fMoved = glm::length(Position(car) - start);
        if (c.bStays)
            EXPECT_LT(fMoved, 0.2f);
        else
            EXPECT_GT(fMoved, 200.0f);
    }
}

TEST_F(PhysicsWheelTest, AFreeMotorDrivesTheCarForwardAndTheAxleRollsWithTheGround)
{
    vPhysXObject& car = MakeCar();
    StepSeconds(1.0f);
    ForEachWheel(&vPhysXWheelShape::SetMotorTorque, 200.0f);
    StepSeconds(3.0f);
    // 800 N m on 0.4 m wheels push 1000 kg and four axles of 20 kg at the rim.
    const float fAcceleration = 800.0f / 0.4f / (kCarMass + 4.0f * 0.16f / kInverseWheelMass / 0.16f);
    // Four wheels push with 2000 N against 1080 kg, 1.85 m/s^2, so three seconds give about 5.6
    // m/s. The axles count as 80 kg more because they have to be spun up too.
    EXPECT_NEAR(VUnits::ToMetres(Velocity(car).x), 3.0f * fAcceleration, 0.1f * 3.0f * fAcceleration);
    // Centimetres per second over centimetres give radians per second, the unit of the axle speed.
    // Driving needs a little slip, which the 2 % allows for.
    const float fRolling = Velocity(car).x / kRadius;
    EXPECT_NEAR(m_wheels[0]->GetAxleSpeed(), fRolling, 0.02f * fRolling);
    EXPECT_NEAR(Velocity(car).y, 0.0f, 0.5f);
}

// A car whose weight sits towards one axle stands pitched on its springs; rolling freely on level
// ground it neither gains nor loses speed by that.
TEST_F(PhysicsWheelTest, ACarRollingFreelyKeepsItsSpeedWhereverItsWeightSits)
{
    for (const float fCentreX : {-100.0f, 0.0f, 100.0f}) {
        SCOPED_TRACE(testing::Message() << "centre of mass at x " << fCentreX);
        vPhysXObject& car = MakeCar(fCentreX * 600.0f); // each on its own stretch of the ground
        const float centre[3] = {fCentreX, 0, 0};
        car.GetActor()->SetCMassOffsetLocalPosition(centre);
        StepSeconds(2.0f);
        const float rolling[3] = {1000, 0, 0};
        car.GetActor()->SetLinearVelocity(rolling);
        StepSeconds(1.0f);
        // The reference is read a second after the push. The axles start at rest and take their
        // spin from the car, which leaves roughly 1000 * 1000 / 1080 = 926 cm/s; measuring from
        // 1000 would count that as a loss.
        const float fRolling = Velocity(car).x;
        StepSeconds(20.0f);
        EXPECT_NEAR(Velocity(car).x, fRolling, 0.01f * fRolling);
    }
}

TEST_F(PhysicsWheelTest, ASleepingCarWakesWhenItsMotorBrakeSteeringOrTravelChanges)
{
    using Set = void (vPhysXWheelShape::*)(float);
    // The four setters share one signature, so a single loop covers them. The value 40 differs
    // from what each setting holds beforehand, for the travel 30, so every call is a real change.
    for (const Set set :
         {Set(&vPhysXWheelShape::SetMotorTorque), Set(&vPhysXWheelShape::SetBrakeTorque),
          Set(&vPhysXWheelShape::SetSteerAngle), Set(&vPhysXWheelShape::SetSuspensionTravel)}) {
        vPhysXObject& car = MakeCar(float(m_objects.size()) * 1000.0f);
        // MakeCar turns sleeping off, so it has to be allowed again here.
        car.GetActor()->SetAutoSleep(true);
        StepSeconds(5.0f);
        // Without this the test would prove nothing, as a car still awake would pass the check
        // below.
        ASSERT_TRUE(car.GetActor()->IsSleeping());
        (m_wheels[0]->*set)(40.0f);
        EXPECT_FALSE(car.GetActor()->IsSleeping());
    }
}

TEST_F(PhysicsWheelTest, ACarPullingSlowlyAwayDoesNotFallAsleep)
{
    vPhysXObject& car = MakeCar();
    car.GetActor()->SetAutoSleep(true);
    StepSeconds(1.0f);
    // One wheel alone pushes with 20 / 0.4 = 50 N.
    m_wheels[0]->SetMotorTorque(20.0f); // 0.05 m/s^2: far below the speed a body may rest at
    StepSeconds(5.0f);
    EXPECT_FALSE(car.GetActor()->IsSleeping());
    // Five seconds at just under 0.05 m/s^2 give about 23 cm/s; a car that dozed off on the way
    // would stay below 15.
    EXPECT_GT(Velocity(car).x, 15.0f);
}

TEST_F(PhysicsWheelTest, AnAxleInTheAirSpinsUpAsItsInverseMassAndRadiusSay)
{
    struct Case
    {
        float fTorque, fInverseMass, fRadius;
    };
    for (const Case& c : {Case{10, 0.05f, 40}, Case{10, 0.2f, 40}, Case{-30, 0.05f, 20}, Case{0, 1, 50}}) {
        // From 100 m up the box falls about 5 m in the second that is measured, so the wheel
        // touches nothing and the motor turns the axle alone.
        vPhysXObject& box = MakeBox(float(m_objects.size()) * 1000.0f, 0, 10000);
        vPhysXWheelShapeDesc desc = WheelAt(0, 0);
        desc.fInverseWheelMass = c.fInverseMass;
        desc.fRadius = c.fRadius;
        vPhysXWheelShape* pWheel = box.GetActor()->CreateWheelShape(desc);
        ASSERT_NE(pWheel, nullptr);
        pWheel->SetMotorTorque(c.fTorque);
        StepSeconds(1.0f);
        const float fRadius = VUnits::ToMetres(c.fRadius);
        // Torque over inertia for one second: 10 * 0.05 / 0.16 = 3.125 rad/s for the first case,
        // 12.5 for the second and -37.5 for the third.
        EXPECT_NEAR(pWheel->GetAxleSpeed(), c.fTorque * c.fInverseMass / (fRadius * fRadius), 1e-3f)
            << c.fTorque << " N m, " << c.fInverseMass << " /kg, " << c.fRadius << " cm";
        vPhysXWheelContact contact;
        EXPECT_FALSE(pWheel->GetContact(contact));
    }
}

TEST_F(PhysicsWheelTest, AnAxleSetSpinningKeepsItsSpeedInTheAirAndStopsWhenSetToNought)
{
    vPhysXObject& box = MakeBox(0, 0, 10000);
    vPhysXWheelShape* pWheel = box.GetActor()->CreateWheelShape(WheelAt(0, 0));
    ASSERT_NE(pWheel, nullptr);
    // Put to sleep first, so the next lines show that setting an axle speed wakes the body.
    box.GetActor()->PutToSleep();
    pWheel->SetAxleSpeed(12.0f);
    EXPECT_FALSE(box.GetActor()->IsSleeping());
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(pWheel->GetAxleSpeed(), 12.0f);
    // A speed that is not a number is ignored and the axle keeps the one it had.
    pWheel->SetAxleSpeed(kNaN);
    EXPECT_FLOAT_EQ(pWheel->GetAxleSpeed(), 12.0f);
    pWheel->SetAxleSpeed(0.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(pWheel->GetAxleSpeed(), 0.0f);
}

TEST_F(PhysicsWheelTest, ABrakeStopsASpinningAxleAtZeroAndNeverTurnsItBack)
{
    vPhysXObject& box = MakeBox(0, 0, 10000);
    vPhysXWheelShape* pWheel = box.GetActor()->CreateWheelShape(WheelAt(0, 0));
    pWheel->SetMotorTorque(10);
    StepSeconds(1.0f);
    pWheel->SetMotorTorque(0);
    pWheel->SetBrakeTorque(1);
    StepSeconds(0.5f);
    const float fAfterHalf = pWheel->GetAxleSpeed(); // 3.125 rad/s less 0.5 s of 1 N m on 3.2 kg m^2
    // 1 N m on 3.2 kg m^2 for half a second takes off 0.156 rad/s and leaves 2.969.
    EXPECT_NEAR(fAfterHalf, 3.125f - 0.5f / 3.2f, 1e-3f);
    // This brake could take 1000 / 3.2 / 60 = 5.2 rad/s in a single step, more than the axle has
    // left, so it must stop at zero instead of passing it. The check below is exact for that
    // reason.
    pWheel->SetBrakeTorque(1000);
    StepSeconds(1.0f);
    EXPECT_EQ(pWheel->GetAxleSpeed(), 0.0f);
}

TEST_F(PhysicsWheelTest, BrakesBelowTheTiresGripSlowTheCarAsTheirTorqueSaysAndTheWheelsRollOn)
{
    // At 500 N m a wheel pulls with 1250 N on a load of about 2450 N, so even the stronger brake
    // stays well within the grip.
    for (const float fBrake : {250.0f, 500.0f}) {
        vPhysXObject& car = MakeCar(float(m_objects.size()) * 10000.0f);
        StepSeconds(1.0f);
        const float fast[3] = {1500, 0, 0};
        car.GetActor()->SetLinearVelocity(fast);
        StepSeconds(0.5f); // the axles spin up to the road
        ForEachWheel(&vPhysXWheelShape::SetBrakeTorque, fBrake);
        // Leaves out the moment in which the brakes take hold, so the half second measured has a
        // steady deceleration.
        StepSeconds(0.2f);
        const float fBefore = Velocity(car).x;
        StepSeconds(0.5f);
        // Four brakes on 0.4 m wheels stop 1000 kg and four axles of 20 kg at the rim.
        const float fExpected = 4.0f * fBrake / 0.4f / (kCarMass + 4.0f * 20.0f);
        // 250 N m gives 2500 N on 1080 kg, 2.3 m/s^2, and 500 N m twice that.
        EXPECT_NEAR(VUnits::ToMetres(fBefore - Velocity(car).x) / 0.5f, fExpected, 0.05f * fExpected)
            << fBrake;
        // The axle still turns nearly as fast as the road passes under it, which tells braking by
        // rolling from sliding on locked wheels.
        EXPECT_NEAR(m_wheels[0]->GetAxleSpeed(), Velocity(car).x / kRadius,
                    0.05f * Velocity(car).x / kRadius);
    }
}

TEST_F(PhysicsWheelTest, FullyBrakedWheelsLockAndTheCarSlidesAtTheAsymptoteForce)
{
    for (const float fAsymptote : {0.75f, 0.4f}) {
        vPhysXObject& car = MakeCar(float(m_objects.size()) * 10000.0f);
        for (vPhysXWheelShape* pWheel : m_wheels) {
            vPhysXTireFunction tire;
            // Only the far end of the curve changes; the peak stays as it is by default, so the
            // two cases can differ in sliding alone.
            tire.fAsymptoteValue = fAsymptote;
            pWheel->SetLongitudinalTireForceFunction(tire);
        }
        StepSeconds(2.0f);
        const float fast[3] = {1500, 0, 0};
        car.GetActor()->SetLinearVelocity(fast);
        // Far beyond the tires: grip at the peak gives about 2452 N * 0.4 m = 981 N m, so the
        // wheels lock.
        ForEachWheel(&vPhysXWheelShape::SetBrakeTorque, 100000.0f);
        // Lets the slip run past the peak of the curve before the measuring starts.
        StepSeconds(0.1f);
        const float fBefore = Velocity(car).x;
        StepSeconds(0.5f);
        const float fDeceleration = VUnits::ToMetres(fBefore - Velocity(car).x) / 0.5f;
        // A sliding tire pushes with the asymptote value times its load, so the mass drops out:
        // 0.75 * 9.81 = 7.4 m/s^2 and 0.4 * 9.81 = 3.9 m/s^2.
        EXPECT_NEAR(fDeceleration, fAsymptote * kGravity, 0.05f * fAsymptote * kGravity) << fAsymptote;
        EXPECT_EQ(m_wheels[0]->GetAxleSpeed(), 0.0f);
        // Even at 3.9 m/s^2 the car needs less than four seconds to stop from 15 m/s.
        StepSeconds(5.0f);
        EXPECT_NEAR(Velocity(car).x, 0.0f, 0.5f); // and it stops, without rolling back
    }
}

TEST_F(PhysicsWheelTest, TheSlipCurveRisesToTheExtremumFallsToTheAsymptoteAndIsOddInTheSlip)
{
    vPhysXTireFunction tire; // extremum 0.1 -> 1.0, asymptote 0.8 -> 0.75
    struct Case
    {
        // The value must lie between fLow and fHigh. They are equal where the curve is fixed, at
        // zero, at the extremum and from the asymptote on; between those points a range leaves the
        // form of the curve open.
        float fSlip, fLow, fHigh;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0.05f, 0.6f, 0.8f}, Case{0.1f, 1, 1}, Case{0.45f, 0.8f, 0.95f},
                          Case{0.8f, 0.75f, 0.75f}, Case{3, 0.75f, 0.75f}, Case{-0.1f, -1, -1},
                          Case{-3, -0.75f, -0.75f}, Case{kNaN, 0, 0}}) {
        const float fValue = tire.Evaluate(c.fSlip);
        EXPECT_GE(fValue, c.fLow - 1e-5f) << c.fSlip;
        EXPECT_LE(fValue, c.fHigh + 1e-5f) << c.fSlip;
    }
    float fLast = 0.0f; // rising to the extremum, then falling to the asymptote
    for (float fSlip = 0.01f; fSlip < 1.0f; fSlip += 0.01f) {
        const float fValue = tire.Evaluate(fSlip);
        // The rise has to be strict, while after the peak equal values are allowed, since the
        // curve is flat beyond a slip of 0.8.
        if (fSlip <= tire.fExtremumSlip)
            EXPECT_GT(fValue, fLast) << fSlip;
        else
            EXPECT_LE(fValue, fLast + 1e-6f) << fSlip;
        EXPECT_FLOAT_EQ(tire.Evaluate(-fSlip), -fValue);
        fLast = fValue;
    }
}

TEST_F(PhysicsWheelTest, SteeredFrontWheelsTurnTheCarTheWayTheyPoint)
{
    for (const float fSteer : {0.2f, -0.2f}) {
        vPhysXObject& car = MakeCar(float(m_objects.size()) * 10000.0f);
        StepSeconds(1.0f);
        const float ahead[3] = {500, 0, 0};
        car.GetActor()->SetLinearVelocity(ahead);
        // The count of 2 steers wheels 0 and 1, the front pair.
        ForEachWheel(&vPhysXWheelShape::SetSteerAngle, fSteer, 2);
        // A light drive on all four wheels makes up for some of the speed lost in the bend.
        ForEachWheel(&vPhysXWheelShape::SetMotorTorque, 50.0f);
        StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(m_wheels[0]->GetSteerAngle(), fSteer);
        float turn[3];
        car.GetActor()->GetAngularVelocity(turn);
        const float fLeft = std::copysign(1.0f, fSteer);
        // 4.6 m/s on a 3 m wheelbase steered by 0.2: about 0.3 rad/s.
        EXPECT_GT(turn[2] * fLeft, 0.25f) << fSteer;
        EXPECT_GT(Velocity(car).y * fLeft, 150.0f) << fSteer;
        // Rolling on its wheels, not skidding: the heading follows the path.
        float forward[3];
        car.GetActor()->GetGlobalOrientation().GetColumn(0, forward);
        const glm::vec3 path = glm::normalize(Velocity(car));
        // A dot product of 0.98 allows about 11 degrees between the heading and the path.
        EXPECT_GT(glm::dot(path, ToVec3(forward)), 0.98f);
    }
}

TEST_F(PhysicsWheelTest, TheSideForceOpposesTheSideSlipAndNoSideGripLetsTheCarSlide)
{
    for (const float fStiffness : {1.0f, 0.0f}) {
        vPhysXObject& car = MakeCar(float(m_objects.size()) * 10000.0f);
        vPhysXTireFunction tire;
        // A factor of 0 takes the side force away altogether; the rest of the tire stays the same
        // in both cases.
        tire.fStiffnessFactor = fStiffness;
        for (vPhysXWheelShape* pWheel : m_wheels)
            pWheel->SetLateralTireForceFunction(tire);
        StepSeconds(1.0f);
        const float sideways[3] = {0, 300, 0};
        car.GetActor()->SetLinearVelocity(sideways);
        StepSeconds(0.05f);
        // Three steps in, the car with grip must already be slower, which shows that the force
        // acts against the slip and not along it.
        const float fEarly = Velocity(car).y;
        StepSeconds(4.0f); // it rocks on its springs a while
        if (fStiffness > 0) {
            EXPECT_LT(fEarly, 300.0f);
            EXPECT_NEAR(Velocity(car).y, 0.0f, 0.5f);
        } else {
            // With nothing to hold it the push has to last through the four seconds, within 5
            // cm/s.
            EXPECT_NEAR(Velocity(car).y, 300.0f, 5.0f);
        }
    }
}

TEST_F(PhysicsWheelTest, TheRayPassesThroughWhatAWheelMustNotRollOn)
{
    // A slab on the ground whose second child, a plate on it, is what the ray meets first.
    enum class Make
    {
        Nothing,
        Flags,
        CharacterGroup,
        WheelPair,
        OtherWheelPair,
        ActorPair
    };
    struct Case
    {
        Make make;
        uint32_t iFlags;
        // The height wheel 0 should find: 6 is the plate's top, 2 the slab's, 0 the ground's.
        float fGround;
    };
    for (const Case& c :
         {Case{Make::Nothing, 0, 6}, Case{Make::Flags, vPhysXActor::SHAPE_DISABLE_RAYCAST, 2},
          Case{Make::Flags, vPhysXActor::SHAPE_DISABLE_SCENE_QUERIES, 2},
          Case{Make::Flags, vPhysXActor::SHAPE_DISABLE_COLLISION, 2},
          Case{Make::Flags, vPhysXActor::SHAPE_DISABLE_RESPONSE, 6}, Case{Make::CharacterGroup, 0, 2},
          Case{Make::WheelPair, 0, 2}, Case{Make::OtherWheelPair, 0, 6}, Case{Make::ActorPair, 0, 0}}) {
        // Places each slab and its car 2000 cm beyond the last, clear of the 800 cm long slabs.
        const float fX = float(m_objects.size()) * 2000.0f;
        // The slab reaches from 0 to 2 cm. The plate's centre is 3 cm above the slab's own, at 4
        // cm, so the plate fills 2 to 6 cm.
        const float slabHalf[3] = {400, 300, 1}, plateCentre[3] = {0, 0, 3}, plateHalf[3] = {400, 300, 2};
        vPhysXObject& slab = MakeBox(fX, 0, 1, slabHalf, 5000.0f);
        vPhysXActor& slabActor = *slab.GetActor();
        const int iPlate = slabActor.AddBoxShape(plateCentre, plateHalf);
        // Lowered by 20 cm, the wheels would reach down to -19 cm, so the ray can get to all three
        // heights whatever it has to pass.
        vPhysXObject& car = MakeCar(fX, -20.0f);
        // The exceptions are made after the car, because a pair needs the wheel that MakeCar has
        // just created.
        if (c.make == Make::Flags)
            slabActor.SetShapeFlags(iPlate, c.iFlags);
        if (c.make == Make::CharacterGroup)
            slabActor.SetShapeGroup(iPlate, vPhysXActor::CHARACTER_SHAPE_GROUP);
        // Wheel 0 is the one measured. Ignoring the plate for wheel 1 must leave wheel 0 standing
        // on it, so a pair belongs to its own wheel.
        if (c.make == Make::WheelPair || c.make == Make::OtherWheelPair)
            m_world.SetShapePairIgnored(m_wheels[c.make == Make::WheelPair ? 0 : 1], &slabActor, iPlate,
                                        true);
        // Ignoring the whole actor removes slab and plate together, which leaves the ground at 0.
        if (c.make == Make::ActorPair)
            m_world.SetActorPairIgnored(car.GetActor(), &slabActor, true);
        EXPECT_NEAR(GroundUnderFirstWheel(), c.fGround, 0.1f) << int(c.make) << " flags " << c.iFlags;
    }
}

TEST_F(PhysicsWheelTest, TheRayPassesThroughItsOwnBodyAndAnIgnoredPairIsTakenBack)
{
    // A wheel mounted on top of its body, with a ray long enough to pass through it.
    const float half[3] = {200, 100, kBodyHalfHeight};
    vPhysXObject& box = MakeBox(0, 0, 60.0f, half, kCarMass);
    vPhysXWheelShapeDesc desc = WheelAt(0, 0, kBodyHalfHeight + 1.0f);
    // The mount is at 60 + 51 = 111 cm and the ray reaches 150 + 40 cm down, to -79, so it crosses
    // the body from 110 to 10 cm before the ground.
    desc.fSuspensionTravel = 150.0f;
    m_wheels = {box.GetActor()->CreateWheelShape(desc)};
    EXPECT_NEAR(GroundUnderFirstWheel(), 0.0f, 0.1f);

    const float slabHalf[3] = {400, 300, 2};
    vPhysXObject& slab = MakeBox(2000, 0, 2, slabHalf, 5000.0f);
    MakeCar(2000, -20.0f);
    // Shape 0 is the slab's only box, with its top at 4 cm.
    m_world.SetShapePairIgnored(m_wheels[0], slab.GetActor(), 0, true);
    EXPECT_NEAR(GroundUnderFirstWheel(), 0.0f, 0.1f);
    // Taking the exception back must restore the hit at the next step, here the slab's top instead
    // of the ground.
    m_world.SetShapePairIgnored(m_wheels[0], slab.GetActor(), 0, false);
    EXPECT_NEAR(GroundUnderFirstWheel(), 4.0f, 0.1f);
}

TEST_F(PhysicsWheelTest, ACoupledTrailersWheelsAreItsOwnAndCarryItsBodyUnderTheTractorsOverhang)
{
    vPhysXObject& bus = MakeCar();
    // A copy, since making the trailer replaces m_wheels.
    const std::vector<vPhysXWheelShape*> busWheels = m_wheels;
    vPhysXObject& trailer = MakeCar(-300.0f); // its front a metre under the bus's rear
    // The bodies overlap from x = -200 to -100. Without this, set before the first step, the
    // solver would push them apart and the positions checked at the end would not hold.
    m_world.SetActorPairIgnored(bus.GetActor(), trailer.GetActor(), true);
    EXPECT_EQ(busWheels[0]->GetActor(), bus.GetActor());
    EXPECT_EQ(m_wheels[0]->GetActor(), trailer.GetActor());
    EXPECT_EQ(trailer.GetActor()->GetWheelShapeCount(), 4);
    EXPECT_EQ(trailer.GetActor()->GetWheelShape(0), m_wheels[0]);
    // Valid numbers run from 0 to 3; the next one and -1 give null.
    EXPECT_EQ(trailer.GetActor()->GetWheelShape(4), nullptr);
    EXPECT_EQ(trailer.GetActor()->GetWheelShape(-1), nullptr);
    StepSeconds(3.0f);
    EXPECT_NEAR(Z(trailer), Z(bus), 0.5f);
    EXPECT_NEAR(Position(trailer).x, -300.0f, 0.5f);
    EXPECT_NEAR(Position(bus).x, 0.0f, 0.5f);
}

TEST_F(PhysicsWheelTest, WhatAWheelStandsOnIsPushedBackAsHardAsTheWheelPushesTheBody)
{
    // A car on a free pallet high in the air: the springs and tires push the two apart, never
    // the pair, which falls as one.
    const float palletHalf[3] = {300, 200, 10}, fPalletMass = 500.0f;
    vPhysXObject& pallet = MakeBox(0, 0, 10000.0f, palletHalf, fPalletMass);
    vPhysXObject& car = MakeCar(0, 10000.0f); // 9 cm into its springs
    m_wheels[0]->SetMotorTorque(300.0f);
    m_world.Step(kStep);
    vPhysXWheelContact contact;
    ASSERT_TRUE(m_wheels[0]->GetContact(contact));
    // A spring pressed by 9 cm alone gives 0.09 * 50000 = 4500 N, so the springs do push hard here
    // and the momentum below is a real test.
    EXPECT_GT(contact.fContactForce, 1000.0f);
    const float fSeconds = 0.5f;
    // One step has already run, so this brings the total to fSeconds.
    StepSeconds(fSeconds - kStep);
    // Forces between the two cancel in the sum of their momenta; what remains comes from gravity.
    // In kg cm/s that is 1500 * 981 * 0.5 = 735750 downwards.
    const glm::vec3 momentum = kCarMass * Velocity(car) + fPalletMass * Velocity(pallet);
    const float fFallen = (kCarMass + fPalletMass) * VUnits::ToCentimetres(kGravity) * fSeconds;
    EXPECT_NEAR(momentum.z, -fFallen, 0.01f * fFallen);
    const float fCarAhead = kCarMass * Velocity(car).x;
    EXPECT_GT(fCarAhead, 1000.0f); // the motor drove it forward off the pallet
    // What the car gains forward the pallet must gain backward. The bound is a share of the car's
    // momentum, which is why that is first shown to be well above zero.
    EXPECT_NEAR(momentum.x, 0.0f, 0.01f * fCarAhead);
}

TEST_F(PhysicsWheelTest, TheWheelsPoseIsTheMountOnTheBodyWithoutSteerOrRoll)
{
    vPhysXObject& car = MakeCar(0, 0, Pitch(0.1f));
    // Steering and motor are set so that a pose which took in either of them would fail the
    // comparisons below.
    m_wheels[0]->SetSteerAngle(0.4f);
    m_wheels[0]->SetMotorTorque(100.0f);
    StepSeconds(0.5f);
    float position[3], wheelAt[3];
    car.GetActor()->GetGlobalPosition(position);
    const float local[3] = {kWheelX, kWheelY, -kBodyHalfHeight};
    const VisMatrix3x3 body = car.GetActor()->GetGlobalOrientation();
    // Transform only turns the mount into world axes; the body's position is added in the loop.
    body.Transform(local, wheelAt);
    float global[3];
    m_wheels[0]->GetGlobalPosition(global);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(global[i], position[i] + wheelAt[i], 0.01f);
    // The wheel's axes come first and the body's rotation is applied on top, so the order of this
    // product matters.
    EXPECT_TRUE(m_wheels[0]->GetGlobalOrientation().IsNear(body * WheelAxes()));
    EXPECT_FLOAT_EQ(m_wheels[0]->GetRadius(), kRadius);
}

TEST_F(PhysicsWheelTest, TheMountsStayInTheOwnersFrameWhenTheCentreOfMassMoves)
{
    vPhysXObject& car = MakeCar();
    StepSeconds(3.0f);
    const float fRest = Z(car);
    float before[3], after[3];
    m_wheels[0]->GetGlobalPosition(before);
    // Only the height of the centre moves, so the four wheels stay equally loaded and the rest
    // height stays the same.
    const float lower[3] = {0, 0, -40};
    car.GetActor()->SetCMassOffsetLocalPosition(lower);
    m_wheels[0]->GetGlobalPosition(after);
    // Compared before any step runs, so a difference could only come from the change of centre
    // itself.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(after[i], before[i], 0.01f);
    StepSeconds(3.0f);
    EXPECT_NEAR(Z(car), fRest, 0.5f);
}

TEST_F(PhysicsWheelTest, AWheelGoesWithItsActorAndTheWorldStepsOnWithoutIt)
{
    vPhysXObject& car = MakeCar();
    vPhysXObject& other = MakeCar(1000.0f);
    // These are the wheels of other, the car made last. The pair thus ties a wheel that stays to
    // an actor that is released next, and the steps that follow must cope with the entry.
    m_world.SetShapePairIgnored(m_wheels[0], car.GetActor(), 0, true);
    StepSeconds(0.5f);
    car.ReleaseActor();
    StepSeconds(0.5f);
    EXPECT_EQ(other.GetActor()->GetWheelShapeCount(), 4);
    m_world.RemoveAllBodies();
    StepSeconds(0.5f);
    EXPECT_EQ(m_world.GetBodyCount(), 0);
}

TEST_F(PhysicsWheelTest, BadValuesMakeNoWheelOrAreTakenAsNothingAndNeverSpoilTheStep)
{
    vPhysXObject& car = MakeCar();
    vPhysXActor& actor = *car.GetActor();
    vPhysXWheelShapeDesc negative = WheelAt(0, 0), zero = WheelAt(0, 0), notFinite = WheelAt(0, 0),
                         badTire = WheelAt(0, 0), badPlace = WheelAt(0, 0);
    negative.fRadius = -10.0f;
    zero.fRadius = 0.0f;
    notFinite.fSpring = kNaN;
    badTire.lateral.fExtremumSlip = std::numeric_limits<float>::infinity();
    badPlace.localPosition[1] = kNaN;
    // Each description is wrong in a single value, so each refusal has one cause. Clearing the log
    // first makes the count of 1 belong to this attempt alone.
    for (const vPhysXWheelShapeDesc* pDesc : {&negative, &zero, &notFinite, &badTire, &badPlace}) {
        m_log.Clear();
        EXPECT_EQ(actor.CreateWheelShape(*pDesc), nullptr);
        EXPECT_EQ(
            m_log.CountStartingWith(VMessageLevel::Warning, "vPhysXActor - wheel with a radius not above 0"),
            1);
    }
    // The refused wheels left nothing behind: the car has only its own four.
    EXPECT_EQ(actor.GetWheelShapeCount(), 4);

    vPhysXWheelShape& wheel = *m_wheels[0];
    // On an existing wheel a bad value does not fail but reads back as 0, both NaN and the
    // negative brake and travel.
    wheel.SetMotorTorque(kNaN);
    wheel.SetBrakeTorque(-50.0f);
    wheel.SetSteerAngle(kNaN);
    wheel.SetSuspensionTravel(-5.0f);
    vPhysXTireFunction nanTire;
    nanTire.fAsymptoteValue = kNaN;
    wheel.SetLongitudinalTireForceFunction(nanTire);
    EXPECT_EQ(wheel.GetMotorTorque(), 0.0f);
    EXPECT_EQ(wheel.GetBrakeTorque(), 0.0f);
    EXPECT_EQ(wheel.GetSteerAngle(), 0.0f);
    EXPECT_EQ(wheel.GetSuspensionTravel(), 0.0f);
    // The travel is already 0 from the call above and has to stay there.
    wheel.SetSuspensionTravel(kNaN);
    EXPECT_EQ(wheel.GetSuspensionTravel(), 0.0f);
    // Slip is a ratio of speeds, so a car at rest is where a division by zero would show up as NaN
    // and spread into the pose checked below.
    StepSeconds(2.0f); // at rest: slips of 0 over speeds of 0
    for (vPhysXWheelShape* pWheel : m_wheels)
        EXPECT_TRUE(std::isfinite(pWheel->GetAxleSpeed()));
    const glm::vec3 at = Position(car);
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
}

TEST_F(PhysicsWheelTest, ABrakedCarRidesAlongOnAMovingPlatform)
{
    // The platform is 10 cm high with its underside on the ground, and the car is set on its top.
    vPhysXObject& platform = MakeKinematicBox("platform.model", {-600, -300, 0}, {600, 300, 10});
    ASSERT_NE(platform.GetActor(), nullptr);
    vPhysXObject& car = MakeCar(0, 10.0f);
    ForEachWheel(&vPhysXWheelShape::SetBrakeTorque, 1000.0f);
    StepSeconds(2.0f);
    const glm::vec3 start = Position(car);
    float deck[3] = {0, 0, 0};
    for (int i = 0; i < 120; ++i) { // 60 cm/s for two seconds, after a gentle start
        // The step grows from 0 to 1 cm over the first 30 steps and then stays, 60 cm/s at 60
        // steps a second. In all the deck moves 14.5 + 90 = 104.5 cm.
        deck[0] += std::min(1.0f, float(i) / 30.0f);
        // The new pose is given before each step, so the platform moves during that step and its
        // speed can reach the tires.
        platform.GetActor()->MoveGlobalPose(deck, VisMatrix3x3());
        m_world.Step(kStep);
    }
    vPhysXWheelContact contact;
    ASSERT_TRUE(m_wheels[0]->GetContact(contact));
    EXPECT_NEAR(contact.point[2], 10.0f, 0.1f);
    // The brakes lock the wheels, so only grip on the moving deck can carry the car; grip against
    // the world instead would hold it back.
    EXPECT_NEAR(Position(car).x - start.x, deck[0], 2.0f);
    EXPECT_NEAR(Velocity(car).x, 60.0f, 2.0f);
}

TEST_F(PhysicsWheelTest, AKinematicBodyGetsNoWheel)
{
    vPhysXObject& tram = MakeKinematicBox("tram.model", {-100, -50, 0}, {100, 50, 80});
    ASSERT_NE(tram.GetActor(), nullptr);
    // The description is a valid one, so the refusal can only come from the body being kinematic.
    EXPECT_EQ(tram.GetActor()->CreateWheelShape(WheelAt(0, 0)), nullptr);
    EXPECT_EQ(
        m_log.CountStartingWith(VMessageLevel::Warning, "vPhysXActor - a kinematic body rolls on no wheels"),
        1);
    EXPECT_EQ(tram.GetActor()->GetWheelShapeCount(), 0);
}

} // namespace
