/*
 * Plays scripted input into modal dialogs. The builder methods only queue steps; OnFrame,
 * installed as the modal frame hook, runs at most one of them per frame. Clicks and keys take two
 * steps, down and then up, so the pressed state spans a frame. The driver has to outlive the modal
 * shows it steers, and the first failure is kept as the script's result.
 */
#include "engine/gui/VGUIScriptedDriver.h"

#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/gui/IVGUIContext.h"
#include "engine/gui/VDialog.h"

namespace {

VDlgControlBase* FindInContext(IVGUIContext& context, const char* szName)
{
    // The focused dialog is searched first, so it wins when several dialogs have a control of the
    // same name.
    if (VDialog* pFocus = context.GetFocus())
        if (VDlgControlBase* pControl = pFocus->FindControl(szName))
            return pControl;
    for (VDialog* pDialog : context.GetDialogs())
        if (VDlgControlBase* pControl = pDialog->FindControl(szName))
            return pControl;
    return nullptr;
}

void SetButtons(int iButtons, bool bDown)
{
    VMouse& mouse = VInputDeviceManager::Instance().GetMouse();
    // The buttons are bits of a mask, so one call can change several.
    if (iButtons & VGUIUserInfo_t::BUTTON_LEFT)
        mouse.SetButtonDown(VMOUSE_BUTTON_LEFT, bDown);
    if (iButtons & VGUIUserInfo_t::BUTTON_RIGHT)
        mouse.SetButtonDown(VMOUSE_BUTTON_RIGHT, bDown);
    if (iButtons & VGUIUserInfo_t::BUTTON_MIDDLE)
        mouse.SetButtonDown(VMOUSE_BUTTON_MIDDLE, bDown);
}

} // namespace

VGUIScriptedDriver::VGUIScriptedDriver(int iFrameLimit) : m_iFrameLimit(iFrameLimit)
{
    // The hook captures this, so the driver must stay at its address until the destructor clears
    // the hook.
    IVGUIContext::SetModalFrameHook(
        [this](IVGUIContext& context, VDialog& dialog) { return OnFrame(context, dialog); });
}

VGUIScriptedDriver::~VGUIScriptedDriver()
{
    IVGUIContext::SetModalFrameHook({});
}

VGUIScriptedDriver& VGUIScriptedDriver::ClickAt(float x, float y, int iButtons)
{
    m_steps.push_back([x, y, iButtons](IVGUIContext& context, VDialog&) {
        context.SetCursorPos(x, y);
        SetButtons(iButtons, true);
    });
    // Released in a step of its own: in the same step, the press would be gone before the dialogs
    // could see it.
    m_steps.push_back([iButtons](IVGUIContext&, VDialog&) { SetButtons(iButtons, false); });
    return *this;
}

VGUIScriptedDriver& VGUIScriptedDriver::Click(const char* szControl, int iButtons)
{
    const std::string name = szControl ? szControl : "";
    // The control is looked up when the step runs, so a script can name controls of dialogs not
    // yet open. The name is copied because the caller's text may be gone by then.
    m_steps.push_back([this, name, iButtons](IVGUIContext& context, VDialog&) {
        VDlgControlBase* pControl = FindInContext(context, name.c_str());
        if (!pControl) {
            Fail("no control '" + name + "' to click");
            return;
        }
        // Aims at the middle of the control: position 100 and size 40 give 120.
        context.SetCursorPos(pControl->GetAbsPosX() + pControl->GetSizeX() * 0.5f,
                             pControl->GetAbsPosY() + pControl->GetSizeY() * 0.5f);
        SetButtons(iButtons, true);
    });
    m_steps.push_back([iButtons](IVGUIContext&, VDialog&) { SetButtons(iButtons, false); });
    return *this;
}

VGUIScriptedDriver& VGUIScriptedDriver::DoubleClick(const char* szControl)
{
    // Four steps on successive frames: down, up, down, up.
    return Click(szControl).Click(szControl);
}

VGUIScriptedDriver& VGUIScriptedDriver::Key(int iInputCode)
{
    m_steps.push_back([iInputCode](IVGUIContext&, VDialog&) {
        VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(iInputCode, true);
    });
    m_steps.push_back([iInputCode](IVGUIContext&, VDialog&) {
        VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(iInputCode, false);
    });
    return *this;
}

VGUIScriptedDriver& VGUIScriptedDriver::Text(const char* szText)
{
    const std::string text = szText ? szText : "";
    // The whole text is added in one frame, from a copy that outlives the caller's pointer.
    m_steps.push_back([text](IVGUIContext&, VDialog&) {
        VInputDeviceManager::Instance().GetKeyboard().AddText(text.c_str());
    });
    return *this;
}

VGUIScriptedDriver& VGUIScriptedDriver::Call(std::function<void(IVGUIContext&, VDialog&)> step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

VGUIScriptedDriver& VGUIScriptedDriver::Wait(int iFrames)
{
    // Each empty step uses up one frame; zero or a negative count adds none.
    for (int i = 0; i < iFrames; ++i)
        m_steps.push_back([](IVGUIContext&, VDialog&) {});
    return *this;
}

bool VGUIScriptedDriver::OnFrame(IVGUIContext& context, VDialog& dialog)
{
    // With a limit of 100, the 100th frame still runs and the 101st fails. The count goes on from
    // one dialog to the next.
    if (++m_iFrames > m_iFrameLimit) {
        Fail("the modal dialog '" + dialog.GetFileName() + "' was still open after " +
             std::to_string(m_iFrameLimit) + " frames");
        return false;
    }
    // A finished script lets the dialog run on, still counting towards the limit.
    if (m_steps.empty())
        return true;
    // Taken off the queue before it runs, so a step may queue more steps, or run a modal show
    // whose frames go on with the next step.
    const Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step(context, dialog);
    return true;
}

void VGUIScriptedDriver::Fail(const std::string& reason)
{
    // Only the first failure is logged and kept, as later ones may just follow from it.
    if (m_sFailure.empty())
        VMessageLog::Warning("GUI script failed: %s", reason.c_str());
    m_sFailure = m_sFailure.empty() ? reason : m_sFailure;
}
