/*
 * Lets the base class initialise the dialog before centring it, and closes it through the window
 * protocol on Escape.
 */
#include "game/ui/CentredWindow.h"

#include "engine/gui/VGUIKeys.h"
#include "game/ui/WindowProtocol.h"

void CentredWindow::OnInitDialog()
{
    Interface::OnInitDialog();
    CenterOnScreen();
}

void CentredWindow::OnKeyPressed(int iKey)
{
    VDialog::OnKeyPressed(iKey);
    if (iKey == VGUIKeys::ESCAPE)
        CloseWindow();
}

void CentredWindow::CloseWindow()
{
    WindowProtocol::Close(this, WindowVariations::STANDARD);
}
