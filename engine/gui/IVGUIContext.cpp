#include "engine/gui/IVGUIContext.h"

#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VTimer.h"
#include "engine/core/IVRender2DInterface.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisRenderLoopHelper.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VGUIKeys.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VListControlItem.h"

#include <algorithm>
#include <utility>

namespace {

int g_iModalDepth = 0;
// Set when a modal frame asked to stop (the program quits, a test's limit); every running modal
// show then returns, and the next outermost one starts afresh.
bool g_bEndModalShows = false;

IVGUIContext::ModalFrameHook& FrameHook()
{
    static IVGUIContext::ModalFrameHook hook;
    return hook;
}

} // namespace

struct IVGUIContext::ModalScope
{
    ModalScope() { ++g_iModalDepth; }
    ~ModalScope()
    {
        if (--g_iModalDepth == 0)
            g_bEndModalShows = false;
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

IVGUIContext::IVGUIContext(VGUIManager* pManager)
    : m_pManager(pManager ? pManager : &VGUIManager::GlobalManager())
{
}

IVGUIContext::~IVGUIContext() = default;

void IVGUIContext::SetActivate(bool bStatus)
{
    m_bActive = bStatus;
    if (bStatus) {
        m_pManager->AddContext(this);
        return;
    }
    if (!m_pManager->HasContext(this))
        return;
    // The manager's list may hold the last reference; the context goes once this call is done.
    const VSmartPtr<IVGUIContext> spKeep = this;
    m_pManager->RemoveContext(this);
}

void IVGUIContext::ShowDialog(VDialog* pDialog)
{
    if (!pDialog)
        return;
    if (!HasDialog(pDialog))
        m_dialogs.emplace_back(pDialog);
    pDialog->SetContext(this);
    SetFocus(pDialog);
}

void IVGUIContext::CloseDialog(VDialog* pDialog)
{
    const auto it = std::find(m_dialogs.begin(), m_dialogs.end(), pDialog);
    if (it == m_dialogs.end())
        return;
    const VSmartPtr<VDialog> spKeep = pDialog;
    m_dialogs.erase(it);
    if (m_spMouseOver && m_spMouseOver->GetDialog() == pDialog)
        m_spMouseOver->SetStatus(VWindowBase::STATUS_MOUSEOVER, false);
    for (VSmartPtr<VDlgControlBase>* pHeld : {&m_spMouseOver, &m_spPressed, &m_spLastClicked})
        if (*pHeld && (*pHeld)->GetDialog() == pDialog)
            *pHeld = nullptr;
    if (m_pFocus == pDialog)
        m_pFocus = m_dialogs.empty() ? nullptr : m_dialogs.back().GetPtr();
}

int IVGUIContext::ShowDialogModal(VDialog* pDialog, VisionApp_cl* pApp)
{
    if (!pDialog)
        return 0;
    const VSmartPtr<VDialog> spKeep = pDialog;
    VisionApp_cl* pRunner = pApp ? pApp : VisionApp_cl::GetApplication();
    ShowDialog(pDialog);
    if (!pRunner)
        VMessageLog::Warning("Modal dialog '%s' has no application to run its frames",
                             pDialog->GetFileName().c_str());
    {
        const ModalScope scope;
        while (pRunner && pDialog->GetDialogResult() == 0 && !g_bEndModalShows) {
            const ModalFrameHook& hook = FrameHook();
            if (hook && !hook(*this, *pDialog))
                g_bEndModalShows = true;
            else if (pDialog->GetDialogResult() == 0 && !pRunner->Run())
                g_bEndModalShows = true;
        }
    }
    const int iResult = pDialog->GetDialogResult();
    CloseDialog(pDialog);
    return iResult;
}

int IVGUIContext::GetModalDepth()
{
    return g_iModalDepth;
}

void IVGUIContext::SetModalFrameHook(ModalFrameHook hook)
{
    FrameHook() = std::move(hook);
}

void IVGUIContext::SetFocus(VDialog* pDialog)
{
    if (!pDialog) {
        m_pFocus = nullptr;
        return;
    }
    const auto it = std::find(m_dialogs.begin(), m_dialogs.end(), pDialog);
    if (it == m_dialogs.end())
        return;
    // To the front, where it paints last and is hit first.
    std::rotate(it, it + 1, m_dialogs.end());
    m_pFocus = pDialog;
}

bool IVGUIContext::HasDialog(const VDialog* pDialog) const
{
    return std::find(m_dialogs.begin(), m_dialogs.end(), pDialog) != m_dialogs.end();
}

std::vector<VDialog*> IVGUIContext::GetDialogs() const
{
    std::vector<VDialog*> dialogs;
    for (const VSmartPtr<VDialog>& spDialog : m_dialogs)
        dialogs.push_back(spDialog.GetPtr());
    return dialogs;
}

void IVGUIContext::SetClientArea(float fWidth, float fHeight)
{
    m_fClientX = std::max(fWidth, 0.0f);
    m_fClientY = std::max(fHeight, 0.0f);
}

float IVGUIContext::GetClientSizeX() const
{
    return m_fClientX > 0.0f ? m_fClientX : float(VVideo::GetConfig().m_iXRes);
}

float IVGUIContext::GetClientSizeY() const
{
    return m_fClientY > 0.0f ? m_fClientY : float(VVideo::GetConfig().m_iYRes);
}

void IVGUIContext::SetCursor(VTextureObject* pTexture, float fWidth, float fHeight)
{
    m_spCursor = pTexture;
    m_fCursorX = fWidth;
    m_fCursorY = fHeight;
}

VTextureObject* IVGUIContext::GetCursor() const
{
    return m_spCursor ? m_spCursor.GetPtr() : m_pManager->GetResources().GetCursor();
}

void IVGUIContext::SetCursorPos(float x, float y)
{
    m_user.m_fMouseX = x;
    m_user.m_fMouseY = y;
    // A context on a texture has a cursor of its own; the screen's is the real pointer.
    if (!m_pRenderContext)
        VInputDeviceManager::Instance().GetMouse().WarpTo(x, y);
}

void IVGUIContext::SetRenderContext(VisRenderContext_cl* pContext)
{
    m_pRenderContext = pContext;
}

void IVGUIContext::UpdateCursorPos(VGUIUserInfo_t& user)
{
    const VMouse& mouse = VInputDeviceManager::Instance().GetMouse();
    user.m_fMouseX = std::clamp(mouse.GetPosX(), 0.0f, GetClientSizeX());
    user.m_fMouseY = std::clamp(mouse.GetPosY(), 0.0f, GetClientSizeY());
}

int IVGUIContext::GetButtonMask(VGUIUserInfo_t&)
{
    const VMouse& mouse = VInputDeviceManager::Instance().GetMouse();
    return (mouse.IsButtonDown(VMOUSE_BUTTON_LEFT) ? VGUIUserInfo_t::BUTTON_LEFT : 0) |
           (mouse.IsButtonDown(VMOUSE_BUTTON_RIGHT) ? VGUIUserInfo_t::BUTTON_RIGHT : 0) |
           (mouse.IsButtonDown(VMOUSE_BUTTON_MIDDLE) ? VGUIUserInfo_t::BUTTON_MIDDLE : 0);
}

void IVGUIContext::OnTickFunction(float fTimeDiff)
{
    const int iTick = ++m_iTick;
    m_fTime += fTimeDiff;
    UpdateCursorPos(m_user);
    m_user.m_iLastButtonMask = m_user.m_iButtonMask;
    m_user.m_iButtonMask = GetButtonMask(m_user);
    UpdateMouseOver();
    const bool bSkipInput = std::exchange(m_bSkipInput, false);
    if (!bSkipInput)
        HandleButtons(iTick);
    if (m_iTick != iTick)
        return;
    if (!bSkipInput)
        HandleKeys(iTick);
    if (m_iTick != iTick)
        return;
    // A dialog's tick may close dialogs or open a modal one.
    const std::vector<VSmartPtr<VDialog>> dialogs = m_dialogs;
    for (const VSmartPtr<VDialog>& spDialog : dialogs) {
        if (spDialog->IsVisible() && HasDialog(spDialog.GetPtr()))
            spDialog->OnTick(fTimeDiff);
        if (m_iTick != iTick)
            return;
    }
}

VDlgControlBase* IVGUIContext::ControlAt(float x, float y, VDialog** ppDialog) const
{
    *ppDialog = nullptr;
    for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it) {
        VDialog& dialog = **it;
        if (!dialog.IsVisible() || !dialog.IsEnabled())
            continue;
        if (VDlgControlBase* pControl = dialog.HitTest(x, y)) {
            *ppDialog = &dialog;
            return pControl;
        }
        if (dialog.ContainsPoint(x, y)) {
            *ppDialog = &dialog;
            return nullptr;
        }
    }
    return nullptr;
}

VDialog* IVGUIContext::KeyboardDialog() const
{
    if (m_pFocus && m_pFocus->IsVisible() && m_pFocus->IsEnabled())
        return m_pFocus;
    for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it)
        if ((*it)->IsVisible() && (*it)->IsEnabled())
            return it->GetPtr();
    return nullptr;
}

