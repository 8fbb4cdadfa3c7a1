#include "game/ui/GUITextContext.h"

#include "engine/base/VFileManager.h"
#include "engine/gui/VGUIManager.h"
#include "game/core/GameApp.h"
#include "game/core/GameManager.h"
#include "game/ui/InterfaceManager.h"

GUITextContext::GUITextContext() : IVGUIContext(&VGUIManager::GlobalManager()) {}

void GUITextContext::SetActivate(bool bStatus)
{
    IVGUIContext::SetActivate(bStatus);
    m_bFontLoaded = bStatus && VFileManager::Instance().Exists(m_szFontName);
}

bool GUITextContext::IsHidden() const
{
    if (InterfaceManager::IsGUIContextActive() || (g_pGameApp && g_pGameApp->m_spLoadingPicture))
        return true;
    return (m_iOptions & OPTION_HIDE_WHILE_MASKED) && GameManager::Instance().IsScreenMasked();
}

void GUITextContext::OnPaint(float fTimeDiff)
{
    m_bPainted = false;
    if (!IsActive() || !m_bVisible || IsHidden())
        return;
    m_bPainted = true;
    if (m_fDuration < 0.0f)
        return;
    m_fDuration -= fTimeDiff;
    if (m_fDuration <= 0.0f) {
        m_fDuration = 0.0f;
        m_bVisible = false;
    }
}
