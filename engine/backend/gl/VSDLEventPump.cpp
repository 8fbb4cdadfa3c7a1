/*
 * Turns queued SDL events into state changes on the engine's input devices. Pump first writes the
 * releases held back last time, then lets SDL gather events and passes each to Handle, which sends
 * keys and buttons through SetControl. Two lists carry the tap logic: the codes pressed in this
 * pump and the releases owed to the next one. Losing the focus empties both.
 */
#include "engine/backend/gl/VSDLEventPump.h"

#include "engine/backend/gl/VSDLKeyMap.h"
#include "engine/backend/gl/VX11ConnectionWatch.h"
#include "engine/base/VInputDeviceManager.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace {

// Keys and mouse buttons share one range of codes, so the code alone decides which device is
// written.
void WriteControl(int code, bool bDown)
{
    VInputDeviceManager& devices = VInputDeviceManager::Instance();
    if (VMouse::IsButtonCode(code))
        devices.GetMouse().SetButtonDown(code, bDown);
    else
        devices.GetKeyboard().SetKeyDown(code, bDown);
}

float WheelSteps(const SDL_MouseWheelEvent& wheel)
{
    const float steps = float(wheel.y);
    return wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps;
}

} // namespace

VSDLEventPump::Result VSDLEventPump::Pump()
{
    // Old releases are written before new events are read, so a fresh press of the same key in
    // this pump is not undone.
    for (int code : m_deferredReleases)
        WriteControl(code, false);
    m_deferredReleases.clear();
    m_pressedThisPump.clear();
    Result result;
    // The server is read only where the connection watch can leave the call: should the
    // connection break inside, SDL would go on with answers that never came. Taking the queued
    // events reads nothing from the server.
    VX11ConnectionWatch::RunUnlessLost([] { SDL_PumpEvents(); });
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        Handle(event, result);
    return result;
}

void VSDLEventPump::Handle(const SDL_Event& event, Result& result)
{
    VInputDeviceManager& devices = VInputDeviceManager::Instance();
    switch (event.type) {
    case SDL_QUIT:
        result.bQuit = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A repeat would count as a press in this pump and hold back a release that needs no
        // delay.
        if (event.key.repeat)
            break;
        SetControl(VSDLKeyMap::KeyCode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        SetControl(VSDLKeyMap::MouseButtonCode(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        if (m_bFocused)
            devices.GetMouse().AddMotion(float(event.motion.xrel) * MOUSE_UNITS_PER_PIXEL,
                                         float(event.motion.yrel) * MOUSE_UNITS_PER_PIXEL);
        // The position follows the pointer even without the focus; only motion is dropped. With a
        // scale of 0.5, window x 960 becomes screen x 480.
        devices.GetMouse().SetPosition(float(event.motion.x) * m_fPointerScaleX,
                                       float(event.motion.y) * m_fPointerScaleY);
        break;
    case SDL_TEXTINPUT:
        devices.GetKeyboard().AddText(event.text.text);
        break;
    case SDL_MOUSEWHEEL:
        devices.GetMouse().AddWheel(WheelSteps(event.wheel));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            m_bFocused = true;
            devices.GetJoystick().SetFocused(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            m_bFocused = false;
            devices.GetJoystick().SetFocused(false);
            ReleaseHeldControls();
        }
        break;
    default:
        break;
    }
}

void VSDLEventPump::SetControl(int code, bool bDown)
{
    if (code == VINPUT_NONE)
        return;
    if (bDown) {
        m_pressedThisPump.push_back(code);
        // For down, up, down within one pump, the second press cancels the release held back by
        // the first, so the key stays down.
        std::erase(m_deferredReleases, code);
    } else if (std::find(m_pressedThisPump.begin(), m_pressedThisPump.end(), code) !=
               m_pressedThisPump.end()) {
        // For down and up within one pump, the press is already written and the release waits here
        // for the next pump. A key pressed in an earlier pump is released at once.
        m_deferredReleases.push_back(code);
        return;
    }
    WriteControl(code, bDown);
}

void VSDLEventPump::ReleaseHeldControls()
{
    VInputDeviceManager& devices = VInputDeviceManager::Instance();
    for (int code = VINPUT_KEYBOARD_FIRST; code <= VINPUT_KEYBOARD_LAST; ++code)
        devices.GetKeyboard().SetKeyDown(code, false);
    for (int code = VMOUSE_BUTTON_LEFT; code <= VMOUSE_BUTTON_RIGHT; ++code)
        devices.GetMouse().SetButtonDown(code, false);
    // Everything is up now, so no release is owed, and a tap begun in this pump ends here instead
    // of lasting to the next.
    m_deferredReleases.clear();
    m_pressedThisPump.clear();
}
