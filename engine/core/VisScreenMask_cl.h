// A 2-D picture on top of the scene: a texture (or the plain black or white one) at a screen
// position and size, tinted and blended. Masks with a lower order are drawn over higher ones;
// among equal orders the earlier mask lies on top. Every live mask is listed for the renderer.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VColorRef.h"
#include "engine/core/VSimpleRenderState.h"

#include <string>
#include <vector>

class VisScreenMask_cl : public VRefCounter
{
public:
    static constexpr const char* PLAIN_BLACK = "<PlainBlack>";
    static constexpr const char* PLAIN_WHITE = "<PlainWhite>";

    explicit VisScreenMask_cl(const char* szTextureFile = PLAIN_WHITE);

    void SetPos(float x, float y);
    void SetTargetSize(float w, float h);
    void SetColor(VColorRef color) { m_color = color; }
    void SetTransparency(VIS_TransparencyType t) { m_transparency = t; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    void SetOrder(int iOrder) { m_iOrder = iOrder; }

    const std::string& GetTextureFile() const { return m_textureFile; }
    float GetPosX() const { return m_x; }
    float GetPosY() const { return m_y; }
    float GetWidth() const { return m_w; }
    float GetHeight() const { return m_h; }
    VColorRef GetColor() const { return m_color; }
    VIS_TransparencyType GetTransparency() const { return m_transparency; }
    bool IsVisible() const { return m_bVisible; }
    int GetOrder() const { return m_iOrder; }

    // Live masks in the order they are drawn: the first is at the back.
    static std::vector<VisScreenMask_cl*> GetMasksBackToFront();
    static int GetMaskCount();

protected:
    ~VisScreenMask_cl() override;

private:
    std::string m_textureFile;
    float m_x = 0, m_y = 0, m_w = 0, m_h = 0;
    VColorRef m_color;
    VIS_TransparencyType m_transparency = VIS_TransparencyType::None;
    bool m_bVisible = true;
    int m_iOrder = 0;
    unsigned m_iCreation;
};
