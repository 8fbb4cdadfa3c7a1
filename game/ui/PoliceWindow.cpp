/*
 * Shows one notice at a time, tracked by s_pInstance, and closes it on CLOSE; a click on anything
 * else leaves it open.
 */
#include "game/ui/PoliceWindow.h"

#include "game/ui/WindowProtocol.h"

V_IMPLEMENT_TYPE(PoliceWindow, VDialog)

PoliceWindow* PoliceWindow::s_pInstance = nullptr;

PoliceWindow::~PoliceWindow()
{
    s_pInstance = nullptr;
}

void PoliceWindow::Open()
{
    WindowProtocol::Open(s_pInstance, WindowVariations::STANDARD, LAYOUT);
}

void PoliceWindow::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (IsControl(pEvent, "CLOSE"))
        CloseWindow();
    else
        SetDialogResult(0);
}