void IVGUIContext::UpdateMouseOver()
{
    VDialog* pDialog = nullptr;
    VDlgControlBase* pControl = ControlAt(m_user.m_fMouseX, m_user.m_fMouseY, &pDialog);
    if (m_spMouseOver != pControl) {
        if (m_spMouseOver)
            m_spMouseOver->SetStatus(VWindowBase::STATUS_MOUSEOVER, false);
        m_spMouseOver = pControl;
        if (pControl)
            pControl->SetStatus(VWindowBase::STATUS_MOUSEOVER, true);
    }
    if (pControl)
        pControl->OnMouseOver(m_user);
}

void IVGUIContext::HandleButtons(int iTick)
{
    const int iMask = m_user.m_iButtonMask;
    const int iPressed = iMask & ~m_user.m_iLastButtonMask;
    if (m_spPressed && iMask != 0 && iPressed == 0)
        m_spPressed->OnMouseDrag(m_user);
    if (m_spPressed && iMask == 0) {
        const VSmartPtr<VDlgControlBase> spReleased = m_spPressed;
        m_spPressed = nullptr;
        spReleased->OnMouseUp(m_user);
    }
    if (iPressed != 0 && m_iTick == iTick)
        HandlePress(iPressed);
}

void IVGUIContext::HandlePress(int iButtons)
{
    VDialog* pDialog = nullptr;
    VDlgControlBase* pControl = ControlAt(m_user.m_fMouseX, m_user.m_fMouseY, &pDialog);
    if (pDialog && pDialog != m_pFocus)
        SetFocus(pDialog);
    if (!pControl)
        return;
    // The handlers may remove the control, close the dialog or run a modal show.
    const VSmartPtr<VDialog> spDialog = pDialog;
    const VSmartPtr<VDlgControlBase> spControl = pControl;
    VItemEvent event;
    event.m_pDialog = pDialog;
    event.m_pItem = pControl;
    event.m_iButtons = iButtons;
    event.m_fMouseX = m_user.m_fMouseX;
    event.m_fMouseY = m_user.m_fMouseY;
    m_spPressed = pControl;
    if (pControl->WantsFocus())
        pDialog->SetFocusControl(pControl);
    if (!pControl->OnMouseDown(event)) {
        m_spLastClicked = nullptr;
        return;
    }
    const bool bDouble = m_spLastClicked == pControl && m_spLastListItem == event.m_pListItem &&
                         m_fTime - m_fLastClickTime <= DOUBLE_CLICK_SECONDS;
    m_spLastClicked = bDouble ? nullptr : pControl;
    m_spLastListItem = bDouble ? nullptr : event.m_pListItem;
    m_fLastClickTime = m_fTime;
    if (bDouble)
        pDialog->OnItemDoubleClicked(&event);
    else
        pDialog->OnItemClicked(&event);
}

