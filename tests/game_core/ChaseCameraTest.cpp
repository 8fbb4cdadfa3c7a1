/*
 * Checks that a chase camera copies position and axes from the entity it is given, every frame,
 * and passes them on to the main render camera. When that entity is absent or has been removed,
 * the camera's fallback position and orientation take over. A running conversation suspends the
 * whole step, render camera included.
 */
#include "CameraFixture.h"

#include "engine/base/VFourCC.h"
#include "game/core/camera/ChaseCamera.h"

namespace {

class ChaseCameraTest : public CameraFixture
{
};

TEST_F(ChaseCameraTest, ItTakesItsCameraObjectsPositionAndAxesEveryFrame)
{
    VisBaseEntity_cl* pCameraObject = CreateEntity(100, 200, 300, 45);
    ChaseCamera camera(pCameraObject);
    EXPECT_EQ(camera.GetType(), VFourCC("CHAS"));
    EXPECT_EQ(camera.GetEntity()->GetParent(), pCameraObject);
    Frame(camera);
    ExpectPosition(camera, 100, 200, 300);
    EXPECT_NEAR(Yaw(camera.GetEntity()), 45.0f, 1e-3f);

    pCameraObject->SetPosition(-50, 0, 20);
    pCameraObject->SetOrientation(-90, 15, 0);
    Frame(camera);
    ExpectPosition(camera, -50, 0, 20);
    EXPECT_TRUE(camera.GetEntity()->GetRotationMatrix().IsNear(pCameraObject->GetRotationMatrix()));
    ExpectRenderCameraAt(camera);
    EXPECT_TRUE(RenderContext().GetCameraRotation().IsNear(pCameraObject->GetRotationMatrix()));
}

TEST_F(ChaseCameraTest, WithoutItsCameraObjectItShowsTheFallback)
{
    const struct
    {
        const char* name;
        bool withObject;
    } cases[] = {{"never had one", false}, {"its object left the scene", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VisBaseEntity_cl* pCameraObject = c.withObject ? CreateEntity(100, 200, 300) : nullptr;
        ChaseCamera camera(pCameraObject);
        camera.m_vFallbackPosition[0] = 10;
        camera.m_vFallbackPosition[2] = 900;
        camera.m_vFallbackOrientation[0] = 30;
        Frame(camera);
        // The first Frame has already followed the living object, so this covers the switch to the
        // fallback in mid-use, not just a camera that starts without one.
        if (pCameraObject) {
            VisEntityManager::Instance().RemoveEntity(pCameraObject);
            Frame(camera);
        }
        ExpectPosition(camera, 10, 0, 900);
        EXPECT_NEAR(Yaw(camera.GetEntity()), 30.0f, 1e-3f);
        ExpectRenderCameraAt(camera);
    }
}

TEST_F(ChaseCameraTest, ItStandsStillWhileAConversationRuns)
{
    VisBaseEntity_cl* pCameraObject = CreateEntity(100, 0, 0);
    ChaseCamera camera(pCameraObject);
    Frame(camera);
    // Index 0 already counts as a running conversation. The object and the render camera are both
    // moved afterwards, so a step that still ran would overwrite the 1 checked below.
    ConversationManager::Instance().m_iCurrentConversation = 0;
    pCameraObject->SetPosition(500, 0, 0);
    RenderContext().SetCameraPosition(1, 2, 3);
    Frame(camera);
    EXPECT_FLOAT_EQ(RenderContext().GetCameraPosition()[0], 1.0f) << "not even the render camera moves";
}

} // namespace
