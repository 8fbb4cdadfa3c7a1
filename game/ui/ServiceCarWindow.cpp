/*
 * Opens the window for one vehicle and closes it on ACCEPT or CANCEL alike, while other clicks
 * leave it open.
 */
#include "game/ui/ServiceCarWindow.h"

#include "game/ui/WindowProtocol.h"

V_IMPLEMENT_TYPE(ServiceCarWindow, VDialog)

ServiceCarWindow* ServiceCarWindow::s_pInstance = nullptr;

ServiceCarWindow::~ServiceCarWindow()
{
    s_pInstance = nullptr;
}

void ServiceCarWindow::Open(VisBaseEntity_cl* pVehicle)
{
    // The vehicle is set in the onShow step, before the modal show begins.
    WindowProtocol::Open(
        s_pInstance, WindowVariations::STANDARD, LAYOUT, [](ServiceCarWindow&) {},
        [pVehicle](ServiceCarWindow& window) { window.m_vehicle = pVehicle; });
}

void ServiceCarWindow::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (IsControl(pEvent, "ACCEPT") || IsControl(pEvent, "CANCEL"))
        CloseWindow();
    else
        SetDialogResult(0);
}
