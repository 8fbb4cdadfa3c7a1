// A place on a route network that a rail vehicle moves along its tracks: it walks the polyline
// point by point, turns smoothly through the corners, and crosses onto the neighbouring track
// that the switches leave open. Each rail vehicle owns one for its body and one per bogie.
#pragma once

#include "game/vehicles/route/SegmentInterpolator.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

class RouteSystem;
class RouteTrack;

class RouteCursor
{
public:
    static constexpr float JOIN_RADIUS = 10.0f; // track ends this close are joined
    static constexpr int MAX_POINTS_PER_STEP = 50;
    static constexpr int ON_TRACK = 0;
    static constexpr int END_BEFORE_FIRST = 1;
    static constexpr int END_AFTER_LAST = 2;

    void Init(RouteTrack* pTrack, RouteSystem* pSystem, RouteTrack* pNextTrack, int iStartPoint);
    // The next track decides the order the track is driven in: its end touching the track's
    // first point means the track is driven from its last point. A track without points, or a
    // start point it does not hold, leaves the cursor where it is, stopped for good, with a
    // warning naming the route file.
    void PlaceOnTrack(RouteTrack* pTrack, RouteTrack* pNextTrack);
    // The neighbour at the end the cursor leaves, or its alternative when a switch closed it.
    RouteTrack* NextTrack(const RouteTrack* pTrack, int iDirection) const;
    void EnterTrack(const RouteTrack* pNewTrack, int iDirection);
    void StepForward();
    void StepBackward();
    // The distance is signed along increasing index. The result's columns are forward, side, up
    // and the position.
    glm::mat4 Advance(float fDistance);
    void SetDirection(int iNewDirection);

    int GetPointCount() const { return static_cast<int>(points.size()); }

    RouteSystem* system = nullptr;
    RouteTrack* track = nullptr;
    std::vector<glm::vec4> points; // the track's points, reversed when driven the other way
    int index = 0;                 // the point the cursor heads for
    int direction = 1;
    float segmentLength = 0.0f;
    SegmentInterpolator positionBlend;
    SegmentInterpolator directionBlend;
    glm::dvec3 position{0.0};
    glm::dvec3 directionVector{0.0}; // always towards increasing index
    glm::dvec3 targetDirection{0.0};
    int endState = ON_TRACK; // once off the end, for good

private:
    bool IsClosedNetwork() const;
    bool CanStartAt(const RouteTrack* pTrack, int iStartPoint) const;
    // Stopped with nothing to drive: no points, no blend to move along.
    void Stop(int iEndState);
    // At a track end: a closed network's track wraps, else the cursor moves onto the neighbour.
    // False at a dead end.
    bool LeaveTrack();
    // Heads for points[index] from where the cursor is.
    void BeginSegment(bool bForward);
    // After a point change the forward vector turns towards the new segment over its length.
    void TurnTowardsSegment();
    glm::mat4 BuildMatrix() const;
};
