/*
 * Answers questions about display modes and applies a new resolution. Queries ask the current
 * back-end each time and fall back on a replaceable display in memory; a change of resolution goes
 * through the shared configuration to the installed back-end.
 */
#include "engine/core/VVideo.h"

#include "engine/core/VBackend.h"

#include <algorithm>

namespace {

struct HeadlessDisplay
{
    std::vector<VVideoMode> modes;
    VVideoMode desktop;
};

HeadlessDisplay DefaultDisplay()
{
    return {{{800, 600, 32},
             {1024, 768, 32},
             {1280, 800, 32},
             {1280, 1024, 32},
             {1680, 1050, 32},
             {1920, 1080, 32}},
            {1920, 1080, 32}};
}

HeadlessDisplay& Display()
{
    // Built on first use; the setters below assign through the returned reference.
    static HeadlessDisplay display = DefaultDisplay();
    return display;
}

// The back-end's real display when it has one that answers, else the made-up one.
VDisplayInfo CurrentDisplay()
{
    VDisplayInfo info;
    if (VBackend::Current().QueryDisplay(info))
        return info;
    // The made-up display runs in its desktop mode, so that mode is given twice.
    return {Display().modes, Display().desktop, Display().desktop};
}

} // namespace

VVideoConfig& VVideo::GetConfig()
{
    static VVideoConfig config;
    return config;
}

std::vector<VVideoMode> VVideo::GetAdapterModes(int iAdapter, int iBpp)
{
    std::vector<VVideoMode> modes;
    // Adapter 0 is the only one known; another has no modes.
    if (iAdapter != 0)
        return modes;
    const std::vector<VVideoMode> all = CurrentDisplay().modes;
    // The depth must match exactly: the default display gives six modes for 32 and none for 16.
    std::copy_if(all.begin(), all.end(), std::back_inserter(modes),
                 [iBpp](const VVideoMode& m) { return m.m_iBpp == iBpp; });
    return modes;
}

VVideoMode VVideo::GetCurrentMode(int iAdapter)
{
    return iAdapter == 0 ? CurrentDisplay().current : VVideoMode{};
}

VVideoMode VVideo::GetDesktopMode()
{
    return CurrentDisplay().desktop;
}

void VVideo::SetHeadlessDisplay(const std::vector<VVideoMode>& modes, const VVideoMode& desktop)
{
    Display() = {modes, desktop};
}

void VVideo::ResetHeadlessDisplay()
{
    Display() = DefaultDisplay();
}

bool VVideo::ChangeScreenResolution(int iXRes, int iYRes, bool bFullScreen)
{
    VVideoConfig& config = GetConfig();
    config.m_iXRes = iXRes;
    config.m_iYRes = iYRes;
    config.m_bFullScreen = bFullScreen;
    VBackend* pBackend = VBackend::GetInstalled();
    // The whole configuration is passed on, so the title and retrace setting go along as last set.
    return pBackend && pBackend->ChangeVideoMode(config);
}
