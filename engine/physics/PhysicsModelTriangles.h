// The triangles a model gives the physics world (VisCollisionTriangles: its collision node's, else
// the drawn ones), scaled, in Bullet's metres in the model's own frame.
#pragma once

#include <LinearMath/btVector3.h>

#include <vector>

class VisModel_cl;

namespace engine::detail {

struct ModelTriangles
{
    std::vector<btVector3> vertices;
    std::vector<int> indices; // three per triangle
    bool IsEmpty() const { return indices.empty(); }
    // Of the closed surface the triangles bound (cubic metres); 0 or less when they bound none.
    float Volume() const;
};

ModelTriangles CollectTriangles(const VisModel_cl& model, const btVector3& scaling);

} // namespace engine::detail