void IVGUIContext::HandleKeys(int iTick)
{
    VDialog* pDialog = KeyboardDialog();
    if (!pDialog)
        return;
    const VSmartPtr<VDialog> spDialog = pDialog;
    const VKeyboard& keyboard = VInputDeviceManager::Instance().GetKeyboard();
    VDlgControlBase* pFocus = pDialog->GetFocusControl();
    const bool bFocusTakes = pFocus && pFocus->IsVisible() && pFocus->IsEnabled();
    if (bFocusTakes && !keyboard.GetFrameText().empty())
        pFocus->OnTextInput(keyboard.GetFrameText().c_str());
    for (int iCode = VINPUT_KEYBOARD_FIRST; iCode <= VINPUT_KEYBOARD_LAST; ++iCode) {
        if (!keyboard.WasPressedThisFrame(iCode))
            continue;
        const int iKey = VGUIKeys::FromInputCode(iCode);
        if (iKey == VGUIKeys::NONE)
            continue;
        const bool bPassOn = iKey == VGUIKeys::ESCAPE || iKey == VGUIKeys::RETURN;
        if (bFocusTakes && !bPassOn && pDialog->GetFocusControl() == pFocus && pFocus->OnKeyPressed(iKey))
            continue;
        pDialog->OnKeyPressed(iKey);
        if (m_iTick != iTick || !HasDialog(pDialog))
            return;
    }
}

