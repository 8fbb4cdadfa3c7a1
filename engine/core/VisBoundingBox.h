// An axis-aligned box in world units: zone extents, the scene's extents and the streaming's
// ray test. A default box is empty (contains nothing) until a point or a box is added.
#pragma once

struct VisBoundingBox
{
    float min[3] = {1e30f, 1e30f, 1e30f};
    float max[3] = {-1e30f, -1e30f, -1e30f};

    VisBoundingBox() = default;
    VisBoundingBox(const float vMin[3], const float vMax[3]);

    // False for the empty box; a box with min == max (one point) is valid.
    bool IsValid() const;
    void Reset() { *this = VisBoundingBox(); }
    void Expand(const float point[3]);
    void Expand(const VisBoundingBox& box);

    // Inclusive: points on the faces are inside; exclusive: only points strictly within.
    bool Contains(const float point[3], bool bInclusive = true) const;
    // True when any point of the segment from a to b lies in the box, faces included.
    bool IntersectsSegment(const float a[3], const float b[3]) const;
    // As above, with where the segment enters: 0 at a, 1 at b (0 when a is inside).
    bool IntersectsSegment(const float a[3], const float b[3], float& fEnter) const;
    // Length of the (x, y) offset from the point to the box's footprint: 0 above or below it.
    float GetHorizontalDistance(const float point[3]) const;
};
