/*
 * Turns a model's collision triangles into scaled points in metres and computes the volume they
 * enclose.
 */
#include "engine/physics/PhysicsModelTriangles.h"

#include "engine/core/VisCollisionTriangles.h"
#include "engine/physics/PhysicsConversions.h"

namespace engine::detail {

// Each triangle spans a tetrahedron with the origin, of signed volume a·(b×c) / 6; on a closed
// surface the parts outside cancel. The unit points on x, y and z, in that order, add 1/6, and the
// reverse winding subtracts it.
float ModelTriangles::Volume() const
{
    btScalar fSixTimes = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const btVector3 &a = vertices[size_t(indices[i])], &b = vertices[size_t(indices[i + 1])],
                        &c = vertices[size_t(indices[i + 2])];
        fSixTimes += a.dot(b.cross(c));
    }
    return float(fSixTimes / 6);
}

ModelTriangles CollectTriangles(const VisModel_cl& model, const btVector3& scaling)
{
    static const float origin[3] = {0, 0, 0};
    const VisCollisionTriangles collected(model, VisMatrix3x3(), origin);
    const std::vector<float>& points = collected.GetVertices();
    ModelTriangles triangles;
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        triangles.vertices.push_back(ToPhysics(&points[i]) * scaling);
    triangles.indices = collected.GetIndices();
    return triangles;
}

} // namespace engine::detail
