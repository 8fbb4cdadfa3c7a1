// The triangles a static mesh instance collides with, placed in the world: the model's collision
// node when it holds triangles, else every drawn node's, each through its node's transform and
// then the instance's rotation (scaling included) and position. Built once when the instance
// enters the static collision world.
#pragma once

#include "engine/core/VisMatrix3x3.h"

#include <vector>

class VisModel_cl;

class VisStaticCollisionMesh
{
public:
    VisStaticCollisionMesh(const VisModel_cl& model, const VisMatrix3x3& rotation, const float position[3]);

    // x, y, z triples in world units.
    const std::vector<float>& GetVertices() const { return m_vertices; }
    // Three per triangle, into the vertices.
    const std::vector<int>& GetIndices() const { return m_indices; }
    bool IsEmpty() const { return m_indices.empty(); }

private:
    void AddNode(const VisModel_cl& model, int iNode);
    void AddPoint(const float point[3]);

    VisMatrix3x3 m_rotation;
    float m_position[3];
    std::vector<float> m_vertices;
    std::vector<int> m_indices;
};
