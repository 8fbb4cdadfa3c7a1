/*
 * Turns three environment strings into the choice "gl" or "headless" and the choice into an
 * installed back-end with its message box handler. The two back-ends are function-local statics,
 * built on first use, and the window one holds a reference to the headless one as its fallback.
 * Any choice other than "gl", null included, ends at headless.
 */
#include "engine/backend/VBackendChoice.h"

#include "engine/backend/gl/VGLBackend.h"
#include "engine/backend/gl/VSDLMessageBox.h"
#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/base/VMessageLog.h"

#include <cstdlib>
#include <string_view>

namespace {

bool IsSet(const char* szValue)
{
    return szValue && *szValue;
}

bool IsWindowed(const char* szChoice)
{
    return szChoice && std::string_view(szChoice) == "gl";
}

VHeadlessBackend& Headless()
{
    static VHeadlessBackend s_headless;
    return s_headless;
}

VGLBackend& Window()
{
    // Headless() is finished before this constructor runs, so at exit the fallback is destroyed
    // after the window back-end that refers to it.
    static VGLBackend s_window(Headless());
    return s_window;
}

} // namespace

const char* VBackendChoice::Choose(const char* szDisplay, const char* szWaylandDisplay, const char* szVideo)
{
    if (IsSet(szVideo) && std::string_view(szVideo) == "headless")
        return "headless";
    return IsSet(szDisplay) || IsSet(szWaylandDisplay) ? "gl" : "headless";
}

const char* VBackendChoice::FromEnvironment()
{
    return Choose(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SOLVARA_VIDEO"));
}

// Window() is reached only for "gl", so a headless run never builds the window back-end.
VBackend& VBackendChoice::Install(const char* szChoice)
{
    InstallMessageBoxes(szChoice);
    // A window that failed once stays failed: the run belongs to headless from then on.
    VBackend& backend =
        IsWindowed(szChoice) && !Window().HasFailed() ? static_cast<VBackend&>(Window()) : Headless();
    VBackend::Install(&backend);
    return backend;
}

VBackend& VBackendChoice::InstallFromEnvironment()
{
    return Install(FromEnvironment());
}

void VBackendChoice::InstallMessageBoxes(const char* szChoice)
{
    // Both arms are spelled as BoxHandler because the conditional needs one common type.
    VMessageLog::SetMessageBoxHandler(IsWindowed(szChoice) ? VMessageLog::BoxHandler(&VSDLMessageBox::Show)
                                                           : VMessageLog::BoxHandler());
}
