// The kneeling and lifting suspensions: their commands only on a finished motion and only with
// the player inside, their lamps and sounds, the air that rising from kneeling needs, the tilt of
// the model against its body and the public lift value.
#include "VehicleBaseTestSupport.h"
#include "VehicleComponentTestSupport.h"

#include "engine/core/VisMath_cl.h"
#include "engine/physics/vPhysXObject.h"
#include "game/vehicles/components/VehicleKneelingComponent.h"
#include "game/vehicles/components/VehicleLiftingComponent.h"

namespace {

using Control = VehicleControlEntity;
using Strings = std::vector<std::string>;

// Drives the kneeling and lifting components frame by frame with small hand-made records. Frame
// presses a button for a single update, RunToEnd lets the motion finish, and Tilt reads what the
// model shows. The two components rest at opposite ends: kneeling starts finished in the up
// direction, lifting finished in the down direction, so the first press sends one down and the
// other up.
class VehicleTravelComponentTest : public ::testing::Test, public VehicleComponentScene
{
protected:
    VehicleTravelComponentTest()
    {
        // The air required and the air taken differ on purpose in value, so a test can tell them
        // apart: at 5 the bus may rise, and 4 is left.
        m_data.minKneelingPressure = 5.0f;
        m_data.kneelingConsumption = 1.0f;
        // The casts give both list entries the same base type, which the loop needs.
        for (VehicleTravelData* pRecord :
             {static_cast<VehicleTravelData*>(&m_kneeling), static_cast<VehicleTravelData*>(&m_lifting)}) {
            pRecord->downSound = "Down.wav";
            pRecord->upSound = "Up.wav";
        }
        // The speed is a share of the extent per second. Kneeling moves 0.5 * 5 * 0.1 = 0.25 a
        // frame and needs about 20 frames; lifting moves 1 * 10 * 0.1 = 1 and needs about 10. The
        // negative extent shows in the tilt, while GetValue counts up from 0 to 5.
        m_kneeling.extent = -5.0f;
        m_kneeling.speed = 0.5f;
        m_lifting.extent = 10.0f;
        m_lifting.speed = 1.0f;
    }

    // One frame in which the driver presses the cockpit button (or not).
    static void Frame(VehicleEntity& bus, VehicleTravelComponent& component, int iPicked)
    {
        NextFrame();
        // Set before the update that reads it and put back to -1, no command, afterwards, so that
        // a press lasts one frame.
        bus.m_iCockpitAction = iPicked;
        component.Update();
        bus.m_iCockpitAction = -1;
    }
    // Frames without a command until the motion has finished.
    static int RunToEnd(VehicleEntity& bus, VehicleTravelComponent& component)
    {
        int iFrames = 0;
        // The limit keeps a motion that never finishes from hanging the test; the motions here end
        // far below it.
        while (!component.IsFinished() && iFrames < 1000) {
            Frame(bus, component, -1);
            ++iFrames;
        }
        return iFrames;
    }
    // The tilt in degrees, taken from the rotation between the body and its model. The vehicle
    // must have a body, as the pointer isn't checked.
    static float Tilt(const VehicleEntity& bus)
    {
        float euler[3];
        VisMath_cl::MatrixToEuler(bus.GetPhysicsObject()->GetOwnerRotationOffset(), euler);
        return euler[2];
    }

