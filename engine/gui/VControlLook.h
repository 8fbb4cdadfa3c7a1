// How a dialog or control looks in each of its four states: a font and a text colour for its
// text, a picture (or none) and the colour it is tinted with for its face.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VColorRef.h"
#include "engine/core/VTextureObject.h"
#include "engine/gui/VisFont_cl.h"

#include <array>

enum class VWindowState
{
    Normal = 0,
    MouseOver = 1,
    Selected = 2,
    Disabled = 3,
};

class VControlLook
{
public:
    static constexpr int STATE_COUNT = 4;

    struct State
    {
        VSmartPtr<VisFont_cl> m_spFont; // null: the dialog's font
        VColorRef m_textColor{255, 255, 255, 255};
        VSmartPtr<VTextureObject> m_spTexture;
        VColorRef m_imageColor{255, 255, 255, 255}; // tints the texture, or fills a plain face
        bool m_bPlainFace = false;                  // without a texture: a plain rectangle
        bool HasFace() const { return m_spTexture || m_bPlainFace; }
    };

    State& Get(VWindowState eState) { return m_states[static_cast<int>(eState)]; }
    const State& Get(VWindowState eState) const { return m_states[static_cast<int>(eState)]; }

    // The same value in all four states.
    void SetFont(VisFont_cl* pFont);
    void SetTextColor(VColorRef color);
    void SetTexture(VTextureObject* pTexture);
    void SetImageColor(VColorRef color);
    // A plain face in the image colour for the states without a texture.
    void SetPlainFace(bool bPlain);

private:
    std::array<State, STATE_COUNT> m_states;
};
