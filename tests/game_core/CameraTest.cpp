/*
 * Steps cameras through single frames and checks where they end up, what the main render camera
 * shows and what happens when an entity they depend on vanishes. CameraFixture supplies the scene,
 * the simulated input and the helpers Frame, ExpectPosition and ExpectRenderCameraAt. A typical
 * test places the camera's entity by hand, adds wall boxes, runs Frame and compares positions. The
 * first group tests the bare Camera and its pull-in; the last runs one table of mouse turns over
 * the camera kinds whose yaw wraps.
 */
#include "CameraFixture.h"

#include "engine/base/VFourCC.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/camera/SpectatorCamera.h"
#include "game/core/camera/VehicleCamera.h"

#include <functional>
#include <memory>

namespace {

// With the target at the origin this puts the pivot at (0, 0, 170), so a camera placed at z =
// kHeight lies level with it.
constexpr float kHeight = 170.0f;

// A bare camera with pull-in round a target at the origin, its entity placed by hand: the
// common step alone, as every camera ends with it.
class CameraBaseTest : public CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        m_pTarget = CreateEntity(0, 0, 0);
        m_camera = std::make_unique<Camera>(VFourCC("TEST"));
        m_camera->SetTarget(m_pTarget);
        m_camera->m_fHeightOffset = kHeight;
        m_camera->m_iFlags = Camera::FLAG_PULL_IN;
    }
    void TearDown() override
    {
        // The camera goes before the fixture's own teardown, the reverse of the order in SetUp.
        // The target is a plain pointer into the scene and is not deleted here.
        m_camera.reset();
        CameraFixture::TearDown();
    }
    void PlaceCamera(float x, float y, float z) const
    {
        const float p[3] = {x, y, z};
        m_camera->SetPosition(p);
    }

    VisBaseEntity_cl* m_pTarget = nullptr;
    std::unique_ptr<Camera> m_camera;
};

TEST_F(CameraBaseTest, TheCameraEntityIsAnInvisibleIdleEntityAtTheOrigin)
{
    const Camera camera(VFourCC("TEST"));
    const VisBaseEntity_cl* pEntity = camera.GetEntity();
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->GetTypeId(), &VisBaseEntity_cl::s_Type);
    EXPECT_EQ(pEntity->GetVisibleBitmask(), 0u);
    EXPECT_FALSE(pEntity->GetCastShadows());
    EXPECT_FALSE(pEntity->GetThinkFunctionStatus());
    float p[4];
    camera.GetPosition(p);
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_EQ(p[1], 0.0f);
    EXPECT_EQ(p[2], 0.0f);
    EXPECT_EQ(p[3], 1.0f);
    EXPECT_EQ(camera.GetType(), VFourCC("TEST"));
}

TEST_F(CameraBaseTest, EveryCameraKindCarriesItsTypeTag)
{
    // Player and vehicle cameras share one tag, so GetType alone cannot tell them apart.
    EXPECT_EQ(PlayerCamera().GetType(), VFourCC("COMB"));
    EXPECT_EQ(VehicleCamera().GetType(), VFourCC("COMB"));
    EXPECT_EQ(SpectatorCamera().GetType(), VFourCC("SPEC"));
}

TEST_F(CameraBaseTest, DeletingACameraRemovesItsEntityFromTheScene)
{
    const int before = VisEntityManager::Instance().GetEntityCount();
    auto camera = std::make_unique<Camera>(VFourCC("TEST"));
    // After the deletion this pointer is only a key for Contains and must not be dereferenced.
    const VisBaseEntity_cl* pEntity = camera->GetEntity();
    EXPECT_EQ(VisEntityManager::Instance().GetEntityCount(), before + 1);
    camera.reset();
    EXPECT_FALSE(VisEntityManager::Instance().Contains(pEntity));
    EXPECT_EQ(VisEntityManager::Instance().GetEntityCount(), before);
}

