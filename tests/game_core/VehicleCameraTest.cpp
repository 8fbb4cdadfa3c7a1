/*
 * Drives a VehicleCamera around a test bus and checks its views, zoom, mouse limits, braking sway,
 * gliding and height lag. The fixture sets up the camera's limits and view slots, aims it at the
 * bus and then lets a test move the bus, pick a view and run frames. A frame takes the input and
 * the bus's present position and updates the camera and the render camera, so the bus has to be
 * moved before the frame that should see it. Several effects compare one frame with the last,
 * which is why many tests run a few settling frames first.
 */
#include "CameraFixture.h"

#include "game/core/camera/VehicleCamera.h"

namespace {

constexpr float kMinDistance = 500.0f, kMaxDistance = 1500.0f;
constexpr float kMinHeight = 200.0f, kMaxHeight = 600.0f;
// Offsets from the bus in its own axes: forward, left and up. The negative second value puts the
// eye on the right.
constexpr float kDriverEye[3] = {200.0f, -50.0f, 150.0f};
constexpr float kDriverPitch = 5.0f;
constexpr float kBraking = 0.1f, kMaxBraking = 2.0f;
// 15 m/s at 60 frames per second.
constexpr float kCruise = 25.0f;

// A bus at the origin facing +x, with a driver's seat, a passenger view, two close-ups, a
// freely turning slot and a locked slot.
class VehicleCameraTest : public CameraFixture
{
protected:
    // Limits and slots are filled in before SetTarget and ResetView, so the first view starts out
    // from this configuration.
    void SetUp() override
    {
        CameraFixture::SetUp();
        m_pBus = CreateEntity(0, 0, 0);
        m_camera.minDistance = kMinDistance;
        m_camera.maxDistance = kMaxDistance;
        m_camera.minHeight = kMinHeight;
        m_camera.maxHeight = kMaxHeight;
        m_camera.accelerationMultiplier = 1.0f;
        m_camera.brakingMultiplier = kBraking;
        m_camera.maxBrakingValue = kMaxBraking;
        SetSlot(0, kDriverEye, 0, kDriverPitch, 60, 40);
        const float passenger[3] = {-300, 80, 180};
        SetSlot(1, passenger, 180, 0, 30, 20);
        const float mirror[3] = {250, -120, 160};
        SetSlot(3, mirror, -160, 0, 10, 10);
        SetSlot(4, mirror, 160, 0, 10, 10);
        // A negative yaw limit means no limit, so this slot can turn all the way round. Pitch is
        // still held to 30.
        SetSlot(5, passenger, 0, 0, -1, 30);
        SetSlot(6, passenger, 0, 0, 60, 30);
        m_camera.m_Views[6].m_bLockMouse = true;
        m_camera.SetTarget(m_pBus);
        m_camera.ResetView();
    }
    // Leaves the slot's animate and mouse lock flags alone; tests that need those set them on the
    // view directly.
    void SetSlot(int i, const float position[3], float yaw, float pitch, float maxYaw, float maxPitch)
    {
        CameraView& view = m_camera.m_Views[i];
        std::copy_n(position, 3, view.m_vPosition);
        view.m_vAngles[0] = yaw;
        view.m_vAngles[1] = pitch;
        view.m_fMaxYaw = maxYaw;
        view.m_fMaxPitch = maxPitch;
    }
    // The third input value is in thousands of distance units, so Wheel(300) passes 0.3. Positive
    // values zoom out.
    static CameraInput Wheel(float units) { return {0, 0, units / 1000.0f}; }
    // The bus drives along x by whole centimetres a frame (25 a frame is 15 m/s), so a steady
    // speed measures exactly steady.
    void Drive(float centimetresPerFrame, int n)
    {
        // A distance of zero still runs the frames with the bus standing still, which is how the
        // tests bring it to a sudden stop.
        for (int i = 0; i < n; ++i) {
            const float* p = m_pBus->GetPosition();
            m_pBus->SetPosition(p[0] + centimetresPerFrame, p[1], p[2]);
            Frame(m_camera);
        }
    }

