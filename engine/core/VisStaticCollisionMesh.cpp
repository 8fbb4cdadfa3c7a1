/*
 * Gathers a model's triangles into one vertex list and one index list in world space, all within
 * the constructor. AddNode applies the node's transform and AddPoint the instance's.
 */
#include "engine/core/VisStaticCollisionMesh.h"

#include "engine/core/VisModel_cl.h"

#include <glm/vec4.hpp>

VisStaticCollisionMesh::VisStaticCollisionMesh(const VisModel_cl& model, const VisMatrix3x3& rotation,
                                               const float position[3])
    : m_rotation(rotation), m_position{position[0], position[1], position[2]}
{
    if (model.GetCollisionNode() >= 0)
        AddNode(model, model.GetCollisionNode());
    // Emptiness is judged by indices, so a collision node without triangles falls through to the
    // drawn nodes.
    if (!IsEmpty())
        return;
    for (int i = 0; i < int(model.GetNodes().size()); ++i)
        if (model.GetNodes()[size_t(i)].drawn)
            AddNode(model, i);
}

void VisStaticCollisionMesh::AddNode(const VisModel_cl& model, int iNode)
{
    const VisModel_cl::Node& node = model.GetNodes()[size_t(iNode)];
    if (node.mesh < 0)
        return;
    for (const VisModel_cl::Primitive& primitive : model.GetMeshes()[size_t(node.mesh)].primitives) {
        // Each primitive's indices start at 0, so they are shifted by the vertices already stored.
        // After a primitive of 4 vertices the list holds 12 floats, first is 4, and index 2
        // becomes 6.
        const int first = int(m_vertices.size() / 3);
        for (const glm::vec3& position : primitive.positions) {
            const glm::vec4 inModel = node.world * glm::vec4(position, 1.0f);
            const float point[3] = {inModel.x, inModel.y, inModel.z};
            AddPoint(point);
        }
        for (uint32_t index : primitive.indices)
            m_indices.push_back(first + int(index));
    }
}

void VisStaticCollisionMesh::AddPoint(const float point[3])
{
    float world[3];
    m_rotation.Transform(point, world);
    for (int i = 0; i < 3; ++i)
        m_vertices.push_back(world[i] + m_position[i]);
}
