// Where a scene object, a box or a render context's camera is and which way it faces, as glm
// vectors, so that code working out places and offsets writes vector arithmetic instead of loops
// over x, y and z. The objects keep their float[3] interfaces; these cross over to them.
#pragma once

#include "engine/base/VVector.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisObject3D_cl.h"
#include "engine/core/VisRenderContext_cl.h"

inline glm::vec3 PositionOf(const VisObject3D_cl& object)
{
    return ToVec3(object.GetPosition());
}

// The object's forward axis, the first column of its rotation.
inline glm::vec3 DirectionOf(const VisObject3D_cl& object)
{
    float direction[3];
    object.GetDirection(direction);
    return ToVec3(direction);
}

inline void PlaceAt(VisObject3D_cl& object, const glm::vec3& position)
{
    object.SetPosition(position.x, position.y, position.z);
}

inline glm::vec3 CentreOf(const VisBoundingBox& box)
{
    return (ToVec3(box.min) + ToVec3(box.max)) * 0.5f;
}

inline glm::vec3 SizeOf(const VisBoundingBox& box)
{
    return ToVec3(box.max) - ToVec3(box.min);
}

// A camera's eye and the way it looks (its rotation's first column).
struct VCameraVectors
{
    glm::vec3 position;
    glm::vec3 direction;
};

inline VCameraVectors
CameraOf(const VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext())
{
    float direction[3];
    context.GetCameraRotation().GetColumn(0, direction);
    return {ToVec3(context.GetCameraPosition()), ToVec3(direction)};
}
