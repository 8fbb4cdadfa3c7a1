// The view and projection of a render context's camera in the renderer's conventions: the
// engine's camera looks along its forward column with z up, the renderer's eye looks down -z
// with y up (as in GL). Pure math, so that it is checked without a GL context.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class VisRenderContext_cl;

struct VSceneCamera
{
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    float farClip = 0.0f;
    // True when the context's field of view or clip planes could not be used and defaults stood
    // in for them.
    bool lensDefaulted = false;

    // A size of 0 is taken as 1 pixel.
    static VSceneCamera FromContext(const VisRenderContext_cl& context, int iWidth, int iHeight);

    // The unit direction from the camera through a point of its image, in pixels from the top
    // left of an image of the size the camera was made for (a size of 0 taken as 1 pixel).
    glm::vec3 TraceDirection(float fScreenX, float fScreenY, int iWidth, int iHeight) const;

    // Degrees; a vertical field of view of 0 follows from the horizontal one and the aspect.
    static float VerticalFOV(float fHorizontal, float fVertical, float fAspect);
};
