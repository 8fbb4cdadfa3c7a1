// The base of the game's cameras: each moves an invisible entity of its own, keeps it in front of
// obstacles (pull-in) and copies it to the main render camera. The game manager holds the active
// camera and calls Update once per frame.
#pragma once

#include "engine/core/VisEntityHandle.h"
#include "engine/core/VisMatrix3x3.h"

#include <cstdint>

class VisObject3D_cl;

class Camera
{
public:
    static constexpr int FLAG_PULL_IN = 1 << 0;
    // Set by the bus's trolley-pole handling while it owns the view; the player clears it.
    static constexpr int FLAG_YIELD = 1 << 2;
    // Bit 0 of a visible bit mask: drawn in the main view.
    static constexpr uint32_t MAIN_VIEW_BIT = 1u << 0;
    // How far the camera stays in front of what it hits, in world units.
    static constexpr float PULL_IN_MARGIN = 15.0f;
    // Nearer than this to the pivot, the player's own character would fill the view.
    static constexpr float HIDE_CHARACTER_DISTANCE = 50.0f;
    // A standing player's eyes above his feet: the on-foot camera's height offset.
    static constexpr float EYE_HEIGHT = 170.0f;

    // Creates the camera entity at the origin: invisible, without shadows or a think function.
    explicit Camera(uint32_t iType);
    // Removes the camera entity from the scene, so cameras that come and go leave nothing behind.
    virtual ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // The common end of every camera's step: pull-in, then the main render camera.
    virtual void Update();

    uint32_t GetType() const { return m_iType; }
    // The camera entity's position (x, y, z, w = 1).
    void GetPosition(float out[4]) const;
    void SetPosition(const float position[3]);
    // Null when the engine could not make it or something removed it; the next Update makes it again.
    VisBaseEntity_cl* GetEntity() const;

    // Not owned. An entity target that leaves the scene is dropped, never followed.
    void SetTarget(VisObject3D_cl* pTarget);
    VisObject3D_cl* GetTarget() const;
    // The yaw and pitch (degrees) that look along the direction; false for a direction of length 0.
    static bool DirectionAngles(const float direction[3], float& fYaw, float& fPitch);

    int m_iFlags = 0;
    float m_fYawOffset = 0.0f;    // degrees, the mouse's look offset
    float m_fPitchOffset = 0.0f;  // degrees
    float m_fHeightOffset = 0.0f; // added to the target's z for the pull-in pivot and the eye

protected:
    // The camera entity, made again when something removed it from the scene.
    VisBaseEntity_cl* Entity();
    // The target, or null when there is none or its entity has gone.
    VisObject3D_cl* Target();
    // The target when it is an entity (visible bit masks live there), else null.
    VisBaseEntity_cl* TargetEntity();

    // Into (-360, 360), keeping what lies beyond a full turn.
    static float WrapDegrees(float fDegrees);
    // Into [-limit, limit]; a negative limit counts as 0.
    static float ClampSymmetric(float fValue, float fLimit);
    // The engine's frame time, never 0, so that rates divided by it stay finite.
    static float FrameTime();
    static bool IsConversationRunning();
    // The pitch the mouse adds this frame, in degrees: the pointer moving down the window tilts
    // the view down, as a positive pitch does, unless the player inverts the vertical axis.
    static float MouseTilt();
    // Turns the camera entity towards the point; nothing when it sits on the point.
    static void LookAt(VisBaseEntity_cl& entity, const float point[3]);

private:
    void CreateEntity();
    void Pivot(float pivot[3]) const;
    void PullIn(VisBaseEntity_cl& entity, const float pivot[3]);
    static void UpdateCharacterVisibility(const VisBaseEntity_cl& entity, const float pivot[3]);
    void Remember(const VisBaseEntity_cl& entity);
    static void CopyToRenderCamera(const VisBaseEntity_cl& entity);

    uint32_t m_iType;
    VisEntityHandle m_entity;
    VisObject3D_cl* m_pTarget = nullptr;
    // The same object seen as an entity, taken while it lived: a gone target is never cast.
    VisEntityHandle m_targetEntity;
    // Where the entity was last seen, to make it again in the same place.
    float m_vLastPosition[3] = {0, 0, 0};
    VisMatrix3x3 m_mLastRotation;
};
