/*
 * Builds view and projection matrices from a render context's camera and turns image points back
 * into world directions. FromContext tests the clip planes and the field of view separately, so an
 * unusable value in one group does not discard the other. TraceDirection reads the finished
 * matrices back, undoing the projection's scale and then the view's rotation.
 */
#include "engine/core/VSceneCamera.h"

#include "engine/core/VisRenderContext_cl.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

// What a context starts with; used when its own values cannot make a projection.
constexpr float kDefaultFOV = 90.0f;
constexpr float kDefaultNear = 5.0f;
constexpr float kDefaultFar = 32000.0f;
constexpr float kMaxFOV = 179.0f;

bool IsUsableFOV(float fDegrees)
{
    // The limits keep the tangent of half the angle positive and finite, which the projection
    // divides by.
    return std::isfinite(fDegrees) && fDegrees > 0.0f && fDegrees <= kMaxFOV;
}

glm::vec3 Column(const VisMatrix3x3& rotation, int iColumn)
{
    float v[3];
    rotation.GetColumn(iColumn, v);
    return {v[0], v[1], v[2]};
}

// Rows of the world-to-eye rotation: eye x is the camera's right (minus its side, which points
// left), eye y its up, eye z its back.
glm::mat4 ViewMatrix(const VisMatrix3x3& rotation, const glm::vec3& position)
{
    // glm indexes a matrix by column first, so the loops below lay each of these axes along a row.
    const glm::vec3 axes[3] = {-Column(rotation, 1), Column(rotation, 2), -Column(rotation, 0)};
    glm::mat4 view(1.0f);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            view[column][row] = axes[row][column];
        // The camera's position measured along this axis, negated, so that the camera itself lands
        // on the eye's origin.
        view[3][row] = -glm::dot(axes[row], position);
    }
    return view;
}

glm::mat4 Projection(float fFovX, float fFovY, float fNear, float fFar)
{
    glm::mat4 projection(0.0f);
    projection[0][0] = 1.0f / std::tan(glm::radians(fFovX) / 2);
    projection[1][1] = 1.0f / std::tan(glm::radians(fFovY) / 2);
    // Together with the next two entries this takes eye z = -near to depth -1 and z = -far to +1,
    // once divided by w = -z.
    projection[2][2] = -(fFar + fNear) / (fFar - fNear);
    projection[2][3] = -1.0f;
    projection[3][2] = -2.0f * fFar * fNear / (fFar - fNear);
    return projection;
}

} // namespace

float VSceneCamera::VerticalFOV(float fHorizontal, float fVertical, float fAspect)
{
    if (fVertical != 0.0f)
        return fVertical;
    // The aspect divides the tangent, not the angle: 90 degrees across at an aspect of 2 gives
    // about 53.1 degrees, not 45.
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(fHorizontal) / 2) / fAspect));
}

VSceneCamera VSceneCamera::FromContext(const VisRenderContext_cl& context, int iWidth, int iHeight)
{
    VSceneCamera camera;
    const float* pPosition = context.GetCameraPosition();
    camera.position = glm::vec3(pPosition[0], pPosition[1], pPosition[2]);
    camera.view = ViewMatrix(context.GetCameraRotation(), camera.position);

    float fNear = context.GetNearClip(), fFar = context.GetFarClip();
    if (!(std::isfinite(fNear) && std::isfinite(fFar) && fNear > 0.0f && fFar > fNear)) {
        fNear = kDefaultNear;
        fFar = kDefaultFar;
        camera.lensDefaulted = true;
    }
    const float fAspect = float(std::max(iWidth, 1)) / float(std::max(iHeight, 1));
    float fFovX = context.GetFOVX();
    // The 0 standing in for an unusable horizontal angle fails the next test too. A vertical angle
    // can fail by itself, for example when derived for a very tall image, and then both angles are
    // replaced.
    float fFovY = IsUsableFOV(fFovX) ? VerticalFOV(fFovX, context.GetFOVY(), fAspect) : 0.0f;
    if (!IsUsableFOV(fFovX) || !IsUsableFOV(fFovY)) {
        fFovX = kDefaultFOV;
        fFovY = VerticalFOV(fFovX, 0.0f, fAspect);
        camera.lensDefaulted = true;
    }
    camera.farClip = fFar;
    camera.projection = Projection(fFovX, fFovY, fNear, fFar);
    camera.viewProjection = camera.projection * camera.view;
    return camera;
}

glm::vec3 VSceneCamera::TraceDirection(float fScreenX, float fScreenY, int iWidth, int iHeight) const
{
    // Pixels become -1 to 1 across the image: x = 600 of 800 gives 0.5. The y line is flipped
    // because rows count downwards while eye y points up.
    const float fNdcX = 2.0f * fScreenX / float(std::max(iWidth, 1)) - 1.0f;
    const float fNdcY = 1.0f - 2.0f * fScreenY / float(std::max(iHeight, 1));
    const glm::vec3 eye(fNdcX / projection[0][0], fNdcY / projection[1][1], -1.0f);
    // The view's rotation turns world into eye axes; its transpose turns them back.
    return glm::normalize(glm::transpose(glm::mat3(view)) * eye);
}
