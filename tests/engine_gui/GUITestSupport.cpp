/*
 * Brings up one headless engine, GUI manager and active main context per test, and takes them down
 * in the reverse order. Tests write layouts into a folder registered as a data directory and turn
 * them into dialogs. They then set mouse or key state and run frames; the dialog's handlers append
 * what they are told to its lists, which the test checks.
 */
#include "engine_gui/GUITestSupport.h"

#include "engine/base/VFileManager.h"
#include "engine/gui/VListControlItem.h"

V_IMPLEMENT_TYPE(RecordingDialog, VDialog)

void RecordingDialog::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    void* pData = pEvent->m_pListItem ? pEvent->m_pListItem->GetUserData() : nullptr;
    m_clicks.push_back({pEvent->m_pItem->GetName(), pEvent->m_iButtons, pData, false});
    if (m_onClick)
        m_onClick(*this);
}

// Unlike a single click, this calls neither the base handler nor m_onClick.
void RecordingDialog::OnItemDoubleClicked(VItemEvent* pEvent)
{
    void* pData = pEvent->m_pListItem ? pEvent->m_pListItem->GetUserData() : nullptr;
    m_clicks.push_back({pEvent->m_pItem->GetName(), pEvent->m_iButtons, pData, true});
}

void GUITest::SetUp()
{
    VFileManager::Instance().AddDataDirectory(m_folder.Path());
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    VTimer::Instance().Reset();
    // The device manager is one shared instance, so keys or buttons left down by an earlier test
    // would still count here.
    VInputDeviceManager::Instance().ResetDevices();
    ASSERT_TRUE(m_app.InitEngine());
    VisionApp_cl::SetApplication(&m_app);
    VGUIManager::GlobalManager().OneTimeInit();
    m_spContext = new VGUIMainContext();
    m_spContext->SetActivate(true);
}

void GUITest::TearDown()
{
    m_spContext->SetActivate(false);
    m_spContext = nullptr;
    VGUIManager::GlobalManager().OneTimeDeInit();
    VisionApp_cl::SetApplication(nullptr);
    m_app.DeInitEngine();
    VInputDeviceManager::Instance().ResetDevices();
}

void GUITest::Write(const std::string& name, const std::string& text) const
{
    std::ofstream(m_folder / name) << text;
}

std::string GUITest::WriteDialog(const std::string& name, const std::string& controls) const
{
    Write(name, "<dialog class=\"RecordingDialog\" name=\"" + name + "\" pos=\"100,50\" size=\"400,300\">\n" +
                    controls + "\n</dialog>\n");
    return name;
}

RecordingDialog* GUITest::Create(const std::string& file) const
{
    // A dialog of another class gives null here, just as a failed load does.
    VDialog* pDialog = VGUIManager::GlobalManager().CreateDialogInstance(file.c_str(), m_spContext.GetPtr());
    return pDialog && pDialog->IsOfType(&RecordingDialog::s_Type) ? static_cast<RecordingDialog*>(pDialog)
                                                                  : nullptr;
}

void GUITest::MouseAt(float x, float y, bool bLeftDown)
{
    VMouse& mouse = VInputDeviceManager::Instance().GetMouse();
    mouse.SetPosition(x, y);
    mouse.SetButtonDown(VMOUSE_BUTTON_LEFT, bLeftDown);
    Frame();
}

void GUITest::Press(VDlgControlBase& control, int iInputButton)
{
    VMouse& mouse = VInputDeviceManager::Instance().GetMouse();
    // One unit inside the top left corner, so the point falls on the control and not on its edge.
    mouse.SetPosition(control.GetAbsPosX() + 1.0f, control.GetAbsPosY() + 1.0f);
    mouse.SetButtonDown(iInputButton, true);
    Frame();
    // Down and up need a frame each; with both set before one frame there would be no press to
    // see.
    mouse.SetButtonDown(iInputButton, false);
    Frame();
}

void GUITest::Key(int iInputCode)
{
    VKeyboard& keyboard = VInputDeviceManager::Instance().GetKeyboard();
    keyboard.SetKeyDown(iInputCode, true);
    Frame();
    keyboard.SetKeyDown(iInputCode, false);
    Frame();
}
