// The triangles a model collides with, carried into place: those of its collision node when it
// holds any, else every drawn node's, each through its node's transform and then a rotation
// (scaling included) and a position. A static mesh instance hands these to the physics world;
// any other body made of a model's triangles can take them with its own scaling and no offset.
#pragma once

#include "engine/core/VisMatrix3x3.h"

#include <vector>

class VisModel_cl;

class VisCollisionTriangles
{
public:
    VisCollisionTriangles(const VisModel_cl& model, const VisMatrix3x3& rotation, const float position[3]);

    // x, y, z triples, in world units for a placement in the world.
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
