#include "engine/gui/VGUIManager.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisRenderLoopHelper.h"
#include "engine/gui/IVGUIContext.h"

#include <algorithm>

VGUIManager& VGUIManager::GlobalManager()
{
    static VGUIManager manager;
    return manager;
}

void VGUIManager::OneTimeInit()
{
    m_bInitialized = true;
    VisEngineEvents::OnRenderHook.RegisterCallback(this);
    m_screenLines.StartListening();
}

void VGUIManager::OneTimeDeInit()
{
    VisEngineEvents::OnRenderHook.DeregisterCallback(this);
    m_screenLines.StopListening();
    m_screenLines.Clear();
    CleanupResources();
    m_contexts.clear();
    m_fonts.RemoveAllFonts();
    m_bInitialized = false;
}

void VGUIManager::AddContext(IVGUIContext* pContext)
{
    if (pContext && !HasContext(pContext))
        m_contexts.emplace_back(pContext);
}

void VGUIManager::RemoveContext(IVGUIContext* pContext)
{
    std::erase_if(m_contexts,
                  [pContext](const VSmartPtr<IVGUIContext>& c) { return c.GetPtr() == pContext; });
}

bool VGUIManager::HasContext(const IVGUIContext* pContext) const
{
    return std::any_of(m_contexts.begin(), m_contexts.end(),
                       [pContext](const VSmartPtr<IVGUIContext>& c) { return c.GetPtr() == pContext; });
}

void VGUIManager::PaintContexts(float fTimeDiff)
{
    // A context may remove itself while painting.
    const std::vector<VSmartPtr<IVGUIContext>> contexts = m_contexts;
    for (const VSmartPtr<IVGUIContext>& c : contexts)
        c->OnPaint(fTimeDiff);
}

void VGUIManager::PaintScreenLines(float fTimeDiff)
{
    if (m_screenLines.IsEmpty())
        return;
    VisFont_cl* pFont = GetDefaultFont();
    m_screenLines.Paint(VisRenderLoopHelper::BeginOverlayRendering(), *pFont, fTimeDiff);
    VisRenderLoopHelper::EndOverlayRendering();
}

VSimpleRenderState_t VGUIManager::DefaultGUIRenderState(VIS_TransparencyType eTransparency)
{
    VSimpleRenderState_t state;
    state.m_eTransparency = eTransparency;
    return state;
}

void VGUIManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData->m_pSender != &VisEngineEvents::OnRenderHook)
        return;
    if (static_cast<VisRenderHookData*>(pData)->m_iEntry != VisEngineEvents::RENDER_STAGE_GUI)
        return;
    const float fTimeDiff = VTimer::Instance().GetTimeDifference();
    PaintContexts(fTimeDiff);
    PaintScreenLines(fTimeDiff);
}

bool VGUIManager::LoadResourceFile(const char* szFile)
{
    if (!m_bInitialized) {
        VMessageLog::Warning("GUI resource '%s' loaded before the GUI manager was initialised",
                             szFile ? szFile : "");
        return false;
    }
    if (!szFile || !VFileManager::Instance().Exists(szFile)) {
        VMessageLog::Warning("GUI resource file '%s' not found", szFile ? szFile : "");
        return false;
    }
    m_resources.emplace_back(szFile);
    return true;
}

void VGUIManager::CleanupResources()
{
    m_resources.clear();
    m_fonts.PurgeUnusedFonts();
}
