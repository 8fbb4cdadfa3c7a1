// The camera in a vehicle, with the definition's 20 view slots: the driver's seat (view 0) sways
// with acceleration and braking, view 2 orbits the vehicle, the others are fixed views the mouse
// turns within their limits. The player object fills it, then calls ResetView.
#pragma once

#include "game/core/camera/CameraView.h"
#include "game/core/camera/CombinedCamera.h"

class VehicleCamera : public CombinedCamera
{
public:
    static constexpr int VIEW_COUNT = 20;
    static constexpr int VIEW_DRIVER = 0;
    static constexpr int VIEW_ORBIT = 2;
    // The close-up views look at things right in front of the lens: they get a near clip of 5.
    static constexpr float CLOSE_UP_NEAR_CLIP = 5.0f;

    VehicleCamera();
    ~VehicleCamera() override;

    // Views outside 0 to 19 are ignored.
    void SetView(int iView) override;
    void Update() override;
    // Mouse offsets to 0 and the smoothed view state onto the current slot.
    void ResetView();

    int GetView() const override { return m_iView; }
    float GetBrakingAccumulator() const { return m_fBrakingAccumulator; }
    float GetSmoothedSway() const { return m_fSmoothedSway; }

    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float m_fDistance = 0.0f;
    float m_fZoomSpeed = 1000.0f;
    float minHeight = 0.0f; // orbit height at minDistance
    float maxHeight = 0.0f; // orbit height at maxDistance
    float accelerationMultiplier = 0.0f;
    float brakingMultiplier = 0.0f;
    float maxBrakingValue = 0.0f;
    CameraView m_Views[VIEW_COUNT];
    // Streetcars and cable cars: their height is followed with a lag, so the view does not jolt
    // over every rail joint. Road vehicles are followed at once.
    bool m_bRailTarget = false;

private:
    const CameraView& Slot() const { return m_Views[m_iView]; }
    static bool IsCloseUpView(int iView) { return iView == 3 || iView == 4; }
    void ApplyNearClip() const;
    bool Zoom(bool bMouseOff);
    void ApplyViewRules();
    void Look(bool bMouseOff);
    float OrbitHeight() const;
    void PlaceInOrbit(VisBaseEntity_cl& entity, const VisObject3D_cl& target);
    void PlaceInCockpit(VisBaseEntity_cl& entity, const VisObject3D_cl& target, float fAcceleration,
                        float dt);
    void UpdateSway(float fAcceleration, float dt);
    bool NeedsRecentring() const;
    void SmoothHeight(const float position[3], float dt);
    float MeasureAcceleration(const VisObject3D_cl& target, float dt);

    int m_iView = VIEW_DRIVER;
    // The smoothed view state.
    float m_vLocalPosition[3] = {0, 0, 0};
    float m_vWorldPosition[4] = {0, 0, 0, 1};
    float m_fYawAngle = 0.0f;
    float m_fPitchAngle = 0.0f;
    float m_fBrakingAccumulator = 0.0f;
    float m_fSmoothedSway = 0.0f;
    // The target's motion, for its acceleration: samples taken (0 to 2), last position and speed.
    int m_iMotionSamples = 0;
    float m_vTargetPosition[3] = {0, 0, 0};
    float m_fTargetSpeed = 0.0f; // metres per second along the vehicle's forward axis
};
