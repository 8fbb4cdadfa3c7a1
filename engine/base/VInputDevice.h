// The base of the input devices: a live state that the back-end (or a test script) writes at
// any time, and the per-frame snapshots that game code reads, so every reader in one frame
// sees the same values and "pressed this frame" compares two snapshots.
#pragma once

#include "engine/base/VInputCodes.h"

#include <array>

class VInputDevice
{
public:
    explicit VInputDevice(const char* szName);
    virtual ~VInputDevice() = default;
    VInputDevice(const VInputDevice&) = delete;
    VInputDevice& operator=(const VInputDevice&) = delete;

    const char* GetName() const { return m_szName; }
    static bool IsValidCode(int code) { return code >= 0 && code < VINPUT_CONTROL_COUNT; }

    // Writes the live state; an out-of-range code is ignored, a non-finite value stored as 0.
    virtual void SetControlState(int code, float value);
    float GetLiveValue(int code) const { return Read(m_live, code); }

    // Once per engine frame: the current snapshot becomes the previous one and the live state
    // the current one.
    virtual void Update();
    // Everything back to 0: live state and both snapshots.
    virtual void Reset();

    // This frame's snapshot; 0 for an out-of-range code.
    float GetControlValue(int code) const { return Read(m_current, code); }
    float GetPreviousValue(int code) const { return Read(m_previous, code); }
    // Down (above 0) now and not in the previous snapshot.
    bool WasPressedThisFrame(int code) const;

protected:
    using ControlStates = std::array<float, VINPUT_CONTROL_COUNT>;

    static float Read(const ControlStates& states, int code);
    void WriteLive(int code, float value);

private:
    const char* m_szName;
    ControlStates m_live{};
    ControlStates m_current{};
    ControlStates m_previous{};
};
