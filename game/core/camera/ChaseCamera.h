// A camera that shows the scene from a fixed camera object of a gameplay object (the car wash's
// cameras): its entity hangs on that object and takes its position and axes every frame. When
// the object is gone it falls back to a fixed position and orientation.
#pragma once

#include "game/core/camera/Camera.h"

class ChaseCamera : public Camera
{
public:
    // A null target leaves the camera on its fallback.
    explicit ChaseCamera(VisObject3D_cl* pTarget);
    ~ChaseCamera() override;

    void Update() override;

    float m_vFallbackPosition[4] = {0, 0, 0, 1};
    float m_vFallbackOrientation[3] = {0, 0, 0}; // yaw, pitch, roll in degrees
};
