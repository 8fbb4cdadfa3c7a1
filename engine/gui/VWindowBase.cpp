/*
 * Holds the place, status and look that dialogs and controls share. Positions are stored relative
 * to the parent, and the absolute ones are worked out on each call by walking up the parents, so
 * moving a dialog moves its controls with it. Hit tests and painting both use those absolute
 * positions. Fonts are looked up along the same chain of parents.
 */
#include "engine/gui/VWindowBase.h"

#include "engine/core/IVRender2DInterface.h"
#include "engine/gui/VGUIManager.h"

V_IMPLEMENT_ABSTRACT_TYPE(VWindowBase, VTypedObject)

VWindowBase::VWindowBase() = default;

// A copy sits nowhere until it is added.
VWindowBase::VWindowBase(const VWindowBase& other)
    : VTypedObject(other), VRefCounter(other), m_iID(other.m_iID), m_sName(other.m_sName),
      m_iStatus(other.m_iStatus & ~STATUS_MOUSEOVER), m_fPosX(other.m_fPosX), m_fPosY(other.m_fPosY),
      m_fSizeX(other.m_fSizeX), m_fSizeY(other.m_fSizeY), m_fLayoutPosX(other.m_fLayoutPosX),
      m_fLayoutPosY(other.m_fLayoutPosY), m_fLayoutSizeX(other.m_fLayoutSizeX),
      m_fLayoutSizeY(other.m_fLayoutSizeY), m_look(other.m_look)
{
}

void VWindowBase::SetName(const char* szName)
{
    m_sName = szName ? szName : "";
    // This replaces an identifier set earlier through SetID, so a special one has to be set after
    // the name.
    m_iID = VGUIManager::GetID(m_sName.c_str());
}

void VWindowBase::SetStatus(int iMask, bool bOn)
{
    // The mask may hold several bits; those outside it keep their value.
    m_iStatus = bOn ? (m_iStatus | iMask) : (m_iStatus & ~iMask);
}

VWindowState VWindowBase::GetCurrentState() const
{
    if (!IsEnabled())
        return VWindowState::Disabled;
    if (IsSelected())
        return VWindowState::Selected;
    if (IsMouseOver())
        return VWindowState::MouseOver;
    return VWindowState::Normal;
}

void VWindowBase::SetPosition(float x, float y)
{
    m_fPosX = x;
    m_fPosY = y;
}

void VWindowBase::SetSize(float fWidth, float fHeight)
{
    m_fSizeX = fWidth;
    m_fSizeY = fHeight;
}

void VWindowBase::SetLayoutRect(float x, float y, float fWidth, float fHeight)
{
    m_fLayoutPosX = x;
    m_fLayoutPosY = y;
    m_fLayoutSizeX = fWidth;
    m_fLayoutSizeY = fHeight;
    // Later calls to SetPosition and SetSize leave the layout values alone, so the original
    // rectangle can still be read.
    SetPosition(x, y);
    SetSize(fWidth, fHeight);
}

float VWindowBase::GetAbsPosX() const
{
    // A control at 20 in a dialog at 100 is at 120; without a parent the position is already
    // absolute.
    return m_fPosX + (m_pParent ? m_pParent->GetAbsPosX() : 0.0f);
}

float VWindowBase::GetAbsPosY() const
{
    return m_fPosY + (m_pParent ? m_pParent->GetAbsPosY() : 0.0f);
}

bool VWindowBase::ContainsPoint(float fAbsX, float fAbsY) const
{
    const float x = GetAbsPosX(), y = GetAbsPosY();
    // The right and bottom edges are outside: at x 10 with width 20, 29 hits and 30 does not, so
    // windows side by side never share a point.
    return fAbsX >= x && fAbsY >= y && fAbsX < x + m_fSizeX && fAbsY < y + m_fSizeY;
}

VisFont_cl* VWindowBase::GetFont(VWindowState eState) const
{
    if (VisFont_cl* pFont = m_look.Get(eState).m_spFont.GetPtr())
        return pFont;
    // The parent is asked for the same state, so a disabled control takes the parent's disabled
    // font even if the parent is enabled.
    if (m_pParent)
        return m_pParent->GetFont(eState);
    return VGUIManager::GlobalManager().GetDefaultFont();
}

void VWindowBase::PaintFace(IVRender2DInterface* pRI) const
{
    const VControlLook::State& state = m_look.Get(GetCurrentState());
    if (!state.HasFace())
        return;
    const float x = GetAbsPosX(), y = GetAbsPosY();
    pRI->DrawTexturedQuad(x, y, x + m_fSizeX, y + m_fSizeY, state.m_spTexture.GetPtr(), 0.0f, 0.0f, 1.0f,
                          1.0f, state.m_imageColor,
                          VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha));
}
