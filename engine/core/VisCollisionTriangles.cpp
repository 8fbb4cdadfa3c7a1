/*
 * Flattens a model's primitives into one vertex list and one index list, with each point already
 * placed. The constructor does all the work through AddNode, first for the collision node and
 * then, when that yields no triangle, for the drawn nodes. AddPoint applies the placement.
 */
#include "engine/core/VisCollisionTriangles.h"

#include "engine/core/VisModel_cl.h"

#include <glm/vec4.hpp>

VisCollisionTriangles::VisCollisionTriangles(const VisModel_cl& model, const VisMatrix3x3& rotation,
                                             const float position[3])
    : m_rotation(rotation), m_position{position[0], position[1], position[2]}
{
    if (model.GetCollisionNode() >= 0 && model.GetCollisionNode() < int(model.GetNodes().size()))
        AddNode(model, model.GetCollisionNode());
    if (!IsEmpty())
        return;
    // Points are stored before their triangles are checked, so vertices can exist without any
    // index; clearing them leaves no unreferenced points.
    m_vertices.clear(); // a collision node without a whole triangle: the drawn model, as its box does
    for (int i = 0; i < int(model.GetNodes().size()); ++i)
        if (model.GetNodes()[size_t(i)].drawn)
            AddNode(model, i);
}

void VisCollisionTriangles::AddNode(const VisModel_cl& model, int iNode)
{
    const VisModel_cl::Node& node = model.GetNodes()[size_t(iNode)];
    if (node.mesh < 0 || node.mesh >= int(model.GetMeshes().size()))
        return;
    for (const VisModel_cl::Primitive& primitive : model.GetMeshes()[size_t(node.mesh)].primitives) {
        // Indices count from the primitive's own first point. After a primitive of 4 points, first
        // is 4 and a local index 2 is stored as 6.
        const int first = int(m_vertices.size() / 3);
        for (const glm::vec3& position : primitive.positions) {
            const glm::vec4 inModel = node.world * glm::vec4(position, 1.0f);
            const float point[3] = {inModel.x, inModel.y, inModel.z};
            AddPoint(point);
        }
        const std::vector<uint32_t>& indices = primitive.indices;
        const size_t count = primitive.positions.size();
        // Leftover indices that make no whole triangle are ignored: 7 indices give two triangles.
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            if (indices[t] >= count || indices[t + 1] >= count || indices[t + 2] >= count)
                continue; // a broken triangle is left out, not the model
            for (size_t k = 0; k < 3; ++k)
                m_indices.push_back(first + int(indices[t + k]));
        }
    }
}

void VisCollisionTriangles::AddPoint(const float point[3])
{
    float world[3];
    // Rotation comes before the offset, so the position itself is neither turned nor scaled.
    m_rotation.Transform(point, world);
    for (int i = 0; i < 3; ++i)
        m_vertices.push_back(world[i] + m_position[i]);
}
