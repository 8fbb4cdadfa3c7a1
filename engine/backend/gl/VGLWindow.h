// The game's window with its OpenGL 3.3 core context. Opening fails with a warning (and
// leaves nothing open) when there is no display or the driver offers no such context.
#pragma once

struct SDL_Window;
struct VVideoConfig;

class VGLWindow
{
public:
    VGLWindow() = default;
    ~VGLWindow() { Close(); }
    VGLWindow(const VGLWindow&) = delete;
    VGLWindow& operator=(const VGLWindow&) = delete;

    // Needs SDL's video subsystem.
    bool Open(const VVideoConfig& config);
    void Close();
    bool IsOpen() const { return m_pContext != nullptr; }

    // A new size and full-screen flag for the open window.
    // False when the window could not go to or leave full screen.
    bool SetMode(const VVideoConfig& config);
    void SwapBuffers();
    // The size of the default framebuffer in pixels.
    void GetDrawableSize(int& iWidth, int& iHeight) const;
    // Hides the pointer and reports motion without edges while the game has the focus.
    void SetRelativeMouse(bool bRelative);
    // Puts the pointer there, in window pixels.
    void WarpPointer(int x, int y);
    // Frames per second the loop is to hold itself to: the display's refresh rate (60 when it
    // does not say) when the configuration asked to wait for the vertical retrace and the driver
    // cannot, else 0 (the swap waits, or the player chose not to).
    int GetFrameCap() const { return m_iFrameCap; }

private:
    bool CreateContext();
    void SetSwapInterval(const VVideoConfig& config);
    int GetRefreshRate() const;
    // The window while its display is there, else null.
    SDL_Window* LiveWindow() const;

    SDL_Window* m_pWindow = nullptr;
    void* m_pContext = nullptr;
    int m_iFrameCap = 0;
};
