// Video configuration and display information. The window back-end opens the configured mode
// and the display is the real first one; a back-end without a display reports a made-up one
// that tests can replace.
#pragma once

#include <string>
#include <vector>

struct VVideoMode
{
    int m_iXRes = 0;
    int m_iYRes = 0;
    int m_iBpp = 32;
    bool operator==(const VVideoMode&) const = default;
};

// What a display offers: the modes, each size once and smallest first, the one it runs in and the
// desktop's.
struct VDisplayInfo
{
    std::vector<VVideoMode> modes;
    VVideoMode current;
    VVideoMode desktop;
};

struct VVideoConfig
{
    int m_iXRes = 1024;
    int m_iYRes = 768;
    bool m_bFullScreen = false;
    bool m_bWaitVRetrace = false;
    std::string m_szWindowTitle;
};

class VVideo
{
public:
    static VVideoConfig& GetConfig();
    static std::vector<VVideoMode> GetAdapterModes(int iAdapter, int iBpp);
    static VVideoMode GetCurrentMode(int iAdapter);
    static VVideoMode GetDesktopMode();
    // The configuration and the installed back-end's window take the mode; false when no
    // window took it (the configuration has it all the same).
    static bool ChangeScreenResolution(int iXRes, int iYRes, bool bFullScreen);

    // What a display without a window reports; tests set other displays.
    static void SetHeadlessDisplay(const std::vector<VVideoMode>& modes, const VVideoMode& desktop);
    static void ResetHeadlessDisplay();
};
