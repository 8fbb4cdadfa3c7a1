/*
 * Keeps three arrays of control values, live, current and previous; writes go to the first and
 * Update moves them along.
 */
#include "engine/base/VInputDevice.h"

#include <cmath>

VInputDevice::VInputDevice(const char* szName) : m_szName(szName ? szName : "") {}

void VInputDevice::SetControlState(int code, float value)
{
    WriteLive(code, value);
}

void VInputDevice::Update()
{
    // Previous must be taken before current is overwritten, or the two would be equal and no press
    // would show.
    m_previous = m_current;
    m_current = m_live;
}

void VInputDevice::Reset()
{
    m_live.fill(0.0f);
    m_current.fill(0.0f);
    m_previous.fill(0.0f);
}

bool VInputDevice::WasPressedThisFrame(int code) const
{
    return GetControlValue(code) > 0.0f && !(GetPreviousValue(code) > 0.0f);
}

float VInputDevice::Read(const ControlStates& states, int code)
{
    return IsValidCode(code) ? states[static_cast<size_t>(code)] : 0.0f;
}

void VInputDevice::WriteLive(int code, float value)
{
    if (IsValidCode(code))
        m_live[static_cast<size_t>(code)] = std::isfinite(value) ? value : 0.0f;
}
