// The wheel: a small car of 1000 kg on four wheels on the ground plane, or one wheel alone. Its
// spring, its brake against its motor, its axle in the air, its tires' grip and what its ray
// rolls over.
#include "PhysicsTestWorld.h"

#include "engine/base/VUnits.h"
#include "engine/physics/vPhysXWheelShape.h"

#include <cmath>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kGravity = 9.81f;
constexpr float kCarMass = 1000.0f;        // kg
constexpr float kSpring = 50000.0f;        // N/m
constexpr float kTravel = 30.0f;           // cm
constexpr float kRadius = 40.0f;           // cm
constexpr float kInverseWheelMass = 0.05f; // 1/kg
constexpr float kBodyHalfHeight = 50.0f;   // cm; the mounts sit at the body's underside

// The rows the vehicles give: axle along the body's y, suspension along z, rolling along x.
VisMatrix3x3 WheelAxes()
{
    VisMatrix3x3 m;
    m.m[0][0] = 0, m.m[0][1] = 0, m.m[0][2] = 1;
    m.m[1][0] = 1, m.m[1][1] = 0, m.m[1][2] = 0;
    m.m[2][0] = 0, m.m[2][1] = 1, m.m[2][2] = 0;
    return m;
}

vPhysXWheelShapeDesc WheelAt(float x, float y)
{
    vPhysXWheelShapeDesc desc;
    desc.localPosition[0] = x;
    desc.localPosition[1] = y;
    desc.localPosition[2] = -kBodyHalfHeight;
    desc.localRotation = WheelAxes();
    desc.fRadius = kRadius;
    desc.fSuspensionTravel = kTravel;
    desc.fSpring = kSpring;
    desc.fDamper = 2.0f * std::sqrt(kSpring * kCarMass / 4.0f); // critically damped
    desc.fInverseWheelMass = kInverseWheelMass;
    return desc;
}

class PhysicsWheelTest : public PhysicsTestWorld
{
protected:
    // A car whose wheels hang at full travel just above the ground, so it settles on its springs.
    vPhysXObject& MakeCar(float x = 0.0f)
    {
        const float half[3] = {200, 100, kBodyHalfHeight};
        vPhysXObject& car = MakeBox(x, 0, kBodyHalfHeight + kTravel + kRadius + 1.0f, half, kCarMass);
        for (const float fx : {150.0f, -150.0f})
            for (const float fy : {80.0f, -80.0f})
                m_wheels.push_back(car.GetActor()->CreateWheelShape(WheelAt(fx, fy)));
        return car;
    }
    void ForEachWheel(void (vPhysXWheelShape::*set)(float), float fValue)
    {
        for (vPhysXWheelShape* pWheel : m_wheels)
            (pWheel->*set)(fValue);
    }
    static float X(const vPhysXObject& object)
    {
        float position[3];
        object.GetActor()->GetGlobalPosition(position);
        return position[0];
    }
    static float SpeedX(const vPhysXObject& object)
    {
        float velocity[3];
        object.GetActor()->GetLinearVelocity(velocity);
        return velocity[0];
    }

    std::vector<vPhysXWheelShape*> m_wheels;
};

TEST_F(PhysicsWheelTest, ACarRestsOnItsSpringsAtTheHeightItsWeightGives)
{
    vPhysXObject& car = MakeCar();
    StepSeconds(3.0f);
    const float fSag = VUnits::ToCentimetres(kCarMass * kGravity / 4.0f / kSpring);
    EXPECT_NEAR(Z(car), kBodyHalfHeight + kRadius + kTravel - fSag, 0.5f);
    vPhysXWheelContact contact;
    ASSERT_TRUE(m_wheels[0]->GetContact(contact));
    EXPECT_NEAR(contact.fContactForce, kCarMass * kGravity / 4.0f, 20.0f);
    EXPECT_NEAR(contact.point[2], 0.0f, 0.1f);
}

} // namespace
