// One view slot of a vehicle camera, as the vehicle's definition file gives it: where the eye
// sits in the vehicle's frame, where it looks, how far the mouse may turn it, and whether it
// glides from another gliding slot or jumps.
#pragma once

struct CameraView
{
    float m_vPosition[4] = {0, 0, 0, 1}; // in the vehicle's frame
    float m_vAngles[4] = {0, 0, 0, 0};   // yaw and pitch in degrees; the last two are not used
    float m_fMaxYaw = 0.0f;              // degrees either way; negative (-1 in the files): no limit
    float m_fMaxPitch = 0.0f;
    bool m_bAnimate = false;   // glides to and from other gliding slots
    bool m_bLockMouse = false; // the mouse does not turn this view
};
