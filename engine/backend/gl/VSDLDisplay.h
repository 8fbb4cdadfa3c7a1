// What SDL tells about the first display: the modes it offers, the mode it runs in and the
// desktop's. Every mode is reported at 32 bits per pixel, the only depth the window asks for.
#pragma once

#include "engine/core/VVideo.h"

class VSDLDisplay
{
public:
    // False when SDL's video does not start or knows no display.
    static bool Query(VDisplayInfo& info);
};
