#include "engine/gui/VControlLook.h"

void VControlLook::SetFont(VisFont_cl* pFont)
{
    for (State& s : m_states)
        s.m_spFont = pFont;
}

void VControlLook::SetTextColor(VColorRef color)
{
    for (State& s : m_states)
        s.m_textColor = color;
}

void VControlLook::SetTexture(VTextureObject* pTexture)
{
    for (State& s : m_states)
        s.m_spTexture = pTexture;
}

void VControlLook::SetImageColor(VColorRef color)
{
    for (State& s : m_states)
        s.m_imageColor = color;
}

void VControlLook::SetPlainFace(bool bPlain)
{
    for (State& s : m_states)
        s.m_bPlainFace = bPlain;
}
