// The free-flying camera of spectator mode: W and S fly along the view, A and D sideways, the
// mouse turns it and the wheel sets its speed. It has no target; the player object (or the
// console) places it above the player or his vehicle, and a new game starts in it at the start
// position until the player's character is there.
#pragma once

#include "game/core/camera/Camera.h"

#include <memory>

class VInputMap;

class SpectatorCamera : public Camera
{
public:
    // Units per second.
    static constexpr float MIN_SPEED = 100.0f;
    static constexpr float MAX_SPEED = 100000.0f;

    SpectatorCamera();
    ~SpectatorCamera() override;

    void Update() override;
    // Puts the camera at the position, looking along the direction (a zero direction keeps its view).
    void Place(const float position[3], const float direction[3]);

    float m_fSpeed = 500.0f;

private:
    enum Trigger
    {
        MOVE_FORWARD,
        MOVE_BACKWARD,
        MOVE_LEFT,
        MOVE_RIGHT,
        TRIGGER_COUNT
    };

    void ChangeSpeed();
    void Fly(VisBaseEntity_cl& entity) const;
    void Turn(VisBaseEntity_cl& entity);

    std::unique_ptr<VInputMap> m_pInputMap;
};
