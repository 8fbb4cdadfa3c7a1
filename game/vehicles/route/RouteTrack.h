// One polyline of a rail route network: its name links the route file's record to the point
// file's, its neighbours at both ends are tracks of the same network by 1-based position. The
// cursors copy its points; the switches close it as the branch not to take.
#pragma once

#include <glm/vec4.hpp>

#include <string>
#include <vector>

class RouteSystem;

class RouteTrack
{
public:
    static constexpr float SEARCH_DISTANCE = 1000000.0f; // nothing farther is ever found

    // Index of the point nearest to the position, not counting a point exactly on it. When that
    // is point 0 the last point is taken instead if it is strictly nearer than point 0.
    int FindNearestPoint(const glm::vec4& position) const;
    void DebugDraw() const;

    int GetPointCount() const { return static_cast<int>(points.size()); }
    bool HasPoints() const { return !points.empty(); }
    const glm::vec4& FirstPoint() const { return points.front(); }
    const glm::vec4& LastPoint() const { return points.back(); }
    // Whether the first or the last point lies less than fRadius from the point (w not counted).
    bool HasEndNear(const glm::vec4& point, float fRadius) const;

    std::string name;
    unsigned int id = 0; // shown by the debug view only
    // Neighbours at the first (prev) and last (next) end; left is the primary, right the one
    // taken when a switch closes the primary; 0 or less is none.
    int prevLeft = 0;
    int prevRight = 0;
    int nextLeft = 0;
    int nextRight = 0;
    bool closedBySwitch = false;
    unsigned int switchID = 0;
    std::vector<glm::vec4> points; // x, y, z in world units; w carried along
    RouteSystem* system = nullptr;
};
