// Every camera the mouse turns, as the player meets it: the pointer moving up the screen looks up
// unless the input settings invert the vertical axis, and the tilt stops at its limit, never
// taking the camera under the ground the player stands on.
#include "CameraFixture.h"

#include "game/core/camera/PlayerCamera.h"
#include "game/core/camera/SpectatorCamera.h"
#include "game/core/camera/VehicleCamera.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

// The on-foot camera as the player object builds it.
constexpr float kMinDistance = 120.0f, kMaxDistance = 300.0f, kEyeHeight = 170.0f;
// The driver's seat of a bus, with the mouse free to tilt it this far either way.
constexpr float kSeatMaxPitch = 40.0f;
// One frame of the pointer moving up the screen (the window's y grows downwards).
constexpr float kUp = -10.0f;
constexpr float kFarUp = -5000.0f;
// Air the outside view keeps under it at the least, in centimetres: its near plane stays clear of
// the street.
constexpr float kAirBelow = 10.0f;

struct CameraCase
{
    const char* name;
    std::function<std::unique_ptr<Camera>(VisBaseEntity_cl& target)> make;
    // How far above the horizon the camera can look, in degrees.
    float upLimit;
};

std::unique_ptr<Camera> OnFoot(VisBaseEntity_cl& character, int iView, float fDistance)
{
    auto camera = std::make_unique<PlayerCamera>();
    camera->SetTarget(&character);
    camera->minDistance = kMinDistance;
    camera->maxDistance = kMaxDistance;
    camera->m_fHeightOffset = kEyeHeight;
    camera->SetView(iView);
    camera->m_fDistance = fDistance;
    return camera;
}

std::unique_ptr<Camera> Seat(VisBaseEntity_cl& bus)
{
    auto camera = std::make_unique<VehicleCamera>();
    camera->minDistance = 500.0f;
    camera->maxDistance = 1500.0f;
    CameraView& seat = camera->m_Views[VehicleCamera::VIEW_DRIVER];
    seat.m_vPosition[0] = 200.0f;
    seat.m_vPosition[2] = 150.0f;
    seat.m_fMaxYaw = 60.0f;
    seat.m_fMaxPitch = kSeatMaxPitch;
    camera->SetTarget(&bus);
    camera->ResetView();
    return camera;
}

std::unique_ptr<Camera> Spectator(VisBaseEntity_cl& target)
{
    auto camera = std::make_unique<SpectatorCamera>();
    const float* at = target.GetPosition();
    const float eye[3] = {at[0], at[1], at[2] + kEyeHeight}, ahead[3] = {1, 0, 0};
    camera->Place(eye, ahead);
    return camera;
}

const CameraCase kCameras[] = {
    {"on foot, outside", [](auto& t) { return OnFoot(t, PlayerCamera::VIEW_OUTSIDE, kMinDistance); }, 65.0f},
    {"on foot, first person", [](auto& t) { return OnFoot(t, PlayerCamera::VIEW_FIRST_PERSON, 0.0f); },
     85.0f},
    {"driver's seat", Seat, kSeatMaxPitch},
    {"spectator", Spectator, 89.0f},
};

class MouseLookTest : public CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        m_pTarget = CreateEntity(0, 0, 0);
        GivePlayerCharacter(m_pTarget);
    }

    // The main render camera's elevation above the horizon, in degrees.
    static float Elevation()
    {
        float forward[3];
        RenderContext().GetCameraRotation().GetColumn(0, forward);
        return std::asin(std::clamp(forward[2], -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
    }
    static float Height(const Camera& camera)
    {
        float p[4];
        camera.GetPosition(p);
        return p[2];
    }
    static void SetInverted(bool bInverted)
    {
        Input().mouseFlags = bInverted ? Input().mouseFlags | InputManager::MOUSE_INVERT_Y_AXIS
                                       : Input().mouseFlags & ~InputManager::MOUSE_INVERT_Y_AXIS;
    }

    VisBaseEntity_cl* m_pTarget = nullptr;
};

TEST_F(MouseLookTest, MovingTheMouseUpLooksUpUnlessTheVerticalAxisIsInverted)
{
    for (const CameraCase& c : kCameras) {
        for (const bool inverted : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (inverted ? ", inverted" : ", not inverted"));
            SetInverted(inverted);
            const std::unique_ptr<Camera> camera = c.make(*m_pTarget);
            Frame(*camera);
            const float level = Elevation();
            Frame(*camera, {0, kUp, 0});
            if (inverted)
                EXPECT_LT(Elevation(), level - 5.0f) << "the mouse up looks down";
            else
                EXPECT_GT(Elevation(), level + 5.0f) << "the mouse up looks up";
        }
    }
}

TEST_F(MouseLookTest, TheTiltStopsAtItsLimitEitherWay)
{
    for (const CameraCase& c : kCameras) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Camera> camera = c.make(*m_pTarget);
        Frame(*camera);
        const float level = Elevation();
        Frame(*camera, {0, kFarUp, 0});
        EXPECT_NEAR(Elevation(), level + c.upLimit, 0.05f);
        Frame(*camera, {0, kFarUp, 0});
        EXPECT_NEAR(Elevation(), level + c.upLimit, 0.05f) << "further up changes nothing";
        Frame(*camera, {0, -2.0f * kFarUp, 0});
        EXPECT_NEAR(Elevation(), level - c.upLimit, 0.05f) << "and as far down";
    }
}

// Looking up swings the outside view down behind the player: zoomed out as far as it goes, it
// stops before the camera reaches the ground under his feet, with nothing there to pull it in.
TEST_F(MouseLookTest, LookingUpNeverTakesTheOutsideViewUnderTheGround)
{
    for (const float distance : {kMinDistance, 200.0f, kMaxDistance}) {
        SCOPED_TRACE(testing::Message() << "distance " << distance);
        const std::unique_ptr<Camera> camera = OnFoot(*m_pTarget, PlayerCamera::VIEW_OUTSIDE, distance);
        Frame(*camera, {0, kFarUp, 0});
        EXPECT_GT(Height(*camera), kAirBelow);
        EXPECT_GT(Elevation(), 20.0f) << "but it still looks up";
        const float limit = Elevation();
        Frame(*camera, {0, kFarUp, 0});
        EXPECT_NEAR(Elevation(), limit, 0.05f) << "further up changes nothing";
    }
}

} // namespace
