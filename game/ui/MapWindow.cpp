/*
 * Reuses one window, built at the first Open; Close only clears the pointer.
 */
#include "game/ui/MapWindow.h"

MapWindow* MapWindow::s_pInstance = nullptr;

void MapWindow::Open()
{
    static MapWindow window;
    s_pInstance = &window;
}

void MapWindow::Close()
{
    s_pInstance = nullptr;
}
