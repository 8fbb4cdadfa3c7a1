// A hidden SDL window with an OpenGL 3.3 core context, drawing into a framebuffer of its own that
// can be read back, for the tests and benchmarks that need real GL. Without a display, or where
// the driver offers no such context, it is not usable and says why, so the caller can skip.
#pragma once

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

class HiddenGLContext
{
public:
    HiddenGLContext(int iWidth, int iHeight) : m_iWidth(iWidth), m_iHeight(iHeight) { m_sReason = Open(); }
    ~HiddenGLContext()
    {
        if (m_context) {
            glDeleteFramebuffers(1, &m_iFramebuffer);
            glDeleteRenderbuffers(2, m_renderbuffers);
            SDL_GL_MakeCurrent(m_pWindow, nullptr);
            SDL_GL_DeleteContext(m_context);
        }
        if (m_pWindow)
            SDL_DestroyWindow(m_pWindow);
        if (m_bVideo)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    HiddenGLContext(const HiddenGLContext&) = delete;
    HiddenGLContext& operator=(const HiddenGLContext&) = delete;

    bool IsUsable() const { return m_sReason.empty(); }
    const std::string& GetReason() const { return m_sReason; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }

    // RGBA of a pixel of the framebuffer, counted from the top left as the screen is.
    std::array<uint8_t, 4> ReadPixel(int x, int y) const
    {
        std::array<uint8_t, 4> pixel{};
        glReadPixels(x, m_iHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

private:
    static bool HasDisplay()
    {
        const char* szX = std::getenv("DISPLAY");
        const char* szWayland = std::getenv("WAYLAND_DISPLAY");
        return (szX && *szX) || (szWayland && *szWayland);
    }

    // Why it cannot be used; empty when it can.
    std::string Open()
    {
        if (!HasDisplay())
            return "no display (DISPLAY and WAYLAND_DISPLAY are unset); run under xvfb-run";
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return std::string("SDL video does not start: ") + SDL_GetError();
        m_bVideo = true;
        if (!OpenWindow() || !CreateContext())
            return std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return CreateFramebuffer() ? "" : "the framebuffer to draw into is not complete";
    }

    bool OpenWindow()
    {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_pWindow = SDL_CreateWindow("Solvara GL", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, m_iWidth,
                                     m_iHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        return m_pWindow != nullptr;
    }

    bool CreateContext()
    {
        m_context = SDL_GL_CreateContext(m_pWindow);
        return m_context && epoxy_gl_version() >= 33;
    }

    // A hidden window's own pixels need not be kept, so drawing goes to a framebuffer object.
    bool CreateFramebuffer()
    {
        glGenRenderbuffers(2, m_renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_iWidth, m_iHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_iWidth, m_iHeight);
        glGenFramebuffers(1, &m_iFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_iFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_renderbuffers[1]);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    int m_iWidth;
    int m_iHeight;
    std::string m_sReason;
    bool m_bVideo = false;
    SDL_Window* m_pWindow = nullptr;
    SDL_GLContext m_context = nullptr;
    GLuint m_iFramebuffer = 0;
    GLuint m_renderbuffers[2] = {};
};
