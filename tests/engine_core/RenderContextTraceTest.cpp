// The direction a pick ray takes through a point of the screen: straight along the camera's
// forward axis at the centre, towards the field of view's edges at the corners, turned with the
// camera and as long as asked.
#include "engine/core/VVideo.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisRenderContext_cl.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace {

constexpr float kEpsilon = 1e-3f;

class RenderContextTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = VVideo::GetConfig();
        m_spContext = new VisRenderContext_cl;
        m_spContext->SetCameraPosition(100, 200, 300);
    }
    void TearDown() override { VVideo::GetConfig() = m_saved; }

    glm::vec3 Trace(float x, float y, float fLength) const
    {
        float direction[3];
        m_spContext->GetTraceDirection(x, y, fLength, direction);
        return {direction[0], direction[1], direction[2]};
    }

    VVideoConfig m_saved;
    VSmartPtr<VisRenderContext_cl> m_spContext;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], kEpsilon * 100.0f) << "component " << i;
}

TEST_F(RenderContextTrace, TheCentreLooksAheadAndTheCornersAlongTheEdgesOfTheFieldOfView)
{
    // Forward is x, side (left) is y, up is z. The screen's corners lie at tan(fov / 2) of the
    // forward distance to the side and up: 90 degrees across is 1 either way, and the height
    // follows from the aspect unless it is given.
    const struct
    {
        const char* name;
        int width, height;
        float fovX, fovY;
        float x, y;        // on the screen, pixels from the top left
        glm::vec3 towards; // forward, left, up, before scaling to the length
    } cases[] = {
        {"centre, 4:3", 1024, 768, 90, 0, 512, 384, {1, 0, 0}},
        {"top left, 4:3", 1024, 768, 90, 0, 0, 0, {1, 1, 0.75f}},
        {"top right, 4:3", 1024, 768, 90, 0, 1024, 0, {1, -1, 0.75f}},
        {"bottom left, 4:3", 1024, 768, 90, 0, 0, 768, {1, 1, -0.75f}},
        {"bottom right, 4:3", 1024, 768, 90, 0, 1024, 768, {1, -1, -0.75f}},
        {"centre, 16:9", 1920, 1080, 60, 0, 960, 540, {1, 0, 0}},
        {"top left, 16:9 at 60 degrees", 1920, 1080, 60, 0, 0, 0, {1, 0.57735f, 0.57735f * 9 / 16}},
        {"bottom right, vertical field given", 800, 600, 90, 60, 800, 600, {1, -1, -0.57735f}},
        {"a quarter in from the left", 800, 600, 90, 0, 200, 300, {1, 0.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VVideo::GetConfig().m_iXRes = c.width;
        VVideo::GetConfig().m_iYRes = c.height;
        m_spContext->SetFOV(c.fovX, c.fovY);
        ExpectNear(Trace(c.x, c.y, 500.0f), glm::normalize(c.towards) * 500.0f);
    }
}

TEST_F(RenderContextTrace, TheDirectionTurnsWithTheCameraOfTheContextItSeesThrough)
{
    VVideo::GetConfig().m_iXRes = 800;
    VVideo::GetConfig().m_iYRes = 800;
    VSmartPtr<VisRenderContext_cl> spCamera = new VisRenderContext_cl;
    spCamera->SetCameraRotation(VisMath_cl::EulerToMatrix(90, 0, 0)); // looking along +y, left is -x
    m_spContext->SetCameraFrom(spCamera.GetPtr());
    m_spContext->SetFOV(90.0f);
    ExpectNear(Trace(400, 400, 100.0f), {0, 100, 0});
    ExpectNear(Trace(0, 400, 100.0f), glm::normalize(glm::vec3(-1, 1, 0)) * 100.0f);
    ExpectNear(Trace(400, 0, 100.0f), glm::normalize(glm::vec3(0, 1, 1)) * 100.0f);
}

} // namespace
