/*
 * Grows boxes and tests points and segments against them, axis by axis. A segment is cut against
 * the three slabs in turn, each narrowing the parameter range the previous ones left, and it hits
 * if some range remains. An empty box has min above max, which the segment test and the box form
 * of Expand must rule out first.
 */
#include "engine/core/VisBoundingBox.h"

#include <algorithm>
#include <cmath>

namespace {

// Clips the segment's parameter range [t0, t1] against one slab; false when nothing is left.
bool ClipToSlab(float start, float delta, float slabMin, float slabMax, float& t0, float& t1)
{
    // A segment parallel to the slab has no crossing to divide for: it lies inside for its whole
    // length or misses.
    if (delta == 0.0f)
        return start >= slabMin && start <= slabMax;
    float tNear = (slabMin - start) / delta;
    float tFar = (slabMax - start) / delta;
    // A segment running towards smaller values meets the max face first.
    if (tNear > tFar)
        std::swap(tNear, tFar);
    // From 0 to 10 through a slab of 2 to 4, the range becomes 0.2 to 0.4.
    t0 = std::max(t0, tNear);
    t1 = std::min(t1, tFar);
    return t0 <= t1;
}

} // namespace

VisBoundingBox::VisBoundingBox(const float vMin[3], const float vMax[3])
{
    std::copy(vMin, vMin + 3, min);
    std::copy(vMax, vMax + 3, max);
}

bool VisBoundingBox::IsValid() const
{
    return min[0] <= max[0] && min[1] <= max[1] && min[2] <= max[2];
}

void VisBoundingBox::Expand(const float point[3])
{
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], point[i]);
        max[i] = std::max(max[i], point[i]);
    }
}

void VisBoundingBox::Expand(const VisBoundingBox& box)
{
    // The corners of an empty box would otherwise stretch this one to its huge start values.
    if (!box.IsValid())
        return;
    Expand(box.min);
    Expand(box.max);
}

bool VisBoundingBox::Contains(const float point[3], bool bInclusive) const
{
    for (int i = 0; i < 3; ++i) {
        const bool inside =
            bInclusive ? point[i] >= min[i] && point[i] <= max[i] : point[i] > min[i] && point[i] < max[i];
        if (!inside)
            return false;
    }
    return true;
}

bool VisBoundingBox::IntersectsSegment(const float a[3], const float b[3]) const
{
    float fEnter = 0.0f;
    return IntersectsSegment(a, b, fEnter);
}

bool VisBoundingBox::IntersectsSegment(const float a[3], const float b[3], float& fEnter) const
{
    // The swap in ClipToSlab would turn an inverted box into a huge solid one.
    if (!IsValid())
        return false;
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (!ClipToSlab(a[i], b[i] - a[i], min[i], max[i], t0, t1))
            return false;
    }
    // Written only on a hit; a miss leaves the caller's value.
    fEnter = t0;
    return true;
}

float VisBoundingBox::GetHorizontalDistance(const float point[3]) const
{
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    // For a footprint of 0 to 10 both ways, the point (13, 14) gives offsets 3 and 4, so a
    // distance of 5.
    const float dx = point[0] - std::clamp(point[0], min[0], std::max(min[0], max[0]));
    const float dy = point[1] - std::clamp(point[1], min[1], std::max(min[1], max[1]));
    return std::sqrt(dx * dx + dy * dy);
}
