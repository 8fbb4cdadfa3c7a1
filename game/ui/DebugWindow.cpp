/*
 * Defines the instance pointer, null until something sets it.
 */
#include "game/ui/DebugWindow.h"

DebugWindow* DebugWindow::s_pInstance = nullptr;
