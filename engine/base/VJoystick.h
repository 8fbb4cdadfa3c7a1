// The game controller as the engine offers it, typically a steering wheel with pedals: its
// objects (axes, sliders, buttons, hats) with names, ranges and dead zones, and a buffer of up to
// 32 state changes that the game drains once per frame. Fed by the system source a windowed
// back-end installs (SDL's joystick API); headless runs and tests attach a scripted device instead.
#pragma once

#include "engine/base/VJoystickSource.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct VJoystickEvent
{
    int object; // index into GetObjects()
    int value;  // the raw value, see below
};

class VJoystick
{
public:
    // Raw values: axes and sliders within their range; a button BUTTON_DOWN while held, else 0;
    // a hat its angle in hundredths of a degree clockwise from straight up, or HAT_CENTRED.
    static constexpr int BUFFER_SIZE = 32;
    static constexpr int BUTTON_DOWN = 0x80;
    static constexpr int HAT_CENTRED = 0xFFFF;

    enum class Result
    {
        Ok,
        BufferOverflow, // events were lost because nobody read them in time
        InputLost,      // the focus went away: acquire again
        NotAcquired,
        Failed
    };

    VJoystick();
    ~VJoystick();
    VJoystick(const VJoystick&) = delete;
    VJoystick& operator=(const VJoystick&) = delete;

    // Opens the first system controller, or returns null when there is none.
    using SystemSource = std::function<std::unique_ptr<VJoystickSource>()>;

    // None until a back-end with a window installs one, so headless runs never open hardware;
    // empty takes it away again.
    void SetSystemSource(SystemSource source) { m_systemSource = std::move(source); }
    bool HasSystemSource() const { return bool(m_systemSource); }

    // The scripted device when one is attached, else the first system joystick when there is a source.
    // False when there is none; opening an open device reopens it.
    bool Open();
    void Close();
    bool IsOpen() const { return m_bOpen; }
    const std::string& GetDeviceName() const { return m_deviceName; }
    const std::vector<VJoystickObjectInfo>& GetObjects() const { return m_objects; }
    // False for an object without a range (buttons, hats) or an index out of range.
    bool GetRange(int object, int& minimum, int& maximum) const;
    // False when the device gives no dead zone for that object.
    bool GetDeadZone(int object, int& deadZone) const;

    // An acquired device buffers its changes; acquiring starts from an empty buffer.
    bool Acquire();
    void Unacquire();
    bool IsAcquired() const { return m_bAcquired; }
    // A window losing the focus loses the device; it cannot be acquired until the focus is back.
    void SetFocused(bool bFocused);
    void LoseInput();

    // Fetches the device's changes into the buffer.
    Result Poll();
    // Moves up to maxEvents of the oldest buffered events to out (which is cleared first).
    Result ReadEvents(std::vector<VJoystickEvent>& out, int maxEvents);
    void Flush() { m_buffer.clear(); }

    // A change of one object, from the source or a script; dropped unless open and acquired.
    void PostEvent(int object, int value);

    // The headless back-end's and the tests' device.
    void AttachScriptedDevice(const std::string& name, std::vector<VJoystickObjectInfo> objects);
    void DetachScriptedDevice();
    // Polls and reads fail as they do on a broken device.
    void SetScriptedFailure(bool bFailing) { m_bScriptedFailure = bFailing; }

private:
    Result ReadyState() const;
    void OpenWith(const std::string& name, std::vector<VJoystickObjectInfo> objects);

    SystemSource m_systemSource;
    bool m_bScriptAttached = false;
    std::string m_scriptedName;
    std::vector<VJoystickObjectInfo> m_scriptedObjects;
    bool m_bScriptedFailure = false;

    std::unique_ptr<VJoystickSource> m_source;
    bool m_bOpen = false;
    std::string m_deviceName;
    std::vector<VJoystickObjectInfo> m_objects;
    bool m_bAcquired = false;
    bool m_bLost = false;
    bool m_bFocused = true;
    bool m_bOverflow = false;
    std::deque<VJoystickEvent> m_buffer;
};
