// The GL scene camera worked out from a render context: where world points land on the screen
// with the engine's camera convention (forward, side = left, up; z up), and the lens defaults.
#include "engine/core/VSceneCamera.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisRenderContext_cl.h"

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Cases print as their names in test listings.
template <class Case>
requires requires(const Case& c)
{
    c.name;
}
// The constraint limits this to types with a name member, so other values keep GoogleTest's own
// printing.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

constexpr float kEpsilon = 1e-4f;
// Twice as wide as high; the expected vertical positions below depend on this aspect of 2.
constexpr int kWidth = 800, kHeight = 400;

struct Projected
{
    float x, y, depth; // normalised device coordinates
    // Dividing by a negative w mirrors a point, so one behind the camera can still get x and y
    // that look on screen. Check this before trusting them.
    bool inFront;      // w > 0: not behind the camera
};

// The camera stands at (100, 200, 300) and looks along +x until a test turns it, so a point's
// distance ahead is its x minus 100.
class SceneCamera : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spContext = new VisRenderContext_cl;
        m_spContext->SetCameraPosition(100, 200, 300);
        m_spContext->SetFOV(90.0f);
        m_spContext->SetClipPlanes(10.0f, 10000.0f);
    }

    // Builds the camera anew on each call, so a test may change the context between two
    // projections. The point must not lie in the camera's own plane, where w is 0.
    Projected Project(float x, float y, float z) const
    {
        const VSceneCamera camera = VSceneCamera::FromContext(*m_spContext, kWidth, kHeight);
        const glm::vec4 clip = camera.viewProjection * glm::vec4(x, y, z, 1.0f);
        return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w, clip.w > 0.0f};
    }

    VSmartPtr<VisRenderContext_cl> m_spContext;
};

TEST_F(SceneCamera, APointStraightAheadLandsInTheCentreAndOneBehindIsClipped)
{
    const Projected ahead = Project(1100, 200, 300);
    EXPECT_TRUE(ahead.inFront);
    EXPECT_NEAR(ahead.x, 0.0f, kEpsilon);
    EXPECT_NEAR(ahead.y, 0.0f, kEpsilon);
    EXPECT_GT(ahead.depth, -1.0f);
    EXPECT_LT(ahead.depth, 1.0f);
    EXPECT_FALSE(Project(-900, 200, 300).inFront);
}

TEST_F(SceneCamera, SideIsLeftAndUpIsUpOnTheScreen)
{
    // 1000 ahead and 500 to the left (+y), which is half-way to the left edge. The point above is
    // 200 up at the same distance.
    const Projected left = Project(1100, 700, 300);
    EXPECT_LT(left.x, 0.0f);
    EXPECT_NEAR(left.y, 0.0f, kEpsilon);
    const Projected above = Project(1100, 200, 500);
    EXPECT_GT(above.y, 0.0f);
    EXPECT_NEAR(above.x, 0.0f, kEpsilon);
}

TEST_F(SceneCamera, TheCameraTurnsWithItsRotation)
{
    // The turn carries left from +y to -x, so right is now +x, and a point's distance ahead is its
    // y minus 200.
    m_spContext->SetCameraRotation(VisMath_cl::EulerToMatrix(90, 0, 0)); // now looking along +y
    const Projected ahead = Project(100, 1200, 300);
    EXPECT_TRUE(ahead.inFront);
    EXPECT_NEAR(ahead.x, 0.0f, kEpsilon);
    EXPECT_NEAR(ahead.y, 0.0f, kEpsilon);
    // Half as far to the right (-x, the turned side's opposite) as ahead: half-way to the edge.
    EXPECT_NEAR(Project(600, 1200, 300).x, 0.5f, kEpsilon);
}