    VisBaseEntity_cl* m_pBus = nullptr;
    VehicleCamera m_camera;
};

TEST_F(VehicleCameraTest, TheDriversViewSitsAtItsSlotAndFollowsTheBus)
{
    Frames(m_camera, 2);
    ExpectPosition(m_camera, kDriverEye[0], kDriverEye[1], kDriverEye[2]);
    EXPECT_NEAR(Pitch(m_camera.GetEntity()), kDriverPitch, 1e-2f);
    ExpectRenderCameraAt(m_camera);

    // Moved and turned together, so the slot offset has to be rotated before it is added. The eye
    // belongs at (3050, 1200, 200).
    m_pBus->SetPosition(3000, 1000, 50);
    m_pBus->SetOrientation(90, 0, 0);
    Frame(m_camera);
    // Turned a quarter: the eye's forward offset lies along +y, its left offset along -x.
    ExpectPosition(m_camera, 3000 - kDriverEye[1], 1000 + kDriverEye[0], 50 + kDriverEye[2]);
    EXPECT_NEAR(Yaw(m_camera.GetEntity()), 90.0f, 1e-2f);
    ExpectRenderCameraAt(m_camera);
}

TEST_F(VehicleCameraTest, TheOrbitCirclesTheBusAtTheZoomedDistanceAndHeight)
{
    m_camera.SetView(VehicleCamera::VIEW_ORBIT);
    // Entering the orbit starts it at the near end of its range, without any wheel turn.
    EXPECT_FLOAT_EQ(m_camera.m_fDistance, kMinDistance);
    Frame(m_camera);
    ExpectPosition(m_camera, -kMinDistance, 0, kMinHeight);
    // 200 up and 500 back make a downward pitch of about 21.8 degrees.
    EXPECT_NEAR(Pitch(m_camera.GetEntity()), std::atan2(kMinHeight, kMinDistance) * 180 / 3.14159265f, 1e-2f)
        << "it looks down at the bus";

    // 1500 more on top of 500 would be 2000, so the distance stops at 1500. The turn takes effect
    // in the following frame, hence the second one. Height rises along with distance and reaches
    // its own maximum at the same end.
    Frame(m_camera, Wheel(kMaxDistance)); // far past the end
    Frame(m_camera);
    EXPECT_FLOAT_EQ(m_camera.m_fDistance, kMaxDistance);
    ExpectPosition(m_camera, -kMaxDistance, 0, kMaxHeight);

    m_pBus->SetPosition(0, 2000, 0);
    // Behind the bus is now -y, so the camera belongs at y 2000 - 1500 = 500.
    m_pBus->SetOrientation(90, 0, 0);
    Frame(m_camera);
    ExpectPosition(m_camera, 0, 2000 - kMaxDistance, kMaxHeight);
    ExpectRenderCameraAt(m_camera);
}

TEST_F(VehicleCameraTest, TheOrbitPullsInBeforeAWallBetweenItAndTheBus)
{
    m_camera.SetView(VehicleCamera::VIEW_ORBIT);
    // Centred at x -310 and reaching 10 to either side, so the face towards the bus lies at -300.
    // The camera at -500 would be behind it.
    AddBox(-310, 0, 0, 10, 500, 1000);
    Frame(m_camera);
    ExpectPosition(m_camera, -300 + Camera::PULL_IN_MARGIN, 0, kMinHeight, 0.2f);
    ExpectRenderCameraAt(m_camera);
}

TEST_F(VehicleCameraTest, TheBusesOwnBodyDoesNotPullTheOrbitIn)
{
    m_camera.SetView(VehicleCamera::VIEW_ORBIT);
    // The box spans x -400 to -100, right across the line to the camera at -500. It is tied to
    // m_pBus, which is what lets the orbit ignore it.
    AddBox(-250, 0, 150, 150, 130, 160, m_pBus); // its rear, between the orbit's centre and the camera
    Frame(m_camera);
    ExpectPosition(m_camera, -kMinDistance, 0, kMinHeight);
}

TEST_F(VehicleCameraTest, ViewsInsideTheBusDoNotPullIn)
{
    // This box surrounds the driver's eye and is not tied to the bus, so it is the kind of view,
    // not the owner of the box, that keeps the camera in its seat.
    AddBox(0, 0, 150, 600, 130, 160);
    Frames(m_camera, 2);
    ExpectPosition(m_camera, kDriverEye[0], kDriverEye[1], kDriverEye[2]);
}

TEST_F(VehicleCameraTest, EqualMinimumAndMaximumDistancesGiveNoNaN)
{
    // When both limits are equal, a zoom fraction taken between them would divide by zero. Limits
    // in the wrong order have to give finite results too, but no particular place is expected of
    // them.
    const struct
    {
        const char* name;
        float minDistance, maxDistance;
    } cases[] = {{"equal", 800, 800}, {"both zero", 0, 0}, {"the wrong way round", 900, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_camera.minDistance = c.minDistance;
        m_camera.maxDistance = c.maxDistance;
        // The earlier row may have ended in either view. Leaving for the seat and coming back
        // enters the orbit afresh with the limits of this row.
        m_camera.SetView(VehicleCamera::VIEW_DRIVER);
        m_camera.SetView(VehicleCamera::VIEW_ORBIT);
        Frames(m_camera, 3, Wheel(200));
        Frames(m_camera, 3);
        EXPECT_TRUE(IsFinite(m_camera));
        EXPECT_TRUE(std::isfinite(RenderContext().GetFOVX()));
        // The wheel turns above may have led out of the orbit, so the height is checked only while
        // still in it. With no range to zoom through, the minimum height applies.
        if (c.minDistance == c.maxDistance && m_camera.GetView() == VehicleCamera::VIEW_ORBIT) {
            float p[4];
            m_camera.GetPosition(p);
            EXPECT_NEAR(p[2], kMinHeight, 0.05f);
        }
    }
}

TEST_F(VehicleCameraTest, ZoomingMovesBetweenTheSeatAndTheOrbit)
{
    Frame(m_camera);
    Frame(m_camera, Wheel(300));
    EXPECT_EQ(m_camera.GetView(), VehicleCamera::VIEW_DRIVER) << "the turn of the wheel is taken next frame";
    Frame(m_camera);
    EXPECT_EQ(m_camera.GetView(), VehicleCamera::VIEW_ORBIT);
    EXPECT_FLOAT_EQ(m_camera.m_fDistance, kMinDistance);

    // The orbit already stands at its minimum distance, so zooming in further leaves it for the
    // seat. The distance keeps its minimum and does not go below it.
    Frame(m_camera, Wheel(-300));
    Frame(m_camera);
    EXPECT_EQ(m_camera.GetView(), VehicleCamera::VIEW_DRIVER);
    EXPECT_FLOAT_EQ(m_camera.m_fDistance, kMinDistance);

    m_camera.SetView(1);
    // Zooming out of the seat leads to the orbit, but the same turn from a passenger view leads
    // only as far as the seat.
    Frame(m_camera, Wheel(300));
    Frame(m_camera);
    EXPECT_EQ(m_camera.GetView(), VehicleCamera::VIEW_DRIVER) << "other views go back to the seat first";
}

TEST_F(VehicleCameraTest, CloseUpViewsClipNearAndReturnToTheSeatOnAnyWheelTurn)
{
    // Gives the world a near clip of its own, so that the value restored after a close-up can be
    // told from the close-up's.
    ProvideWorldConfig("NearClipDistance=\"20\"");
    for (int closeUp : {3, 4}) {
        SCOPED_TRACE(closeUp);
        m_camera.SetView(closeUp);
        // Checked before any frame has run: SetView itself changes the near clip and leaves the
        // far clip as it was.
        EXPECT_FLOAT_EQ(RenderContext().GetNearClip(), VehicleCamera::CLOSE_UP_NEAR_CLIP);
        EXPECT_FLOAT_EQ(RenderContext().GetFarClip(), 32000.0f);
        Frame(m_camera);
        EXPECT_EQ(m_camera.GetView(), closeUp);
        // Even a thousandth of a normal unit, and inwards, is enough. Unlike the zoom between seat
        // and orbit, this takes effect within the same frame.
        Frame(m_camera, Wheel(-1));
        EXPECT_EQ(m_camera.GetView(), VehicleCamera::VIEW_DRIVER);
        EXPECT_FLOAT_EQ(RenderContext().GetNearClip(), 20.0f) << "the world's near clip again";
        EXPECT_FLOAT_EQ(RenderContext().GetFarClip(), 32000.0f);
    }
}

TEST_F(VehicleCameraTest, AMissingNearClipKeepsTheOldOne)
{
    // The configuration names no near clip, so on leaving the close-up there is nothing to restore
    // and its value stays in force.
    ProvideWorldConfig("FarClipDistance=\"9000\"");
    m_camera.SetView(3);
    m_camera.SetView(VehicleCamera::VIEW_DRIVER);
    EXPECT_FLOAT_EQ(RenderContext().GetNearClip(), VehicleCamera::CLOSE_UP_NEAR_CLIP);
}

TEST_F(VehicleCameraTest, ViewsOutsideTheSlotsAreIgnored)
{
    // One below the first slot, the first index past the last, and one far beyond. The view
    // already chosen stays in place.
    for (int view : {-1, VehicleCamera::VIEW_COUNT, 1000}) {
        m_camera.SetView(view);
        EXPECT_EQ(m_camera.GetView(), VehicleCamera::VIEW_DRIVER);
    }
    Frame(m_camera);
    EXPECT_TRUE(IsFinite(m_camera));
}

TEST_F(VehicleCameraTest, TheMouseTurnsEachSlotWithinItsLimits)
{
    // Moving the mouse left, a negative dx, turns the view to positive yaw, while pitch follows dy
    // with its sign. The free slot wraps instead of stopping: 500 degrees less a full turn is 140.
    // In the orbit dy is ignored, as its pitch comes from height and distance.
    const struct
    {
        const char* name;
        int view;
        bool paused;
        float dx, dy;
        float yaw, pitch;
    } cases[] = {
        {"seat, small turn", 0, false, -20, 10, 20, 10},
        {"seat, against the limits", 0, false, -500, -500, 60, -40},
        {"seat, the other way", 0, false, 500, 500, -60, 40},
        {"free slot turns round", 5, false, -500, 0, 140, 0},
        {"locked slot", 6, false, -20, 10, 0, 0},
        {"paused game", 0, true, -20, 10, 0, 0},
        {"orbit: no pitch", VehicleCamera::VIEW_ORBIT, false, -20, 10, 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_camera.SetView(c.view);
        // Clears the offsets the previous row left behind, so the expected angles count from zero.
        m_camera.ResetView();
        if (c.paused)
            Game().m_iFlags |= GameManager::FLAG_PAUSED;
        Frame(m_camera, {c.dx, c.dy, 0});
        // Cleared after every row, paused or not, so the next one runs unpaused.
        Game().m_iFlags &= ~GameManager::FLAG_PAUSED;
        EXPECT_NEAR(m_camera.m_fYawOffset, c.yaw, 1e-3f);
        EXPECT_NEAR(m_camera.m_fPitchOffset, c.pitch, 1e-3f);
    }
}

TEST_F(VehicleCameraTest, HardBrakingNarrowsTheViewAndLeansTheDriverForward)
{
    // Ten frames at one speed, so that the pull-away from rest no longer shows and the field of
    // view is back at the user's setting.
    Drive(kCruise, 10);
    EXPECT_FLOAT_EQ(RenderContext().GetFOVX(), kUserFOV) << "steady speed: no sway";

    Drive(0.0f, 1); // from 15 m/s to a standstill in one frame
    // The stop is hard enough to run into the cap, so the accumulator stands at exactly -2.
    EXPECT_FLOAT_EQ(m_camera.GetBrakingAccumulator(), -kMaxBraking);
    EXPECT_LT(m_camera.GetSmoothedSway(), 0.0f);
    EXPECT_LT(RenderContext().GetFOVX(), kUserFOV);
    // The sway is smoothed and needs a few frames to show in the eye's position. The bus stands
    // still meanwhile, so what is measured is the lean alone.
    Frames(m_camera, 5);
    float after[4];
    m_camera.GetPosition(after);
    EXPECT_GT(after[0] - m_pBus->GetPosition()[0], kDriverEye[0] + 0.1f) << "the eye moves forward";
    EXPECT_GT(Pitch(m_camera.GetEntity()), kDriverPitch) << "and looks down";
}

TEST_F(VehicleCameraTest, TheBrakingSwayRecoversByTwiceTheBrakingMultiplierPerFrame)
{
    Drive(kCruise, 10);
    Drive(0.0f, 1);
    ASSERT_FLOAT_EQ(m_camera.GetBrakingAccumulator(), -kMaxBraking);
    for (int frame = 1; frame <= 5; ++frame) {
        Frame(m_camera);
        // Recovery is 2 x 0.1 a frame, so the accumulator goes from -2 to -1.8 after one frame and
        // -1 after five.
        EXPECT_NEAR(m_camera.GetBrakingAccumulator(), -kMaxBraking + frame * 2 * kBraking, 1e-4f);
    }
    // Far more frames than the recovery needs: it has to end at zero and not run on past it, and
    // the smoothed field of view has to catch up.
    Frames(m_camera, 600);
    EXPECT_NEAR(m_camera.GetBrakingAccumulator(), 0.0f, 1e-6f);
    EXPECT_NEAR(RenderContext().GetFOVX(), kUserFOV, 0.01f);
}

TEST_F(VehicleCameraTest, OnlyTheDriversSeatSwaysAndATeleportIsNoCrash)
{
    m_camera.SetView(1);
    Drive(kCruise, 10);
    Drive(0.0f, 1);
    EXPECT_EQ(m_camera.GetSmoothedSway(), 0.0f) << "a passenger view does not sway";

    m_camera.SetView(VehicleCamera::VIEW_DRIVER);
    // Lets the camera see the bus at rest from the seat before the jump, so any sway afterwards
    // could come only from the jump.
    Drive(0.0f, 3);
    m_pBus->SetPosition(500000, 0, 0); // put elsewhere by the reset to the road
    // Two frames, because a jump could be misread twice: as a huge burst of speed, then as a dead
    // stop once the bus stays put.
    Frame(m_camera);
    Frame(m_camera);
    EXPECT_EQ(m_camera.GetSmoothedSway(), 0.0f);
}

TEST_F(VehicleCameraTest, GlidingSlotsGlideAndOthersJump)
{
    const struct
    {
        const char* name;
        bool animate;
        bool jumps;
    } cases[] = {{"both animate", true, false}, {"plain slots", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_camera.m_Views[0].m_bAnimate = m_camera.m_Views[1].m_bAnimate = c.animate;
        m_camera.SetView(VehicleCamera::VIEW_DRIVER);
        m_camera.ResetView();
        // Settles in the driver's seat, so the next view change starts from a known place.
        Frames(m_camera, 2);
        m_camera.SetView(1);
        Frame(m_camera);
        float p[4];
        m_camera.GetPosition(p);
        // The seat is at x 200 and the slot at -300, so x alone shows whether the camera arrived
        // in a single frame.
        const bool atSlot = std::fabs(p[0] - m_camera.m_Views[1].m_vPosition[0]) < 0.05f;
        EXPECT_EQ(atSlot, c.jumps);
        // Gliding or not, the camera has to end up at the slot.
        Frames(m_camera, 300);
        ExpectPosition(m_camera, -300, 80, 180, 0.1f);
    }
}

TEST_F(VehicleCameraTest, WhileGlidingTheMouseLookReturnsToTheCentre)
{
    m_camera.m_Views[0].m_bAnimate = m_camera.m_Views[1].m_bAnimate = true;
    // Well above the offset of 20 set below, so a smaller value afterwards comes from the glide
    // and not from the limit.
    m_camera.m_Views[1].m_fMaxYaw = 90;
    Frame(m_camera);
    m_camera.SetView(1);
    m_camera.m_fYawOffset = 20;
    Frame(m_camera);
    EXPECT_LT(m_camera.m_fYawOffset, 20.0f);
    // Still above zero after one frame: the look fades back and does not snap.
    EXPECT_GT(m_camera.m_fYawOffset, 0.0f);
}

TEST_F(VehicleCameraTest, TheMouseLookReturnsToTheCentreWhicheverWayTheNextViewTurns)
{
    const struct
    {
        const char* name;
        float yaw, pitch;
    } cases[] = {{"left", 30, 0}, {"right", -30, 0}, {"up", 0, 20}, {"down", 0, -20}};
    const float seat[3] = {-300, 80, 180};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both slots share one position, so the views differ in their angles alone.
        SetSlot(7, seat, 0, 0, 90, 30);
        SetSlot(8, seat, c.yaw, c.pitch, 90, 30);
        // Entered before the slots are set to animate, so the camera is placed here at once and
        // only the step to slot 8 glides.
        m_camera.SetView(7);
        m_camera.m_Views[7].m_bAnimate = m_camera.m_Views[8].m_bAnimate = true;
        m_camera.SetView(8);
        m_camera.m_fYawOffset = 20;
        Frame(m_camera);
        EXPECT_LT(m_camera.m_fYawOffset, 20.0f);
        // Switched off before going back to the seat, so the next row does not begin in the middle
        // of a glide.
        m_camera.m_Views[7].m_bAnimate = m_camera.m_Views[8].m_bAnimate = false;
        m_camera.SetView(VehicleCamera::VIEW_DRIVER);
    }
}

TEST_F(VehicleCameraTest, ARailVehiclesHeightIsFollowedWithALagExceptForJumps)
{
    // The lag belongs to rail vehicles and to small steps: a rise of 20 is smoothed, while one of
    // 40 counts as a jump and is followed at once.
    const struct
    {
        const char* name;
        bool rail;
        float rise;
        bool lags;
    } cases[] = {{"road vehicle", false, 20, false},
                 {"streetcar over a small rise", true, 20, true},
                 {"streetcar jumping up", true, 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_camera.m_bRailTarget = c.rail;
        m_pBus->SetPosition(0, 0, 0);
        // Long enough for a lagging height from the previous row to come back down before the new
        // rise.
        Frames(m_camera, 120);
        m_pBus->SetPosition(0, 0, c.rise);
        Frame(m_camera);
        float p[4];
        m_camera.GetPosition(p);
        const float settled = c.rise + kDriverEye[2];
        // Lagging means more than 1 below the final height, which is 170 for a rise of 20.
        EXPECT_EQ(p[2] < settled - 1.0f, c.lags) << "z " << p[2];
        Frames(m_camera, 120);
        m_camera.GetPosition(p);
        EXPECT_NEAR(p[2], settled, 0.05f);
    }
}

TEST_F(VehicleCameraTest, WithoutAVehicleItKeepsItsPlace)
{
    Frames(m_camera, 2);
    VisEntityManager::Instance().RemoveEntity(m_pBus);
    // The wheel turn would lead from the seat to the orbit if a bus were there. Without one the
    // last place is kept, and the render camera still gets it.
    Frame(m_camera, Wheel(300));
    ExpectPosition(m_camera, kDriverEye[0], kDriverEye[1], kDriverEye[2]);
    ExpectRenderCameraAt(m_camera);
}

TEST_F(VehicleCameraTest, AFrameWithoutTimeStaysFinite)
{
    Drive(kCruise, 5);
    // After moving 25 a frame the bus now stays put while no time passes. Speed worked out from
    // that frame would divide by zero or look like a full stop.
    VTimer::Instance().Freeze();
    Frame(m_camera);
    EXPECT_TRUE(IsFinite(m_camera));
    EXPECT_FLOAT_EQ(RenderContext().GetFOVX(), kUserFOV) << "no time passed, so nothing was braked";
    EXPECT_EQ(m_camera.GetSmoothedSway(), 0.0f);
}

} // namespace
