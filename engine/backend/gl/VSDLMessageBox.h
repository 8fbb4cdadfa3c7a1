// Message boxes on the display, through SDL: the handler the back-end choice installs in the
// message log when the run has a display. SDL needs no window or video start for them.
#pragma once

#include "engine/base/VMessageLog.h"

#include <string>

class VSDLMessageBox
{
public:
    static void Show(const std::string& caption, const std::string& text, VMessageBoxIcon icon);
};
