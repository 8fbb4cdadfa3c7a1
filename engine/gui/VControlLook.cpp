#include "engine/gui/VControlLook.h"

namespace {

template <class Member, class Value>
void SetInAll(std::array<VControlLook::State, VControlLook::STATE_COUNT>& states,
              Member VControlLook::State::*pMember, const Value& value)
{
    for (VControlLook::State& s : states)
        s.*pMember = value;
}

} // namespace

void VControlLook::SetFont(VisFont_cl* pFont)
{
    SetInAll(m_states, &State::m_spFont, pFont);
}

void VControlLook::SetTextColor(VColorRef color)
{
    SetInAll(m_states, &State::m_textColor, color);
}

void VControlLook::SetTexture(VTextureObject* pTexture)
{
    SetInAll(m_states, &State::m_spTexture, pTexture);
}

void VControlLook::SetImageColor(VColorRef color)
{
    SetInAll(m_states, &State::m_imageColor, color);
}

void VControlLook::SetPlainFace(bool bPlain)
{
    SetInAll(m_states, &State::m_bPlainFace, bPlain);
}
