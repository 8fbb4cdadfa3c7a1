#include "engine/backend/gl/VGLWorldTexts.h"

#include "engine/core/IVRender2DInterface.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VisFont_cl.h"

#include <glm/vec4.hpp>

namespace {

// A point less far ahead of the camera than this (clip w: its depth in world units) lies behind
// the camera or in its plane and has no place on the screen.
constexpr float kMinDepth = 1e-6f;

bool IsOnScreen(const VGLWorldTexts::Screen& screen, const glm::vec2& topLeft, const glm::vec2& size)
{
    return topLeft.x < screen.fWidth && topLeft.y < screen.fHeight && topLeft.x + size.x > 0.0f &&
           topLeft.y + size.y > 0.0f;
}

} // namespace

bool VGLWorldTexts::Project(const Screen& screen, const std::array<float, 3>& position, glm::vec2& point)
{
    const glm::vec4 clip = screen.viewProjection * glm::vec4(position[0], position[1], position[2], 1.0f);
    if (clip.w < kMinDepth)
        return false;
    point = {(clip.x / clip.w + 1.0f) * 0.5f * screen.fWidth,
             (1.0f - clip.y / clip.w) * 0.5f * screen.fHeight};
    return true;
}

void VGLWorldTexts::Draw(IVRender2DInterface& render, const VisFont_cl& font, const Screen& screen,
                         const std::vector<VisDebugDraw::Text>& texts)
{
    const VSimpleRenderState_t state = VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha);
    for (const VisDebugDraw::Text& text : texts) {
        glm::vec2 point;
        if (!Project(screen, text.position, point))
            continue;
        glm::vec2 size;
        font.GetTextDimension(text.text.c_str(), size.x, size.y);
        const glm::vec2 topLeft = point - size * 0.5f;
        if (IsOnScreen(screen, topLeft, size))
            font.PrintText(&render, topLeft.x, topLeft.y, text.text.c_str(), text.color, state);
    }
}