TEST_F(SceneCamera, TheHorizontalFieldOfViewSpansTheWidthAndTheAspectGivesTheHeight)
{
    // 90 degrees across: 45 degrees to the right is the right edge. The screen is twice as wide
    // as high, so the top edge is at atan(1/2) above the axis.
    EXPECT_NEAR(Project(1100, 200 - 1000, 300).x, 1.0f, kEpsilon);
    EXPECT_NEAR(Project(1100, 200, 300 + 500).y, 1.0f, kEpsilon);
    // With a vertical angle given, the aspect no longer decides the height: the top edge moves
    // from 500 to 1000 up at a distance of 1000, as tan(45 degrees) is 1.
    m_spContext->SetFOV(90.0f, 90.0f);
    EXPECT_NEAR(Project(1100, 200, 300 + 1000).y, 1.0f, kEpsilon);
}

TEST_F(SceneCamera, TheClipPlanesBoundTheDepthRange)
{
    // 110 is 10 ahead, on the near plane, and gives depth -1; 10100 is 10000 ahead, on the far
    // plane, and gives 1. A point 100 further on exceeds 1.
    EXPECT_NEAR(Project(110, 200, 300).depth, -1.0f, kEpsilon);
    EXPECT_NEAR(Project(10100, 200, 300).depth, 1.0f, 1e-3f);
    EXPECT_GT(Project(10200, 200, 300).depth, 1.0f);
}

// A fovY of 0 is a usable value that leaves the height to the aspect. The last field says whether
// the camera should report that it fell back on defaults.
struct LensCase
{
    const char* name;
    float fovX, fovY, nearClip, farClip;
    bool defaulted;
};

class SceneCameraLens : public SceneCamera, public ::testing::WithParamInterface<LensCase>
{
};

TEST_P(SceneCameraLens, UnusableValuesAreReplacedByTheDefaults)
{
    const LensCase& c = GetParam();
    m_spContext->SetFOV(c.fovX, c.fovY);
    m_spContext->SetClipPlanes(c.nearClip, c.farClip);
    const VSceneCamera camera = VSceneCamera::FromContext(*m_spContext, kWidth, kHeight);
    EXPECT_EQ(camera.lensDefaulted, c.defaulted);
    // Looks at all sixteen entries, because a NaN or infinite lens value may spread to any of
    // them.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_TRUE(std::isfinite(camera.projection[i][j]));
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The unusable cases keep the rest of the lens sound, so that each tests one check. NaN needs its
// own case, since it compares false with both ends of a range. The names become part of the test
// names, which is why they have no spaces.
INSTANTIATE_TEST_SUITE_P(Lenses, SceneCameraLens,
                         ::testing::Values(LensCase{"usable", 70, 0, 5, 32000, false},
                                           LensCase{"bothAngles", 70, 50, 5, 32000, false},
                                           LensCase{"zeroFov", 0, 0, 5, 32000, true},
                                           LensCase{"nanFov", kNaN, 0, 5, 32000, true},
                                           LensCase{"wideFov", 200, 0, 5, 32000, true},
                                           LensCase{"badVertical", 70, -10, 5, 32000, true},
                                           LensCase{"zeroNear", 90, 0, 0, 32000, true},
                                           LensCase{"farBeforeNear", 90, 0, 100, 50, true},
                                           LensCase{"infiniteFar", 90, 0, 5, INFINITY, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneCameraFOV, TheVerticalAngleFollowsTheAspectUnlessGiven)
{
    EXPECT_NEAR(VSceneCamera::VerticalFOV(90, 0, 1), 90.0f, kEpsilon);
    // With aspect 2 the tangent of the half angle is halved: 2 x atan(1 / 2) is about 53.13
    // degrees.
    EXPECT_NEAR(VSceneCamera::VerticalFOV(90, 0, 2), 2 * std::atan(0.5f) * 180 / 3.14159265f, 1e-3f);
    EXPECT_NEAR(VSceneCamera::VerticalFOV(90, 60, 2), 60.0f, kEpsilon);
}

TEST(SceneCameraSize, AZeroSizedTargetStillProjects)
{
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl;
    // Dividing 0 by 0 would give a NaN aspect and spoil the vertical scale in projection[1][1].
    // The lens itself is sound, so the defaulted flag must stay false.
    const VSceneCamera camera = VSceneCamera::FromContext(*spContext, 0, 0);
    EXPECT_FALSE(camera.lensDefaulted);
    EXPECT_TRUE(std::isfinite(camera.projection[1][1]));
}

} // namespace
