/*
 * Gathers relative motion between two updates and shows it as pairs of one-directional controls.
 * AddMotion, AddWheel and SetControlState go through SetPending, which keeps a signed sum per axis
 * and writes it as two halves that are never negative. Update lets the base class take its
 * snapshot and then zeroes the sums; the delta getters join the two snapshot halves again.
 */
#include "engine/base/VMouse.h"

#include <algorithm>
#include <cmath>

namespace {

// Each relative axis shows as two controls so that an input map can bind one direction.
struct AxisControls
{
    int positive;
    int negative;
};

// Indexed by RelativeAxis, so the rows must keep that enum's order: X, Y, wheel.
constexpr AxisControls kAxisControls[] = {
    {VMOUSE_AXIS_X_POS, VMOUSE_AXIS_X_NEG},
    {VMOUSE_AXIS_Y_POS, VMOUSE_AXIS_Y_NEG},
    {VMOUSE_WHEEL_UP, VMOUSE_WHEEL_DOWN},
};

// A NaN added to a running sum would stay in it, so non-finite input counts as 0.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

VMouse::VMouse() : VInputDevice("Mouse") {}

void VMouse::SetControlState(int code, float value)
{
    if (IsButtonCode(code)) {
        WriteLive(code, value);
        return;
    }
    for (int axis = 0; axis < AXIS_COUNT; ++axis) {
        if (code == kAxisControls[axis].positive)
            SetPending(axis, value);
        else if (code == kAxisControls[axis].negative)
            SetPending(axis, -value);
    }
}

void VMouse::SetButtonDown(int code, bool down)
{
    if (IsButtonCode(code))
        WriteLive(code, down ? 1.0f : 0.0f);
}

void VMouse::AddMotion(float dx, float dy)
{
    SetPending(AXIS_X, m_pending[AXIS_X] + Finite(dx));
    SetPending(AXIS_Y, m_pending[AXIS_Y] + Finite(dy));
}

void VMouse::AddWheel(float delta)
{
    SetPending(AXIS_WHEEL, m_pending[AXIS_WHEEL] + Finite(delta));
}

void VMouse::SetPosition(float x, float y)
{
    m_fPosX = Finite(x);
    m_fPosY = Finite(y);
}

void VMouse::WarpTo(float x, float y)
{
    SetPosition(x, y);
    m_bWarpPending = true;
}

// Several WarpTo calls before a take merge into one request for the latest position; without a
// request x and y stay untouched.
bool VMouse::TakeWarp(float& x, float& y)
{
    if (!m_bWarpPending)
        return false;
    m_bWarpPending = false;
    x = m_fPosX;
    y = m_fPosY;
    return true;
}

void VMouse::Update()
{
    // The snapshot comes first; clearing before it would lose the frame's movement.
    VInputDevice::Update();
    ClearPending();
}

void VMouse::Reset()
{
    VInputDevice::Reset();
    ClearPending();
}

float VMouse::GetDeltaX() const
{
    return SnapshotDelta(AXIS_X);
}

float VMouse::GetDeltaY() const
{
    return SnapshotDelta(AXIS_Y);
}

float VMouse::GetWheelDelta() const
{
    return SnapshotDelta(AXIS_WHEEL);
}

void VMouse::SetPending(int axis, float delta)
{
    m_pending[axis] = Finite(delta);
    // A pending -3 passes 0 to the positive control and 3 to the negative one.
    WriteLive(kAxisControls[axis].positive, std::max(m_pending[axis], 0.0f));
    WriteLive(kAxisControls[axis].negative, std::max(-m_pending[axis], 0.0f));
}

void VMouse::ClearPending()
{
    for (int axis = 0; axis < AXIS_COUNT; ++axis)
        SetPending(axis, 0.0f);
}

float VMouse::SnapshotDelta(int axis) const
{
    return GetControlValue(kAxisControls[axis].positive) - GetControlValue(kAxisControls[axis].negative);
}
