// The frame's debug texts (VisDebugDraw: cockpit tooltips, scenery texts, zone names, route ids)
// at their points of the world: each projected through the camera and printed in the engine's
// font, centred where its point lands. The back-end draws them over the finished scene and under
// the screen masks and the GUI. Texts behind the camera or wholly off the screen are left out.
#pragma once

#include "engine/core/VisDebugDraw.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <array>
#include <vector>

class IVRender2DInterface;
class VisFont_cl;

class VGLWorldTexts
{
public:
    // The area of 2-D coordinates that the camera's picture fills: the overlay's units.
    struct Screen
    {
        glm::mat4 viewProjection{1.0f};
        float fWidth = 0.0f;
        float fHeight = 0.0f;
    };

    static void Draw(IVRender2DInterface& render, const VisFont_cl& font, const Screen& screen,
                     const std::vector<VisDebugDraw::Text>& texts);

    // Where the point stands on the screen, in its units from the top left; false when it lies
    // behind the camera (or in its plane), where nothing of the world is seen.
    static bool Project(const Screen& screen, const std::array<float, 3>& position, glm::vec2& point);
};