TEST_F(CameraBaseTest, ACameraDeletedInsideAFrameLeavesTheSceneAtTheFramesEnd)
{
    VisEntityManager& entities = VisEntityManager::Instance();
    auto camera = std::make_unique<Camera>(VFourCC("TEST"));
    const VisBaseEntity_cl* pEntity = camera->GetEntity();
    // Between BeginFrame and EndFrame the scene may put off the real removal, but Contains must
    // deny the entity at once.
    entities.BeginFrame();
    camera.reset();
    EXPECT_FALSE(entities.Contains(pEntity)) << "already on its way out";
    entities.EndFrame();
    EXPECT_FALSE(entities.Contains(pEntity));
}

TEST_F(CameraBaseTest, ACameraWhoseEntityIsGoneCanStillBeDeleted)
{
    auto camera = std::make_unique<Camera>(VFourCC("TEST"));
    VisEntityManager::Instance().RemoveAll();
    EXPECT_EQ(camera->GetEntity(), nullptr);
    camera.reset(); // must not touch the entity that the scene already destroyed
}

TEST_F(CameraBaseTest, ACameraWhoseEntityWasRemovedMakesItAgainWhereItWas)
{
    PlaceCamera(-300, 20, 170);
    VisEntityManager::Instance().RemoveEntity(m_camera->GetEntity());
    // The entity is already gone here, so the position has to come from the camera itself. The
    // next Frame builds a new entity from it, again with an empty visible bitmask.
    ExpectPosition(*m_camera, -300, 20, 170);
    Frame(*m_camera);
    ASSERT_NE(m_camera->GetEntity(), nullptr);
    EXPECT_EQ(m_camera->GetEntity()->GetVisibleBitmask(), 0u);
    ExpectPosition(*m_camera, -300, 20, 170);
    ExpectRenderCameraAt(*m_camera);
}

TEST_F(CameraBaseTest, TheMainRenderCameraTakesTheEntityUnlessTheCameraYields)
{
    PlaceCamera(-300, 0, 170);
    m_camera->GetEntity()->SetOrientation(30, 10, 0);
    Frame(*m_camera);
    ExpectRenderCameraAt(*m_camera);
    EXPECT_TRUE(RenderContext().GetCameraRotation().IsNear(m_camera->GetEntity()->GetRotationMatrix()));

    // The render camera must keep the -300 of the frame before, although the yielding camera
    // itself has moved to -200.
    m_camera->m_iFlags |= Camera::FLAG_YIELD;
    PlaceCamera(-200, 0, 170);
    Frame(*m_camera);
    EXPECT_FLOAT_EQ(RenderContext().GetCameraPosition()[0], -300.0f);
}

