#include "engine/backend/gl/VGLWindow.h"

#include "engine/backend/gl/VX11ConnectionWatch.h"
#include "engine/base/VMessageLog.h"
#include "engine/core/VVideo.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kRequiredGLVersion = 33; // as epoxy counts: 3.3
// What most displays run at; SDL reports 0 where the display does not say.
constexpr int kUnknownRefreshRate = 60;

void RequestContext()
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

} // namespace

bool VGLWindow::Open(const VVideoConfig& config)
{
    Close();
    RequestContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (config.m_bFullScreen)
        flags |= SDL_WINDOW_FULLSCREEN;
    m_pWindow =
        SDL_CreateWindow(config.m_szWindowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(config.m_iXRes, 1), std::max(config.m_iYRes, 1), flags);
    if (!m_pWindow) {
        VMessageLog::Warning("The window could not be opened: %s", SDL_GetError());
        return false;
    }
    if (!CreateContext()) {
        Close();
        return false;
    }
    VX11ConnectionWatch::Watch(m_pWindow);
    SetSwapInterval(config);
    return true;
}

void VGLWindow::SetSwapInterval(const VVideoConfig& config)
{
    m_iFrameCap = 0;
    if (SDL_GL_SetSwapInterval(config.m_bWaitVRetrace ? 1 : 0) == 0 || !config.m_bWaitVRetrace)
        return;
    // Without the wait the loop would draw as fast as it can, a paused menu as busily as a drive.
    const std::string why = SDL_GetError();
    m_iFrameCap = GetRefreshRate();
    VMessageLog::SystemMessage("Waiting for the vertical retrace is not available: %s; frames are capped at "
                               "%d per second",
                               why.c_str(), m_iFrameCap);
}

int VGLWindow::GetRefreshRate() const
{
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(m_pWindow);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
        return kUnknownRefreshRate;
    return mode.refresh_rate;
}

bool VGLWindow::SetMode(const VVideoConfig& config)
{
    SDL_Window* const pWindow = LiveWindow();
    if (!pWindow)
        return false;
    if (SDL_SetWindowFullscreen(pWindow, config.m_bFullScreen ? SDL_WINDOW_FULLSCREEN : 0) != 0) {
        VMessageLog::Warning("The window could not %s full screen: %s",
                             config.m_bFullScreen ? "go to" : "leave", SDL_GetError());
        return false;
    }
    SDL_SetWindowSize(pWindow, std::max(config.m_iXRes, 1), std::max(config.m_iYRes, 1));
    return true;
}

bool VGLWindow::CreateContext()
{
    m_pContext = SDL_GL_CreateContext(m_pWindow);
    if (!m_pContext) {
        VMessageLog::Warning("No OpenGL 3.3 core context: %s", SDL_GetError());
        return false;
    }
    const int version = epoxy_gl_version();
    if (version < kRequiredGLVersion) {
        VMessageLog::Warning("OpenGL %d.%d is too old; 3.3 is needed", version / 10, version % 10);
        return false;
    }
    VMessageLog::SystemMessage("OpenGL %s on %s", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void VGLWindow::Close()
{
    // The GL driver takes the server's answers for granted as it lets the window go.
    if (m_pContext && VX11ConnectionWatch::Probe(m_pWindow))
        SDL_GL_DeleteContext(m_pContext);
    // SDL waits for the server to confirm that the window is gone, for ever once the server itself
    // is gone, even when it goes only while SDL waits: the window is left to the end of the process.
    if (m_pWindow)
        VX11ConnectionWatch::RunUnlessLost([this] { SDL_DestroyWindow(m_pWindow); });
    m_pContext = nullptr;
    m_pWindow = nullptr;
}

SDL_Window* VGLWindow::LiveWindow() const
{
    // Nothing more reaches a server that is gone: SDL and the GL driver read its answers as if
    // they had come.
    return VX11ConnectionWatch::IsLost() ? nullptr : m_pWindow;
}

void VGLWindow::SwapBuffers()
{
    if (SDL_Window* const pWindow = LiveWindow())
        SDL_GL_SwapWindow(pWindow);
}

void VGLWindow::GetDrawableSize(int& iWidth, int& iHeight) const
{
    iWidth = iHeight = 0;
    if (m_pWindow)
        SDL_GL_GetDrawableSize(m_pWindow, &iWidth, &iHeight);
}

void VGLWindow::WarpPointer(int x, int y)
{
    if (SDL_Window* const pWindow = LiveWindow())
        SDL_WarpMouseInWindow(pWindow, x, y);
}

void VGLWindow::SetRelativeMouse(bool bRelative)
{
    if (LiveWindow() && SDL_SetRelativeMouseMode(bRelative ? SDL_TRUE : SDL_FALSE) != 0)
        VMessageLog::SystemMessage("Relative mouse mode is not available: %s", SDL_GetError());
}
