/*
 * Turns the difference between two device snapshots into key and mouse-button callbacks. Each
 * control is read as down or up in the current and the previous snapshot, and only a change
 * triggers an event, so a held key raises nothing after its first frame.
 */
#include "engine/backend/VInputEvents.h"

#include "engine/base/VInputDeviceManager.h"
#include "engine/core/VisEngineEvents.h"

#include <iterator>

namespace {

// Button index of the events, in the order the events number them.
constexpr int kMouseButtons[] = {VMOUSE_BUTTON_LEFT, VMOUSE_BUTTON_RIGHT, VMOUSE_BUTTON_MIDDLE};

bool IsDown(float value)
{
    // Analogue values count as down from just above zero: a change from 0.3 to 0.8 raises no
    // event.
    return value > 0.0f;
}

void RaiseChange(const VInputDevice& device, int code, int eventCode, VCallback& down, VCallback& up)
{
    const bool now = IsDown(device.GetControlValue(code));
    if (now == IsDown(device.GetPreviousValue(code)))
        return;
    VCallback& event = now ? down : up;
    // The data lives on this stack frame, so a callback must not keep its address.
    VisInputEventData data(&event, eventCode);
    event.TriggerCallbacks(&data);
}

} // namespace

void VInputEvents::RaiseFrameEvents()
{
    VInputDeviceManager& devices = VInputDeviceManager::Instance();
    for (int code = VINPUT_KEYBOARD_FIRST; code <= VINPUT_KEYBOARD_LAST; ++code)
        RaiseChange(devices.GetKeyboard(), code, code - VINPUT_KEY_EVENT_OFFSET, VisEngineEvents::OnKeyDown,
                    VisEngineEvents::OnKeyUp);
    for (int button = 0; button < static_cast<int>(std::size(kMouseButtons)); ++button)
        RaiseChange(devices.GetMouse(), kMouseButtons[button], button, VisEngineEvents::OnMouseButtonDown,
                    VisEngineEvents::OnMouseButtonUp);
}
