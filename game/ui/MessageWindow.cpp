/*
 * Shows a centred box with a text and keeps the player's answer in s_iResult. Open resets the
 * answer, and Setup adds the background picture and the text. OK, CANCEL and Escape all end in
 * Leave, which closes the box and stores the answer.
 */
#include "game/ui/MessageWindow.h"

#include "engine/core/VisScreenMask_cl.h"
#include "engine/gui/VGUIKeys.h"
#include "game/ui/WindowProtocol.h"

V_IMPLEMENT_TYPE(MessageWindow, VDialog)

MessageWindow* MessageWindow::s_pInstance = nullptr;
// 0 means OK; 1 means cancelled or not answered. Being static, it can be read after the window is
// gone.
int MessageWindow::s_iResult = 1;

MessageWindow::MessageWindow()
{
    m_bScaleToScreen = false;
    s_iResult = 1;
}

MessageWindow::~MessageWindow()
{
    s_pInstance = nullptr;
}

void MessageWindow::Open(const char* szText)
{
    // A box that does not open was not answered yes, whatever the one before was.
    s_iResult = 1;
    WindowProtocol::Open(
        s_pInstance, WindowVariations::STANDARD, "\\Dialog_Message.xml", [](MessageWindow&) {},
        [szText](MessageWindow& window) { window.Setup(szText); });
}

void MessageWindow::OnInitDialog()
{
    Interface::OnInitDialog();
    CenterOnScreen();
}

void MessageWindow::Setup(const char* szText)
{
    m_spBackground = new VisScreenMask_cl(BACKGROUND);
    // Takes the box's place and size as they are now, so the centring has to be done before this.
    m_spBackground->SetPos(GetPosX(), GetPosY());
    m_spBackground->SetTargetSize(GetSizeX(), GetSizeY());
    m_spBackground->SetColor(VColorRef(255, 255, 255, 255));
    m_spBackground->SetTransparency(VIS_TransparencyType::Alpha);
    m_spBackground->SetOrder(0);
    m_spBackground->SetVisible(true);
    if (VDlgControlBase* text = FindControl("TEXT"))
        text->SetText(szText);
}

// A click on anything but the two buttons leaves the box open and the answer unchanged.
void MessageWindow::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (IsControl(pEvent, "OK"))
        Leave(0);
    else if (IsControl(pEvent, "CANCEL"))
        Leave(1);
    else
        SetDialogResult(0);
}

void MessageWindow::OnKeyPressed(int iKey)
{
    if (iKey == VGUIKeys::ESCAPE)
        Leave(1);
}

void MessageWindow::Leave(int iResult)
{
    WindowProtocol::Close(this, WindowVariations::STANDARD);
    s_iResult = iResult;
}
