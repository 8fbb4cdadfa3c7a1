// Debug lines, boxes and labels the game queues for one frame (zone boxes and names, route lines,
// picking boxes). The GL scene renderer draws the lines and boxes after the scene, depth-tested,
// and the window prints the labels where their points stand on the screen (VGLWorldTexts);
// headless all of it is kept as data that tests read. Everything queued goes at the end of the
// frame it was queued in.
#pragma once

#include "engine/core/VColorRef.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisMatrix3x3.h"

#include <array>
#include <string>
#include <vector>

class VisDebugDraw
{
public:
    static constexpr float DEFAULT_LINE_WIDTH = 1.0f;
    struct Line
    {
        std::array<float, 3> from{};
        std::array<float, 3> to{};
        VColorRef color;
        float width = DEFAULT_LINE_WIDTH; // in pixels
    };
    // A box in its own frame, carried into the world by the rotation and then the position.
    struct Box
    {
        VisBoundingBox box;
        VisMatrix3x3 rotation;
        std::array<float, 3> position{};
        VColorRef color;
        float width = DEFAULT_LINE_WIDTH;
    };
    // A label at a point of the world.
    struct Text
    {
        std::array<float, 3> position{};
        std::string text;
        VColorRef color;
    };
    static constexpr int BOX_CORNERS = 8;
    static constexpr int BOX_EDGES = 12;

    static VisDebugDraw& Instance();

    VisDebugDraw(const VisDebugDraw&) = delete;
    VisDebugDraw& operator=(const VisDebugDraw&) = delete;

    // Widths are in pixels; a width below one pixel draws one pixel wide.
    void DrawLine(const float from[3], const float to[3], VColorRef color, float fWidth = DEFAULT_LINE_WIDTH);
    // An empty box draws nothing.
    void DrawBox(const VisBoundingBox& box, VColorRef color, float fWidth = DEFAULT_LINE_WIDTH);
    void DrawBox(const float vMin[3], const float vMax[3], VColorRef color,
                 float fWidth = DEFAULT_LINE_WIDTH);
    void DrawOrientedBox(const VisBoundingBox& box, const VisMatrix3x3& rotation, const float position[3],
                         VColorRef color, float fWidth = DEFAULT_LINE_WIDTH);
    void DrawText(const float position[3], const char* szText, VColorRef color);

    const std::vector<Line>& GetLines() const { return m_lines; }
    const std::vector<Box>& GetBoxes() const { return m_boxes; }
    const std::vector<Text>& GetTexts() const { return m_texts; }
    // The lines and the twelve edges of every box, in world space.
    std::vector<Line> GetAllLines() const;
    void Clear();

    // The corners in world space, bit 0 of the index picking max x, bit 1 max y, bit 2 max z.
    static std::array<std::array<float, 3>, BOX_CORNERS> GetCorners(const Box& box);

private:
    VisDebugDraw();

    std::vector<Line> m_lines;
    std::vector<Box> m_boxes;
    std::vector<Text> m_texts;
    // The strings of the texts cleared, kept with their storage for the next frame's texts:
    // labels drawn every frame then need no memory of their own once the first frames are done.
    std::vector<std::string> m_spareStrings;
};
