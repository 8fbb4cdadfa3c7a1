/*
 * Runs the GUI for the whole program. OneTimeInit hooks the manager to the frame stage in which
 * contexts tick and to the render hook from which they paint; OneTimeDeInit takes both away again.
 * Resource files fill m_resources, which dialog creation reads, and fonts come from a cache of
 * their own. Loading a resource file is refused until OneTimeInit has run.
 */
#include "engine/gui/VGUIManager.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/core/VisRenderLoopHelper.h"
#include "engine/gui/IVGUIContext.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VDialogLayoutReader.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// The contexts tick after the game's update handlers, so that what those handlers read of
// input (a key being captured) comes before the dialogs see it.
void TickGlobalContexts(float fTimeDiff)
{
    VGUIManager::GlobalManager().TickContexts(fTimeDiff);
}

} // namespace

VGUIManager& VGUIManager::GlobalManager()
{
    static VGUIManager manager;
    return manager;
}

void VGUIManager::OneTimeInit()
{
    m_bInitialized = true;
    VisEngineEvents::OnRenderHook.RegisterCallback(this);
    VisFrameHooks::Add(VisFrameHooks::Stage::AfterUpdateEvent, &TickGlobalContexts);
    m_screenLines.StartListening();
}

void VGUIManager::OneTimeDeInit()
{
    VisEngineEvents::OnRenderHook.DeregisterCallback(this);
    VisFrameHooks::Remove(VisFrameHooks::Stage::AfterUpdateEvent, &TickGlobalContexts);
    m_screenLines.StopListening();
    m_screenLines.Clear();
    // The resources release their fonts first, then the contexts go, and the font cache is emptied
    // last.
    CleanupResources();
    m_contexts.clear();
    m_fonts.RemoveAllFonts();
    m_bInitialized = false;
}

void VGUIManager::AddContext(IVGUIContext* pContext)
{
    // Null and duplicates are ignored, so a listed context ticks and paints once per pass.
    if (pContext && !HasContext(pContext))
        m_contexts.emplace_back(pContext);
}

void VGUIManager::RemoveContext(IVGUIContext* pContext)
{
    // Drops the list's reference, which destroys the context if nobody else holds one.
    std::erase_if(m_contexts,
                  [pContext](const VSmartPtr<IVGUIContext>& c) { return c.GetPtr() == pContext; });
}

bool VGUIManager::HasContext(const IVGUIContext* pContext) const
{
    return std::any_of(m_contexts.begin(), m_contexts.end(),
                       [pContext](const VSmartPtr<IVGUIContext>& c) { return c.GetPtr() == pContext; });
}

void VGUIManager::TickContexts(float fTimeDiff)
{
    // A context's tick may run a modal show, in which contexts come and go.
    const std::vector<VSmartPtr<IVGUIContext>> contexts = m_contexts;
    // The copied list keeps each context alive until the loop ends. One removed meanwhile still
    // gets its turn if active; one added meanwhile waits for the next call.
    for (const VSmartPtr<IVGUIContext>& c : contexts)
        if (c->IsActive())
            c->OnTickFunction(fTimeDiff);
}

void VGUIManager::ForwardToContexts(IVisCallbackDataObject_cl* pData)
{
    // A context may remove itself while painting.
    const std::vector<VSmartPtr<IVGUIContext>> contexts = m_contexts;
    for (const VSmartPtr<IVGUIContext>& c : contexts)
        c->OnHandleCallback(pData);
}

void VGUIManager::PaintScreenLines(float fTimeDiff)
{
    // With no lines to show, no font is fetched and no overlay pass is opened.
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
    // The sender decides the type of the data, so this test must come before the cast below.
    if (pData->m_pSender != &VisEngineEvents::OnRenderHook)
        return;
    const float fTimeDiff = VTimer::Instance().GetTimeDifference();
    ForwardToContexts(pData);
    // The contexts have handled this stage already, which puts the lines on top of them.
    if (static_cast<VisRenderHookData*>(pData)->m_iEntry == VisEngineEvents::RENDER_STAGE_GUI)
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
    // Names are compared as text apart from case; paths are not normalised.
    const bool bLoaded =
        std::any_of(m_resourceFiles.begin(), m_resourceFiles.end(),
                    [szFile](const std::string& f) { return VStringUtil::EqualsNoCase(f, szFile); });
    if (bLoaded)
        return true;
    if (!m_resources.Load(szFile))
        return false;
    // Noted only after a successful load, so a file that failed is read again on the next request.
    m_resourceFiles.emplace_back(szFile);
    return true;
}

void VGUIManager::CleanupResources()
{
    m_resourceFiles.clear();
    m_resources.Clear();
    // Must follow m_resources.Clear, because the resources' own references would keep their fonts
    // from being purged.
    m_fonts.PurgeUnusedFonts();
}

VDialog* VGUIManager::CreateDialogInstance(const char* szFile, IVGUIContext* pContext, VDialog* pParent,
                                           int iFlags)
{
    VDialog* pDialog = VDialogLayoutReader(m_resources).Read(szFile);
    if (!pDialog)
        return nullptr;
    // Context, parent and flags are set before OnInitDialog so that it can use them. The flags are
    // combined: 1 from the layout and 4 from the caller give 5.
    pDialog->SetContext(pContext);
    pDialog->SetParentDialog(pParent);
    pDialog->SetDialogFlags(pDialog->GetDialogFlags() | iFlags);
    pDialog->OnInitDialog();
    return pDialog;
}

int VGUIManager::GetID(const char* szName)
{
    if (!szName || !*szName)
        return 0;
    static std::map<std::string, int> ids;
    std::string key(szName);
    // Upper-casing the key makes "ok" and "OK" one name. The cast matters because toupper is
    // undefined for negative char values.
    for (char& c : key)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // The number is worked out before the insertion, so the first name gets 0 + 1 = 1 and the next
    // new one 2. A known name keeps its number, and as nothing is erased no number is given twice.
    const auto it = ids.try_emplace(key, int(ids.size()) + 1).first;
    return it->second;
}
