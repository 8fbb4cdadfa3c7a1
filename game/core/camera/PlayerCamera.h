// The camera on foot, built by the player object: first person, or an outside view that the wheel
// zooms between minDistance and maxDistance and the right mouse button turns freely. Scrolling in
// past minDistance enters first person; scrolling out leaves it.
#pragma once

#include "game/core/camera/CombinedCamera.h"

#include <glm/vec3.hpp>

class PlayerCamera : public CombinedCamera
{
public:
    static constexpr int VIEW_FIRST_PERSON = 30;
    static constexpr int VIEW_OUTSIDE = 31;
    // The character's visible bit masks: first person hides it from the main view (bit 0).
    static constexpr uint32_t FIRST_PERSON_VISIBLE = 18;
    static constexpr uint32_t OUTSIDE_VISIBLE = 19;

    PlayerCamera();
    ~PlayerCamera() override;

    void SetView(int iView) override;
    void Update() override;

    int GetView() const override { return m_iView; }
    bool IsFreeLook() const { return m_bFreeLook; }

    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float m_fDistance = 0.0f;
    float m_fZoomSpeed = 1000.0f;

private:
    bool IsFirstPerson() const { return m_iView == VIEW_FIRST_PERSON; }
    bool ReadFreeLook() const;
    void Zoom();
    void ApplyViewRules();
    void Look();
    // How far up the mouse may tilt the view, in degrees.
    float UpwardLimit() const;
    void Place(VisBaseEntity_cl& entity, const VisObject3D_cl& target) const;
    void BobWithHead(VisBaseEntity_cl& entity, const VisObject3D_cl& target,
                     const glm::vec3& direction) const;

    int m_iView = VIEW_OUTSIDE;
    bool m_bFreeLook = false;
};
