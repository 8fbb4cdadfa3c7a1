#include "engine/core/VisCollisionToolkit_cl.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace {

// The point in the entity's unscaled model frame.
void ToModelFrame(const VisBaseEntity_cl& entity, const float world[3], float local[3])
{
    const float* position = entity.GetPosition();
    const float offset[3] = {world[0] - position[0], world[1] - position[1], world[2] - position[2]};
    entity.GetRotationMatrix().Inverted().Transform(offset, local);
    const float* scaling = entity.GetScaling();
    for (int i = 0; i < 3; ++i)
        local[i] = scaling[i] != 0.0f ? local[i] / scaling[i] : 0.0f;
}

// The nearest entry parameter along the segment (0 at start, 1 at end) into this entity's box or
// those of its children down to the given depth; fBest keeps the smallest found so far.
bool TraceHierarchy(const float start[3], const float end[3], const VisBaseEntity_cl& entity, int iLevels,
                    float& fBest)
{
    bool bHit = false;
    if (const VisModel_cl* pModel = entity.HasModel() ? entity.GetMesh() : nullptr) {
        float a[3], b[3], fEnter = 0.0f;
        ToModelFrame(entity, start, a);
        ToModelFrame(entity, end, b);
        if (pModel->GetCollisionBoundingBox().IntersectsSegment(a, b, fEnter) && fEnter <= fBest) {
            fBest = fEnter;
            bHit = true;
        }
    }
    if (iLevels == 0)
        return bHit;
    for (const VisObject3D_cl* pChild : entity.GetChildren())
        if (const auto* pEntity = dynamic_cast<const VisBaseEntity_cl*>(pChild))
            bHit = TraceHierarchy(start, end, *pEntity, iLevels - 1, fBest) || bHit;
    return bHit;
}

// Where along the segment (0 at a, 1 at b) it meets the triangle, seen from either side; false
// for a miss, a triangle without area or a segment in its plane.
bool IntersectTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3 (&corner)[3], float& fAlong)
{
    const glm::vec3 direction = b - a;
    const glm::vec3 edge1 = corner[1] - corner[0], edge2 = corner[2] - corner[0];
    const glm::vec3 p = glm::cross(direction, edge2);
    const float fDeterminant = glm::dot(edge1, p);
    if (!(std::fabs(fDeterminant) > 1e-12f))
        return false;
    const glm::vec3 toStart = a - corner[0];
    const float u = glm::dot(toStart, p) / fDeterminant;
    const glm::vec3 q = glm::cross(toStart, edge1);
    const float v = glm::dot(direction, q) / fDeterminant;
    const float t = glm::dot(edge2, q) / fDeterminant;
    if (!(u >= 0.0f && v >= 0.0f && u + v <= 1.0f && t >= 0.0f && t <= 1.0f))
        return false;
    fAlong = t;
    return true;
}

// The nearest meeting with the primitive's triangles; fBest keeps the smallest found so far.
bool TracePrimitive(const glm::vec3& a, const glm::vec3& b, const VisModel_cl::Primitive& primitive,
                    const glm::mat4& toWorld, float& fBest)
{
    bool bHit = false;
    const std::vector<uint32_t>& indices = primitive.indices;
    const size_t count = primitive.positions.size();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] >= count || indices[t + 1] >= count || indices[t + 2] >= count)
            continue; // a broken triangle is left out, as the collision leaves it out
        glm::vec3 corner[3];
        for (size_t k = 0; k < 3; ++k)
            corner[k] = glm::vec3(toWorld * glm::vec4(primitive.positions[indices[t + k]], 1.0f));
        float fAlong = 0.0f;
        if (IntersectTriangle(a, b, corner, fAlong) && fAlong <= fBest) {
            fBest = fAlong;
            bHit = true;
        }
    }
    return bHit;
}

// The instance's rotation (with its scaling) and position as one transform.
glm::mat4 PlacementOf(const VisStaticMeshInstance_cl& instance)
{
    glm::mat4 placement(1.0f);
    for (int column = 0; column < 3; ++column) {
        float axis[3] = {0, 0, 0}, turned[3];
        axis[column] = 1.0f;
        instance.GetRotationMatrix().Transform(axis, turned);
        placement[column] = glm::vec4(glm::make_vec3(turned), 0.0f);
    }
    placement[3] = glm::vec4(glm::make_vec3(instance.GetPosition()), 1.0f);
    return placement;
}

} // namespace

bool VisCollisionToolkit_cl::TraceLineSubmesh(const float start[3], const float end[3],
                                              const VisStaticSubmeshInstance_cl& submesh, float& fDistance)
{
    const VisStaticMeshInstance_cl* pInstance = submesh.GetMeshInstance();
    const VisModel_cl* pModel =
        pInstance && pInstance->GetMesh() ? pInstance->GetMesh()->GetModel() : nullptr;
    if (!pModel)
        return false;
    const glm::vec3 a = glm::make_vec3(start), b = glm::make_vec3(end);
    const glm::mat4 placement = PlacementOf(*pInstance);
    float fBest = 1.0f;
    bool bHit = false;
    for (const VisModel_cl::Node& node : pModel->GetNodes()) {
        if (!node.drawn || node.mesh < 0 || node.mesh >= int(pModel->GetMeshes().size()))
            continue;
        const glm::mat4 toWorld = placement * node.world;
        for (const VisModel_cl::Primitive& primitive : pModel->GetMeshes()[size_t(node.mesh)].primitives)
            if (primitive.surface == submesh.GetIndex())
                bHit = TracePrimitive(a, b, primitive, toWorld, fBest) || bHit;
    }
    if (!bHit)
        return false;
    fDistance = fBest * glm::length(b - a);
    return true;
}

bool VisCollisionToolkit_cl::TraceLineEntity(const float start[3], const float end[3],
                                             const VisBaseEntity_cl& entity, float& fDistance)
{
    float fBest = 1.0f;
    if (!TraceHierarchy(start, end, entity, TRACE_CHILD_LEVELS, fBest))
        return false;
    const float d[3] = {end[0] - start[0], end[1] - start[1], end[2] - start[2]};
    fDistance = fBest * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return true;
}
