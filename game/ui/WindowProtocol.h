// The one open and close protocol of every game window and menu: pause, input mode, HUD and
// open bit around a modal dialog, with the class's row of WindowVariations. A window that
// cannot be created leaves nothing behind, and a window closing over another one keeps the game
// paused for the one beneath.
#pragma once

#include "game/ui/WindowVariation.h"

#include <string>

class Interface;
struct VType;

class WindowProtocol
{
public:
    // What an opening changed, so that a failed creation can undo it.
    struct Opening
    {
        WindowVariation variation;
        int previousInputMode = 0;
        bool wasPaused = false;
        bool hidHUD = false;
    };

    // Not in GameManager's own bits: bit 3 there holds the camera.
    static constexpr int FUEL_WINDOW_FLAG = 1 << 4;

    // The steps before the dialog is created.
    static Opening Prepare(const WindowVariation& variation);
    // The dialog could not be created: nothing shown, paused, captured or hidden stays.
    static void Abandon(const Opening& opening);
    // Around the modal show of the created dialog.
    static void EnterModal() { ++s_iModalDepth; }
    static void LeaveModal(const WindowVariation& variation);
    // The standard close from a window's handler.
    static void Close(Interface* pWindow, const WindowVariation& variation);
    // Modal shows running now, the closing one included.
    static int GetModalDepth() { return s_iModalDepth; }

    // Opens the class's window from its layout file (behind "GUI\Dialogs\" and the language)
    // and shows it modally; a kept menu is shown again instead, after onReshow. A second opening
    // of an open window is ignored. onShow runs on the dialog before it is shown either way.
    // False when nothing was shown: the layout could not make the dialog, or the window is open.
    template <class T, class OnReshow, class OnShow>
    static bool Open(T*& instance, const WindowVariation& variation, const char* szFile, OnReshow onReshow,
                     OnShow onShow);
    template <class T> static bool Open(T*& instance, const WindowVariation& variation, const char* szFile)
    {
        return Open(
            instance, variation, szFile, [](T&) {}, [](T&) {});
    }
    // A kept menu made visible, enabled and focused over its screen; false when there is none.
    static bool ShowKept(Interface* pWindow, const WindowVariation& variation);
    // "GUI\Dialogs\" + language + file.
    static std::string LayoutPath(const char* szFile);

private:
    // Null, with the GUI manager's warning, when the layout cannot make the class.
    static Interface* CreateDialog(const char* szFile, const VType* pType);
    // The modal show; the window may be gone when it returns.
    static void ShowModal(Interface* pWindow, const WindowVariation& variation);
    static void ShowScreen(WindowVariation::Screen screen);
    static void Pause(WindowVariation::Pause pause);
    static void Resume(WindowVariation::Pause pause);
    static void SetOpenBit(int iBit, bool bSet);

    static int s_iModalDepth;
};

template <class T, class OnReshow, class OnShow>
bool WindowProtocol::Open(T*& instance, const WindowVariation& variation, const char* szFile,
                          OnReshow onReshow, OnShow onShow)
{
    if (instance) {
        if (!variation.reshowsKeptInstance)
            return false;
        onReshow(*instance);
        onShow(*instance);
        return ShowKept(instance, variation);
    }
    const Opening opening = Prepare(variation);
    Interface* window = CreateDialog(szFile, &T::s_Type);
    if (!window) {
        Abandon(opening);
        return false;
    }
    instance = static_cast<T*>(window);
    onShow(*instance);
    ShowModal(window, variation);
    return true;
}