TEST_F(CameraBaseTest, PullInStopsTheCameraInFrontOfWhatLiesBetweenItAndThePivot)
{
    // The camera sits 300 behind the pivot; each wall is 20 thick, so its near face is at x + 10.
    int otherOwner = 0;
    // Expected x is the wall's near face plus the margin, which is 15 by the message of the
    // vanishing test below: -150 + 10 + 15 = -125. The wall at -310 has its face exactly at the
    // camera and still pushes it to -285, while the one at -400 is out of reach. The wall at y =
    // 200 spans 150 to 250 and misses the line. For the wall at -17 the sum would be -7 + 15 = 8,
    // past the pivot, so the result stops at 0.
    const struct
    {
        const char* name;
        float wallX, wallY;
        bool ownedByTarget;
        float expectedX;
    } cases[] = {
        {"a wall between", -150, 0, false, -140 + Camera::PULL_IN_MARGIN},
        {"a wall just behind the camera", -310, 0, false, -300 + Camera::PULL_IN_MARGIN},
        {"a wall well behind the camera", -400, 0, false, -300},
        {"a wall beside the line", -150, 200, false, -300},
        {"the target's own body", -150, 0, true, -300},
        {"a wall nearer than the margin", -17, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The owner pointer is how pull-in recognises the target's own body and passes through it.
        // The address of otherOwner serves merely as one that is not the target.
        void* owner = c.ownedByTarget ? static_cast<void*>(m_pTarget) : &otherOwner;
        const int wall = AddBox(c.wallX, c.wallY, kHeight, 10, 50, 300, owner);
        PlaceCamera(-300, 0, kHeight);
        Frame(*m_camera);
        ExpectPosition(*m_camera, c.expectedX, 0, kHeight, 0.2f);
        ExpectRenderCameraAt(*m_camera);
        // A wall left standing would also stop the camera in the cases that follow.
        vPhysXModule::Instance().RemoveStaticBox(wall);
    }
}

TEST_F(CameraBaseTest, PullInFollowsTheLineFromThePivotInAnyDirection)
{
    // Above and behind the target, looking down: the wall stops it on the same slanted line.
    AddBox(-150, 0, 0, 10, 500, 1000);
    PlaceCamera(-300, 0, kHeight + 300);
    Frame(*m_camera);
    // The margin is measured along the slanted line, so only its x share counts: 300 / 424.3,
    // about 0.71. With a margin of 15 that gives -140 + 10.6 = -129.4.
    const float pulledX = -140 + Camera::PULL_IN_MARGIN * 300 / std::hypot(300.0f, 300.0f);
    float p[4];
    m_camera->GetPosition(p);
    EXPECT_NEAR(p[0], pulledX, 0.2f);
    EXPECT_NEAR(p[2] - kHeight, -p[0], 0.2f) << "still on the 45-degree line";
}

TEST_F(CameraBaseTest, WithoutPullInTheCameraIgnoresWalls)
{
    m_camera->m_iFlags = 0;
    AddBox(-150, 0, kHeight, 10, 50, 300);
    PlaceCamera(-300, 0, kHeight);
    Frame(*m_camera);
    ExpectPosition(*m_camera, -300, 0, kHeight);
}

TEST_F(CameraBaseTest, ThePlayersCharacterVanishesWhileTheCameraIsPulledCloseToThePivot)
{
    GivePlayerCharacter(m_pTarget);
    // The near face is at -30 and the margin brings the camera to -15, close enough to hide the
    // character. Once the wall is removed, the view bit has to come back.
    const int wall = AddBox(-40, 0, kHeight, 10, 50, 300);
    PlaceCamera(-300, 0, kHeight);
    Frame(*m_camera);
    EXPECT_EQ(m_pTarget->GetVisibleBitmask() & Camera::MAIN_VIEW_BIT, 0u) << "15 units from the pivot";
    EXPECT_NE(m_pTarget->GetVisibleBitmask() & ~Camera::MAIN_VIEW_BIT, 0u) << "only the main view bit goes";

    vPhysXModule::Instance().RemoveStaticBox(wall);
    PlaceCamera(-300, 0, kHeight);
    Frame(*m_camera);
    EXPECT_NE(m_pTarget->GetVisibleBitmask() & Camera::MAIN_VIEW_BIT, 0u);
}

TEST_F(CameraBaseTest, ACameraOnItsPivotStaysThereWithoutNaN)
{
    GivePlayerCharacter(m_pTarget);
    AddBox(-150, 0, kHeight, 10, 50, 300);
    // The line from pivot to camera has zero length here, so normalising it without a check would
    // divide by zero. Distance zero also counts as close, hence the hidden character.
    PlaceCamera(0, 0, kHeight);
    Frame(*m_camera);
    ExpectPosition(*m_camera, 0, 0, kHeight);
    EXPECT_EQ(m_pTarget->GetVisibleBitmask() & Camera::MAIN_VIEW_BIT, 0u);
}

TEST_F(CameraBaseTest, ATargetThatLeavesTheSceneIsDropped)
{
    // This wall would stop a camera that still had its target, so staying at -300 proves that the
    // target was dropped.
    AddBox(-150, 0, kHeight, 10, 50, 300);
    VisEntityManager::Instance().RemoveEntity(m_pTarget);
    EXPECT_EQ(m_camera->GetTarget(), nullptr);
    PlaceCamera(-300, 0, kHeight);
    Frame(*m_camera);
    SCOPED_TRACE("no target, no pull-in");
    ExpectPosition(*m_camera, -300, 0, kHeight);
    ExpectRenderCameraAt(*m_camera);
}

TEST_F(CameraBaseTest, ATargetThatIsNotAnEntityIsFollowedAsItIs)
{
    VisObject3D_cl marker;
    m_camera->SetTarget(&marker);
    AddBox(-150, 0, kHeight, 10, 50, 300);
    PlaceCamera(-300, 0, kHeight);
    Frame(*m_camera);
    EXPECT_EQ(m_camera->GetTarget(), &marker);
    ExpectPosition(*m_camera, -140 + Camera::PULL_IN_MARGIN, 0, kHeight, 0.2f);
    // The marker is a local while m_camera lives until TearDown, so the target is cleared before
    // the marker dies.
    m_camera->SetTarget(nullptr);
}

// Mouse look wraps past a full turn keeping the rest of the turn, on every camera that wraps.
struct WrapCase
{
    const char* name;
    // Builds a fresh camera already in the mode where its yaw wraps; the spectator camera has no
    // use for the target.
    std::function<std::unique_ptr<Camera>(VisBaseEntity_cl* pTarget)> make;
    float sign; // how the mouse's x moves the yaw offset
};

class CameraYawWrapTest : public CameraFixture
{
};

TEST_F(CameraYawWrapTest, YawWrapsKeepTheRemainder)
{
    const WrapCase cases[] = {
        {"player camera, free look",
         [](VisBaseEntity_cl* pTarget) -> std::unique_ptr<Camera> {
             auto camera = std::make_unique<PlayerCamera>();
             camera->minDistance = camera->m_fDistance = 120;
             camera->maxDistance = 300;
             camera->SetTarget(pTarget);
             camera->SetView(PlayerCamera::VIEW_OUTSIDE);
             Input().mouseButtonDown[1] = 1;
             return camera;
         },
         -1.0f},
        {"vehicle camera, orbit",
         [](VisBaseEntity_cl* pTarget) -> std::unique_ptr<Camera> {
             auto camera = std::make_unique<VehicleCamera>();
             camera->minDistance = 500;
             camera->maxDistance = 1500;
             camera->SetTarget(pTarget);
             camera->SetView(VehicleCamera::VIEW_ORBIT);
             return camera;
         },
         -1.0f},
        {"vehicle camera, unlimited slot",
         [](VisBaseEntity_cl* pTarget) -> std::unique_ptr<Camera> {
             auto camera = std::make_unique<VehicleCamera>();
             // A negative limit means no limit, so the yaw wraps here instead of stopping at an
             // end.
             camera->m_Views[0].m_fMaxYaw = -1.0f;
             camera->SetTarget(pTarget);
             return camera;
         },
         -1.0f},
        {"spectator camera",
         [](VisBaseEntity_cl*) -> std::unique_ptr<Camera> { return std::make_unique<SpectatorCamera>(); },
         1.0f},
    };
    const struct
    {
        // Whole turns go and the sign stays: 350 + 20 = 370 gives 10, -350 - 20 = -370 gives -10,
        // and 100 + 725 = 825 loses two turns to give 105. A wrap that reset to zero, or took off
        // a single turn, would fail here.
        float start, turn, expected;
    } turns[] = {{350, 20, 10}, {-350, -20, -10}, {359, 1, 0}, {100, 725, 105}, {0, -365, -5}};
    for (const auto& c : cases) {
        for (const auto& t : turns) {
            SCOPED_TRACE(std::string(c.name) + ", from " + std::to_string(t.start) + " by " +
                         std::to_string(t.turn));
            VisBaseEntity_cl* pTarget = CreateEntity(0, 0, 0);
            std::unique_ptr<Camera> camera = c.make(pTarget);
            Frame(*camera);
            camera->m_fYawOffset = t.start;
            // Multiplying by the sign cancels the camera's own direction: with -1 a turn of 20 is
            // sent as -20, and the yaw still grows by 20.
            Frame(*camera, {c.sign * t.turn, 0, 0});
            EXPECT_NEAR(camera->m_fYawOffset, t.expected, 1e-3f);
            // Lifts the button that the free look case holds down, so it does not leak into the
            // next camera.
            Input().mouseButtonDown[1] = 0;
        }
    }
}

} // namespace
