// What SDL tells about the first display: the modes it offers, the mode it runs in and the
// desktop's. Every mode is reported at 32 bits per pixel, the only depth the window asks for.
#pragma once

#include "engine/core/VVideo.h"

#include <vector>

class VSDLDisplay
{
public:
    struct Info
    {
        std::vector<VVideoMode> modes; // each size once, smallest first
        VVideoMode current;
        VVideoMode desktop;
    };

    // False when SDL's video does not start or knows no display.
    static bool Query(Info& info);
};