    VehicleKneelingData m_kneeling;
    VehicleLiftingData m_lifting;
};

TEST_F(VehicleTravelComponentTest, KneelingTiltsTheModelDownIgnoringCommandsWhileItMoves)
{
    VehicleEntity& bus = MakeBus({Control::KNEELING, Control::KNEELING_DISPLAY});
    bus.m_bPlayerInside = true;
    VehicleKneelingComponent kneeling(&bus, &m_kneeling);
    kneeling.Init();
    EXPECT_EQ(kneeling.GetDirection(), VehicleTravelComponent::DIRECTION_UP);
    EXPECT_TRUE(kneeling.IsFinished());

    Frame(bus, kneeling, Control::KNEELING);
    EXPECT_EQ(kneeling.GetDirection(), VehicleTravelComponent::DIRECTION_DOWN);
    EXPECT_FALSE(kneeling.IsFinished());
    EXPECT_FLOAT_EQ(kneeling.GetValue(), 0.25f); // 0.5 of 5 degrees per second, for 0.1 s
    // The angle goes through a matrix and back, hence a tolerance in place of an exact comparison.
    EXPECT_NEAR(Tilt(bus), -0.25f, 1e-4f);
    EXPECT_EQ(bus.GetControlState(Control::KNEELING), 1);
    EXPECT_EQ(bus.GetControlState(Control::KNEELING_DISPLAY), 1);
    EXPECT_EQ(TakeSounds(), Strings{"Down.wav"});

    // A second press in mid-motion neither turns the motion round nor plays a sound.
    Frame(bus, kneeling, Control::KNEELING);
    EXPECT_EQ(kneeling.GetDirection(), VehicleTravelComponent::DIRECTION_DOWN);
    EXPECT_TRUE(TakeSounds().empty());

    RunToEnd(bus, kneeling);
    EXPECT_FLOAT_EQ(kneeling.GetValue(), 5.0f);
    EXPECT_NEAR(Tilt(bus), -5.0f, 1e-3f);
    // Going down takes no air; only rising does.
    EXPECT_FLOAT_EQ(m_pressure.m_value, 10.0f);
}

TEST_F(VehicleTravelComponentTest, RisingFromKneelingNeedsAirAndTakesIt)
{
    VehicleEntity& bus = MakeBus({Control::KNEELING, Control::KNEELING_DISPLAY});
    bus.m_bPlayerInside = true;
    VehicleKneelingComponent kneeling(&bus, &m_kneeling);
    kneeling.Init();
    Frame(bus, kneeling, Control::KNEELING);
    RunToEnd(bus, kneeling);
    // Taking the sounds also empties the list, so the checks below see only those of the rise.
    TakeSounds();

    // Just under the minimum of 5. The refused press must leave direction, air, lamp and sounds as
    // they were.
    m_pressure.m_value = 4.9f;
    Frame(bus, kneeling, Control::KNEELING);
    EXPECT_EQ(kneeling.GetDirection(), VehicleTravelComponent::DIRECTION_DOWN);
    EXPECT_TRUE(kneeling.IsFinished());
    EXPECT_FLOAT_EQ(m_pressure.m_value, 4.9f);
    EXPECT_EQ(bus.GetControlState(Control::KNEELING), 1);
    EXPECT_TRUE(TakeSounds().empty());

    // Exactly the minimum is enough, and the consumption of 1 is taken once, at the start of the
    // rise.
    m_pressure.m_value = 5.0f;
    Frame(bus, kneeling, Control::KNEELING);
    EXPECT_EQ(kneeling.GetDirection(), VehicleTravelComponent::DIRECTION_UP);
    EXPECT_FLOAT_EQ(m_pressure.m_value, 4.0f);
    // The button's lamp follows the commanded direction at once, while the display lamp stays lit
    // until the value is back at 0.
    EXPECT_EQ(bus.GetControlState(Control::KNEELING), 0);
    EXPECT_EQ(bus.GetControlState(Control::KNEELING_DISPLAY), 1); // until it is up again
    EXPECT_EQ(TakeSounds(), Strings{"Up.wav"});

    RunToEnd(bus, kneeling);
    EXPECT_FLOAT_EQ(kneeling.GetValue(), 0.0f);
    EXPECT_NEAR(Tilt(bus), 0.0f, 1e-4f);
    EXPECT_EQ(bus.GetControlState(Control::KNEELING_DISPLAY), 0);
}

TEST_F(VehicleTravelComponentTest, OnlyThePlayerInsideCommandsThem)
{
    VehicleEntity& bus = MakeBus({});
    VehicleKneelingComponent kneeling(&bus, &m_kneeling);
    VehicleLiftingComponent lifting(&bus, &m_lifting);
    kneeling.Init();
    lifting.Init();
    // Both are finished and would accept a press, so only the player's absence can hold them back.
    Frame(bus, kneeling, Control::KNEELING);
    Frame(bus, lifting, Control::LIFTING);
    EXPECT_TRUE(kneeling.IsFinished());
    EXPECT_EQ(kneeling.GetDirection(), VehicleTravelComponent::DIRECTION_UP);
    EXPECT_TRUE(lifting.IsFinished());
    EXPECT_EQ(lifting.GetDirection(), VehicleTravelComponent::DIRECTION_DOWN);
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(VehicleTravelComponentTest, LiftingRaisesTheValueWithoutAirAndMovesNoNode)
{
    VehicleEntity& bus = MakeBus({Control::LIFTING, Control::LIFTING_DISPLAY});
    bus.m_bPlayerInside = true;
    // An empty tank, to show that lifting neither asks for air nor takes any.
    m_pressure.m_value = 0.0f;
    VehicleLiftingComponent lifting(&bus, &m_lifting);
    lifting.Init();

    Frame(bus, lifting, Control::LIFTING);
    EXPECT_EQ(lifting.GetDirection(), VehicleTravelComponent::DIRECTION_UP);
    EXPECT_FLOAT_EQ(lifting.GetValue(), 1.0f);
    EXPECT_EQ(bus.GetControlState(Control::LIFTING), 1);
    EXPECT_EQ(bus.GetControlState(Control::LIFTING_DISPLAY), 1);
    EXPECT_EQ(TakeSounds(), Strings{"Up.wav"});
    RunToEnd(bus, lifting);
    EXPECT_FLOAT_EQ(lifting.GetValue(), 10.0f);
    // Even at the full value of 10 the model stays level; the lift is seen only in the value.
    EXPECT_NEAR(Tilt(bus), 0.0f, 1e-6f);

    // Accepted because the motion up has finished; the same button now sends it down.
    Frame(bus, lifting, Control::LIFTING);
    EXPECT_EQ(lifting.GetDirection(), VehicleTravelComponent::DIRECTION_DOWN);
    EXPECT_EQ(bus.GetControlState(Control::LIFTING), 0);
    EXPECT_EQ(bus.GetControlState(Control::LIFTING_DISPLAY), 1);
    EXPECT_EQ(TakeSounds(), Strings{"Down.wav"});
    RunToEnd(bus, lifting);
    EXPECT_FLOAT_EQ(lifting.GetValue(), 0.0f);
    EXPECT_EQ(bus.GetControlState(Control::LIFTING_DISPLAY), 0);
    EXPECT_FLOAT_EQ(m_pressure.m_value, 0.0f);
}

TEST_F(VehicleTravelComponentTest, ABareRecordOrAVehicleWithoutBodyLeavesThemInert)
{
    VehicleEntity& bus = MakeBus({});
    bus.m_bPlayerInside = true;
    // Without a record there is no extent or speed to move by, so the press must leave the
    // component finished.
    VehicleKneelingComponent bare(&bus, nullptr);
    bare.Init();
    Frame(bus, bare, Control::KNEELING);
    EXPECT_TRUE(bare.IsFinished());

    TestVehicle streetcar(VehicleBase::TAG_STREETCAR);
    streetcar.m_bPlayerInside = true;
    VehicleKneelingComponent bodiless(&streetcar, &m_kneeling);
    bodiless.Init();
    // The steps of Frame written out, since that helper takes a VehicleEntity.
    NextFrame();
    streetcar.m_iCockpitAction = Control::KNEELING;
    bodiless.Update();
    // The value still advances by one frame's 0.25, though there is no body whose model could
    // tilt.
    EXPECT_FLOAT_EQ(bodiless.GetValue(), 0.25f);
}

} // namespace
