#include "engine/physics/PhysicsModelTriangles.h"

#include "engine/core/VisModel_cl.h"
#include "engine/physics/PhysicsConversions.h"

#include <glm/vec4.hpp>

#include <cmath>

namespace engine::detail {

namespace {

void AddNode(const VisModel_cl& model, const VisModel_cl::Node& node, const btVector3& scaling,
             ModelTriangles& triangles)
{
    if (node.mesh < 0 || node.mesh >= int(model.GetMeshes().size()))
        return;
    for (const auto& primitive : model.GetMeshes()[size_t(node.mesh)].primitives) {
        const int iFirst = int(triangles.vertices.size());
        for (const glm::vec3& p : primitive.positions)
            triangles.vertices.push_back(ToPhysics(glm::vec3(node.world * glm::vec4(p, 1.0f))) * scaling);
        const auto& idx = primitive.indices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const size_t n = primitive.positions.size();
            if (idx[t] >= n || idx[t + 1] >= n || idx[t + 2] >= n)
                continue; // a broken triangle is left out, not the model
            for (size_t k = 0; k < 3; ++k)
                triangles.indices.push_back(iFirst + int(idx[t + k]));
        }
    }
}

} // namespace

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
    ModelTriangles triangles;
    const auto& nodes = model.GetNodes();
    const int iCollision = model.GetCollisionNode();
    if (iCollision >= 0 && iCollision < int(nodes.size())) {
        AddNode(model, nodes[size_t(iCollision)], scaling, triangles);
        if (!triangles.IsEmpty())
            return triangles;
        triangles = ModelTriangles(); // an empty collision node: as the collision box, the drawn model
    }
    for (const auto& node : nodes)
        if (node.drawn)
            AddNode(model, node, scaling, triangles);
    return triangles;
}

} // namespace engine::detail