void IVGUIContext::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (!pData || pData->m_pSender != &VisEngineEvents::OnRenderHook)
        return;
    const unsigned int iEntry = static_cast<VisRenderHookData*>(pData)->m_iEntry;
    const bool bMine = m_pRenderContext ? iEntry == VisEngineEvents::RENDER_STAGE_GUI_TARGET &&
                                              &VisRenderContext_cl::GetCurrentContext() == m_pRenderContext
                                        : iEntry == VisEngineEvents::RENDER_STAGE_GUI;
    if (bMine)
        OnPaint(VTimer::Instance().GetTimeDifference());
}

void IVGUIContext::OnPaint(float)
{
    if (!m_bActive || m_dialogs.empty())
        return;
    IVRender2DInterface* pRI = VisRenderLoopHelper::BeginOverlayRendering();
    // A dialog's painting may not change the list, but keep it safe all the same.
    const std::vector<VSmartPtr<VDialog>> dialogs = m_dialogs;
    for (const VSmartPtr<VDialog>& spDialog : dialogs)
        if (spDialog->IsVisible())
            spDialog->OnPaint(pRI);
    PaintCursor(pRI);
    VisRenderLoopHelper::EndOverlayRendering();
}

void IVGUIContext::PaintCursor(IVRender2DInterface* pRI) const
{
    VTextureObject* pCursor = GetCursor();
    if (!pCursor)
        return;
    const VGUIResources& resources = m_pManager->GetResources();
    const float fWidth = m_spCursor && m_fCursorX > 0.0f ? m_fCursorX : resources.GetCursorSizeX();
    const float fHeight = m_spCursor && m_fCursorY > 0.0f ? m_fCursorY : resources.GetCursorSizeY();
    const float x = m_user.m_fMouseX, y = m_user.m_fMouseY;
    pRI->DrawTexturedQuad(x, y, x + fWidth, y + fHeight, pCursor, 0.0f, 0.0f, 1.0f, 1.0f,
                          VColorRef(255, 255, 255, 255),
                          VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha));
}
