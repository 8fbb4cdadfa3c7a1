// The mouse: buttons by control code, and relative movement and wheel that the back-end adds
// up during a frame. Update hands each frame's movement to the snapshot once and starts the
// next frame from zero, so the camera and the paused-mode raw reading see each motion once.
#pragma once

#include "engine/base/VInputDevice.h"

class VMouse : public VInputDevice
{
public:
    VMouse();

    static bool IsButtonCode(int code) { return code >= VMOUSE_BUTTON_LEFT && code <= VMOUSE_BUTTON_RIGHT; }

    // Buttons are held states; a relative control (an axis half or a wheel direction) sets this
    // frame's movement along its axis. Other codes are ignored.
    void SetControlState(int code, float value) override;
    void SetButtonDown(int code, bool down);
    // Adds to this frame's movement: x to the right, y downwards, wheel positive away from the user.
    void AddMotion(float dx, float dy);
    void AddWheel(float delta);

    // Where the pointer is on the screen, in screen pixels from the top left: written by the
    // back-end (or a test) whenever it moves, read live.
    void SetPosition(float x, float y);
    float GetPosX() const { return m_fPosX; }
    float GetPosY() const { return m_fPosY; }
    // Moves the pointer from the game's side: the position at once, the real pointer when the
    // back-end next takes the request (TakeWarp: true once per request, with where to).
    void WarpTo(float x, float y);
    bool TakeWarp(float& x, float& y);
    // Asked by the GUI while it shows a cursor: the back-end leaves the pointer free instead of
    // holding it for the camera.
    void SetPointerFree(bool bFree) { m_bPointerFree = bFree; }
    bool IsPointerFree() const { return m_bPointerFree; }

    void Update() override;
    void Reset() override;

    // From this frame's snapshot.
    bool IsButtonDown(int code) const { return IsButtonCode(code) && GetControlValue(code) > 0.0f; }
    float GetDeltaX() const;
    float GetDeltaY() const;
    float GetWheelDelta() const;

private:
    enum RelativeAxis
    {
        AXIS_X,
        AXIS_Y,
        AXIS_WHEEL,
        AXIS_COUNT
    };

    void SetPending(int axis, float delta);
    void ClearPending();
    float SnapshotDelta(int axis) const;

    float m_pending[AXIS_COUNT] = {};
    float m_fPosX = 0.0f;
    float m_fPosY = 0.0f;
    bool m_bPointerFree = false;
    bool m_bWarpPending = false;
};
