/*
 * Collects lines, boxes and texts in separate lists until the frame hook clears them. Boxes stay
 * as a box plus its placement, and their corners and edges are worked out when GetAllLines or
 * GetCorners is called. Creating the single instance is what registers the hook.
 */
#include "engine/core/VisDebugDraw.h"

#include "engine/core/VisFrameHooks.h"

#include <utility>

namespace {

std::array<float, 3> ToArray(const float v[3])
{
    return {v[0], v[1], v[2]};
}

float ClampedWidth(float fWidth)
{
    // Written as "at least the default" so that a NaN width, which fails every comparison, also
    // ends up as the default.
    return fWidth >= VisDebugDraw::DEFAULT_LINE_WIDTH ? fWidth : VisDebugDraw::DEFAULT_LINE_WIDTH;
}

// A frame step rather than an event handler, so the queue empties after every frame's drawing
// whatever the game registered.
void ClearAfterFrame(float)
{
    VisDebugDraw::Instance().Clear();
}

} // namespace

VisDebugDraw& VisDebugDraw::Instance()
{
    static VisDebugDraw s_instance;
    return s_instance;
}

VisDebugDraw::VisDebugDraw()
{
    VisFrameHooks::Add(VisFrameHooks::Stage::AfterFrameRendered, &ClearAfterFrame);
}

void VisDebugDraw::DrawLine(const float from[3], const float to[3], VColorRef color, float fWidth)
{
    m_lines.push_back({ToArray(from), ToArray(to), color, ClampedWidth(fWidth)});
}

void VisDebugDraw::DrawBox(const VisBoundingBox& box, VColorRef color, float fWidth)
{
    // With no rotation and no offset the box's own frame is the world, so one path serves both
    // kinds of box.
    const float origin[3] = {0, 0, 0};
    DrawOrientedBox(box, VisMatrix3x3::Identity(), origin, color, fWidth);
}

void VisDebugDraw::DrawBox(const float vMin[3], const float vMax[3], VColorRef color, float fWidth)
{
    DrawBox(VisBoundingBox(vMin, vMax), color, fWidth);
}

void VisDebugDraw::DrawOrientedBox(const VisBoundingBox& box, const VisMatrix3x3& rotation,
                                   const float position[3], VColorRef color, float fWidth)
{
    if (box.IsValid())
        m_boxes.push_back({box, rotation, ToArray(position), color, ClampedWidth(fWidth)});
}

void VisDebugDraw::DrawText(const float position[3], const char* szText, VColorRef color)
{
    if (!szText || !*szText)
        return;
    std::string text;
    // A recycled string brings its old capacity along, so the assign below allocates just when the
    // new text is longer than that.
    if (!m_spareStrings.empty()) {
        text = std::move(m_spareStrings.back());
        m_spareStrings.pop_back();
    }
    text.assign(szText);
    m_texts.push_back({ToArray(position), std::move(text), color});
}

std::vector<VisDebugDraw::Line> VisDebugDraw::GetAllLines() const
{
    std::vector<Line> lines = m_lines;
    lines.reserve(m_lines.size() + m_boxes.size() * BOX_EDGES);
    for (const Box& box : m_boxes) {
        // An edge is added from the corner whose axis bit is clear, so none appears twice. Corner
        // 0 gives edges to 1, 2 and 4, corner 7 gives none, and the total is 8 * 3 / 2 = 12.
        const auto corners = GetCorners(box);
        // Each edge joins a corner to the one that differs from it in a single axis.
        for (int corner = 0; corner < BOX_CORNERS; ++corner)
            for (int axis = 1; axis < BOX_CORNERS; axis <<= 1)
                if (!(corner & axis))
                    lines.push_back({corners[corner], corners[corner | axis], box.color, box.width});
    }
    return lines;
}

void VisDebugDraw::Clear()
{
    m_lines.clear();
    m_boxes.clear();
    // The strings are moved out before the list is cleared, as clearing would free their storage.
    for (Text& text : m_texts)
        m_spareStrings.push_back(std::move(text.text));
    m_texts.clear();
}

std::array<std::array<float, 3>, VisDebugDraw::BOX_CORNERS> VisDebugDraw::GetCorners(const Box& box)
{
    std::array<std::array<float, 3>, BOX_CORNERS> corners;
    for (int corner = 0; corner < BOX_CORNERS; ++corner) {
        float local[3];
        // Corner 5 is binary 101, so it takes max x, min y and max z.
        for (int axis = 0; axis < 3; ++axis)
            local[axis] = (corner >> axis) & 1 ? box.box.max[axis] : box.box.min[axis];
        box.rotation.Transform(local, corners[corner].data());
        for (int axis = 0; axis < 3; ++axis)
            corners[corner][axis] += box.position[axis];
    }
    return corners;
}
