/*
 * Searches a track's points for the one nearest a position, tests whether either end lies close to
 * a point, and draws the polyline for debugging. Every distance here is taken over x, y and z
 * alone. The drawing only reads state: the distance limit from the owning network, when there is
 * one, and the colour from the closed flag.
 */
#include "game/vehicles/route/RouteTrack.h"

#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/vehicles/route/RouteSystem.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstdio>

namespace {

constexpr float DRAW_RAISE = 50.0f;     // lines float above the rails
constexpr float TICK_TOP = 80.0f;       // point ticks reach up to here
const VColorRef OPEN_COLOUR(0, 255, 0); // a track a switch leads into, or no switch at all
const VColorRef CLOSED_COLOUR(0, 0, 255);
const VColorRef TICK_COLOUR(255, 0, 0);
const VColorRef LABEL_COLOUR(255, 255, 255);

float Distance(const glm::vec4& a, const glm::vec4& b)
{
    return glm::distance(glm::vec3(a), glm::vec3(b));
}

glm::vec3 Raised(const glm::vec4& point, float fHeight)
{
    return glm::vec3(point.x, point.y, point.z + fHeight);
}

} // namespace

int RouteTrack::FindNearestPoint(const glm::vec4& position) const
{
    // Point 0 is also the answer when nothing qualifies, so a track without points gives 0 and the
    // caller must check HasPoints before using it.
    int iNearest = 0;
    float fBest = SEARCH_DISTANCE;
    for (int i = 0; i < GetPointCount(); ++i) {
        const float fDistance = Distance(points[i], position);
        if (fDistance < fBest && fDistance > 0.0f) {
            fBest = fDistance;
            iNearest = i;
        }
    }
    // The loop skips a point at distance 0, so a position exactly on the last point can arrive
    // here. With points at x 0 and 10 and the position at 10, the loop leaves 0, then 10 > 0 picks
    // index 1.
    if (iNearest == 0 && HasPoints() && Distance(FirstPoint(), position) > Distance(LastPoint(), position))
        return GetPointCount() - 1;
    return iNearest;
}

bool RouteTrack::HasEndNear(const glm::vec4& point, float fRadius) const
{
    return HasPoints() && (Distance(FirstPoint(), point) < fRadius || Distance(LastPoint(), point) < fRadius);
}

void RouteTrack::DebugDraw() const
{
    VisDebugDraw& draw = VisDebugDraw::Instance();
    const glm::vec3 camera(glm::make_vec3(VisRenderContext_cl::GetMainRenderContext().GetCameraPosition()));
    const float fLimit = system ? system->debugDrawDistance : RouteSystem::NO_DRAW_LIMIT;
    const VColorRef colour = closedBySwitch ? CLOSED_COLOUR : OPEN_COLOUR;
    for (int i = 0; i + 1 < GetPointCount(); ++i) {
        // Only the segment's starting point is measured, and the segment is then drawn or dropped
        // whole.
        if (fLimit != RouteSystem::NO_DRAW_LIMIT && glm::distance(glm::vec3(points[i]), camera) > fLimit)
            continue;
        const glm::vec3 from = Raised(points[i + 1], DRAW_RAISE);
        const glm::vec3 to = Raised(points[i], DRAW_RAISE);
        const glm::vec3 tickTop = Raised(points[i], TICK_TOP);
        draw.DrawLine(&from.x, &to.x, colour);
        draw.DrawLine(&to.x, &tickTop.x, TICK_COLOUR);
    }
    if (!HasPoints())
        return;
    char szId[16];
    std::snprintf(szId, sizeof(szId), "%d", static_cast<int>(id));
    // The middle point carries the label: index 2 of 5. A single-point track draws nothing else.
    const glm::vec3 label = Raised(points[GetPointCount() / 2], DRAW_RAISE);
    draw.DrawText(&label.x, szId, LABEL_COLOUR);
}
