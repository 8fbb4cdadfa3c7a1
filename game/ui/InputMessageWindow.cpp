/*
 * Publishes the open window through a static pointer, set on initialisation and cleared by the
 * destructor, and closes it in the same way for both buttons and both keys.
 */
#include "game/ui/InputMessageWindow.h"

#include "engine/gui/VGUIKeys.h"

V_IMPLEMENT_TYPE(InputMessageWindow, VDialog)

InputMessageWindow* InputMessageWindow::s_pInstance = nullptr;

void InputMessageWindow::OnInitDialog()
{
    Interface::OnInitDialog();
    s_pInstance = this;
}

void InputMessageWindow::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (IsControl(pEvent, "ACCEPT") || IsControl(pEvent, "CANCEL"))
        Close();
}

void InputMessageWindow::OnKeyPressed(int iKey)
{
    if (iKey == VGUIKeys::RETURN || iKey == VGUIKeys::ESCAPE)
        Close();
}
