/*
 * Walks a position and a forward vector along a track's points. Init clears the state and
 * PlaceOnTrack copies the points in driving order; then each Advance moves positionBlend and
 * directionBlend by the same distance, steps index past the points that were overrun and returns a
 * matrix. At a track end LeaveTrack swaps in the neighbour's points, so index only has meaning for
 * the current copy. endState leaves ON_TRACK at a dead end or a failed placement, and only Init
 * sets it back.
 */
#include "game/vehicles/route/RouteCursor.h"

#include "engine/base/VMessageLog.h"
#include "game/vehicles/route/RouteSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <utility>

namespace {

// Unit length, or left as it is when it has none.
glm::dvec3 Normalise(const glm::dvec3& v)
{
    // Two points in the same place give length 0; dividing by it would put NaN into the forward
    // vector and from there into the matrix.
    const double fLength = glm::length(v);
    return fLength > 0.0 ? v / fLength : v;
}

glm::dvec3 Position(const glm::vec4& point)
{
    return glm::dvec3(point.x, point.y, point.z);
}

} // namespace

// The index has to be set before PlaceOnTrack, which reads it as the start point, and system
// before that too, since the warnings take their path from it.
void RouteCursor::Init(RouteTrack* pTrack, RouteSystem* pSystem, RouteTrack* pNextTrack, int iStartPoint)
{
    positionBlend.Clear();
    directionBlend.Clear();
    position = directionVector = targetDirection = glm::dvec3(0.0);
    endState = ON_TRACK;
    index = iStartPoint;
    direction = 1;
    system = pSystem;
    track = pTrack;
    PlaceOnTrack(pTrack, pNextTrack);
}

bool RouteCursor::IsClosedNetwork() const
{
    return track->system && track->system->closed;
}

bool RouteCursor::CanStartAt(const RouteTrack* pTrack, int iStartPoint) const
{
    const char* szFile = system ? system->path.c_str() : "";
    if (!pTrack || !pTrack->HasPoints()) {
        VMessageLog::Warning("Route system file - track \"%s\" has no points to start on: %s",
                             pTrack ? pTrack->name.c_str() : "", szFile);
        return false;
    }
    if (iStartPoint < 0 || iStartPoint >= pTrack->GetPointCount()) {
        VMessageLog::Warning("Route system file - start point %d is not on track \"%s\" of %d points: %s",
                             iStartPoint, pTrack->name.c_str(), pTrack->GetPointCount(), szFile);
        return false;
    }
    return true;
}

// Position, forward vector and track stay as they were, so Advance still returns a matrix for the
// last place; with endState set it moves by 0.
void RouteCursor::Stop(int iEndState)
{
    points.clear();
    index = 0;
    positionBlend.Clear();
    directionBlend.Clear();
    endState = iEndState;
}

void RouteCursor::PlaceOnTrack(RouteTrack* pTrack, RouteTrack* pNextTrack)
{
    if (!CanStartAt(pTrack, index)) {
        Stop(index < 0 ? END_BEFORE_FIRST : END_AFTER_LAST);
        return;
    }
    // Set before IsClosedNetwork is asked, because that reads the member and not the parameter.
    track = pTrack;
    points = pTrack->points;
    if (!IsClosedNetwork() && pNextTrack && pNextTrack->HasEndNear(pTrack->FirstPoint(), JOIN_RADIUS)) {
        std::reverse(points.begin(), points.end());
        // The start point keeps its place on the ground when the order flips: point 2 of 10
        // becomes 10 - 1 - 2 = 7.
        index = GetPointCount() - 1 - index;
    }
    // The cursor stands on its start point here; the StepForward at the end makes the following
    // point the target and starts both blends.
    position = Position(points[index]);
    // The first point of an open track has nothing behind it: it faces along its first segment.
    if (index == 0 && !IsClosedNetwork() && GetPointCount() > 1)
        directionVector = Normalise(Position(points[1]) - position);
    else
        directionVector = Normalise(position - Position(points[index > 0 ? index - 1 : GetPointCount() - 1]));
    StepForward();
}

RouteTrack* RouteCursor::NextTrack(const RouteTrack* pTrack, int iDirection) const
{
    // The end being left, in driving order. As the copy may be reversed, this can be either end of
    // the stored track, which is why both the next and the prev pair are tried by distance.
    const glm::vec4& reference = iDirection > 0 ? points.back() : points.front();
    const RouteSystem* pSystem = pTrack->system;
    for (const auto& [iPrimary, iAlternative] :
         {std::pair(pTrack->nextLeft, pTrack->nextRight), std::pair(pTrack->prevLeft, pTrack->prevRight)}) {
        RouteTrack* pCandidate = pSystem->GetTrackWithPoints(iPrimary);
        if (!pCandidate || !pCandidate->HasEndNear(reference, JOIN_RADIUS))
            continue;
        RouteTrack* pAlternative = pSystem->GetTrackWithPoints(iAlternative);
        // Only the first track of a pair is measured against the end. When a switch closed it, the
        // second is taken without a distance test, provided it has points.
        return pCandidate->closedBySwitch && pAlternative ? pAlternative : pCandidate;
    }
    return nullptr;
}

void RouteCursor::EnterTrack(const RouteTrack* pNewTrack, int iDirection)
{
    // A copy, not a reference, since points is overwritten two lines on.
    const glm::vec4 reference = iDirection > 0 ? points.back() : points.front();
    const glm::vec4& end = iDirection > 0 ? pNewTrack->LastPoint() : pNewTrack->FirstPoint();
    // Going forward the join must end up at index 0, going backward at the last index. So the new
    // points are reversed when the end that would otherwise be far from the join lies within
    // JOIN_RADIUS of it.
    points = pNewTrack->points;
    if (glm::distance(glm::vec3(reference), glm::vec3(end)) < JOIN_RADIUS)
        std::reverse(points.begin(), points.end());
}

bool RouteCursor::LeaveTrack()
{
    if (IsClosedNetwork())
        return true;
    RouteTrack* pNext = NextTrack(track, direction);
    if (!pNext)
        return false;
    EnterTrack(pNext, direction);
    track = pNext;
    return true;
}

void RouteCursor::StepForward()
{
    // LeaveTrack may replace points, so the count is read again after it; on a closed network the
    // points stay and the index just wraps.
    if (++index == GetPointCount()) {
        if (!LeaveTrack()) {
            endState = END_AFTER_LAST;
            index = GetPointCount() - 1;
            return;
        }
        index = 0;
    }
    BeginSegment(true);
    TurnTowardsSegment();
}

void RouteCursor::StepBackward()
{
    if (--index < 0) {
        if (!LeaveTrack()) {
            endState = END_BEFORE_FIRST;
            index = 0;
            return;
        }
        index = GetPointCount() - 1;
    }
    BeginSegment(false);
    TurnTowardsSegment();
}

void RouteCursor::BeginSegment(bool bForward)
{
    const glm::dvec3 target = Position(points[index]);
    segmentLength = static_cast<float>(glm::distance(position, target));
    positionBlend.Start(position, target, segmentLength);
    // Both cases point towards increasing index, so a vehicle backing up does not turn round: from
    // x = 5 back to x = 3 the result is still +x.
    targetDirection = Normalise(bForward ? target - position : position - target);
}

// Needs BeginSegment first, which sets targetDirection and segmentLength. Sharing that length with
// positionBlend lets the turn finish where the segment does.
void RouteCursor::TurnTowardsSegment()
{
    directionBlend.Start(directionVector, targetDirection, segmentLength);
    directionVector = directionBlend.value;
}

glm::mat4 RouteCursor::Advance(float fDistance)
{
    // Turns the signed distance into one along the way of travel: -0.5 with direction -1 gives
    // 0.5. Off the end nothing moves.
    const float d = endState != ON_TRACK ? 0.0f : fDistance * static_cast<float>(direction);
    positionBlend.Apply(d);
    if (positionBlend.remaining > 0.0f) {
        position = positionBlend.value;
    } else {
        // Past the target: walk on along the chord towards the first point at least this far.
        const double fStep = glm::distance(position, positionBlend.value);
        double fToTarget = 0.0;
        // Stepping changes the target but not position, so distances are all measured from where
        // the frame began. With fStep 2 and next points 0.5, 1.5 and 3 away, the third ends the
        // loop. The cap bounds the work in one call.
        for (int i = 0; i < MAX_POINTS_PER_STEP && fToTarget < fStep && endState == ON_TRACK; ++i) {
            direction > 0 ? StepForward() : StepBackward();
            fToTarget = glm::distance(position, Position(points[index]));
        }
        if (endState == ON_TRACK) {
            // The blend was restarted from the unmoved position, so the whole distance is applied
            // again and none is counted twice.
            positionBlend.Apply(d);
            position = positionBlend.value;
        }
    }
    directionBlend.Apply(d);
    if (directionBlend.remaining > 0.0f)
        directionVector = directionBlend.value;
    return BuildMatrix();
}

glm::mat4 RouteCursor::BuildMatrix() const
{
    const glm::dvec3 forward = directionVector;
    // The side vector is forward turned a quarter about z and kept level, so the body pitches but
    // does not roll: forward (1,0,0) gives side (0,1,0) and up (0,0,1).
    const glm::dvec3 side = Normalise(glm::dvec3(-forward.y, forward.x, 0.0));
    const glm::dvec3 up = Normalise(glm::cross(forward, side));
    glm::mat4 matrix(1.0f);
    matrix[0] = glm::vec4(glm::vec3(forward), 0.0f);
    matrix[1] = glm::vec4(glm::vec3(side), 0.0f);
    matrix[2] = glm::vec4(glm::vec3(up), 0.0f);
    matrix[3] = glm::vec4(glm::vec3(position), 1.0f);
    return matrix;
}

// Turning round makes the point behind the new target: on 5 points, a cursor heading forward for
// index 3 then heads for 2. The forward vector keeps pointing towards increasing index.
void RouteCursor::SetDirection(int iNewDirection)
{
    // A cursor that was never placed has no point to turn round at.
    if (iNewDirection == direction || points.empty())
        return;
    const bool bForward = iNewDirection > 0;
    // The point the cursor last passed, seen from the way it was going.
    const int iBehind = bForward ? (index + 1 == GetPointCount() ? 0 : index + 1)
                                 : (index == 0 ? GetPointCount() - 1 : index - 1);
    direction = iNewDirection;
    index = iBehind;
    // Standing exactly on that point would start a segment of no length, so the cursor heads for
    // the one after it.
    if (!(glm::distance(position, Position(points[iBehind])) > 0.0)) {
        bForward ? StepForward() : StepBackward();
        return;
    }
    BeginSegment(bForward);
    directionBlend.Start(directionVector, targetDirection, segmentLength - directionBlend.remaining);
}
