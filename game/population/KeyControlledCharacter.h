// The player on foot: an animated character without an AI controller, walked by the player's
// keys (forward, backward, run, the lamp) and turned by the mouse and the turn keys; the pick-up,
// take and drink the player starts play to their end. He wears the sunglasses the player chose.
// The entity loader makes it from the player's spawn message.
#pragma once

#include "engine/core/VisEntityHandle.h"
#include "game/population/AnimatedCharacter_cl.h"

#include <glm/mat4x4.hpp>

struct Sunglass;

class KeyControlledCharacter : public AnimatedCharacter_cl
{
    V_DECLARE_TYPE(KeyControlledCharacter)

public:
    // The step height the player walks up (the capsule's, again).
    static constexpr float STEP_HEIGHT = 50.0f;
    // His capsule meets these collision bits: the world and the vehicles' bodies.
    static constexpr uint32_t COLLISION_BITS = 126;

    KeyControlledCharacter();
    ~KeyControlledCharacter() override;

    void InitFunction() override;
    void DeInitFunction() override;
    void ThinkFunction() override;

    // This frame's animation from the movement keys; a running pick-up, take or drink first
    // plays to its end.
    void UpdateMovement();
    // The head bone's world transform: its turn and place (the first-person camera's).
    glm::mat4 GetHeadBoneMatrix() const;
    // The pair on his head, or none for null.
    void AttachSunglasses(const Sunglass* pSunglass);
    VisBaseEntity_cl* GetSunglasses() const { return m_pSunglasses.Get(); }

    int m_iHeadBone = -1;
    // Set by the player while the sunglasses are chosen: he stands still for it.
    bool m_bSelectionPose = false;
    // 1 left, -1 right, 0 neither: the turn keys of this frame.
    float m_fTurnInput = 0.0f;

private:
    static bool IsMouseForCamera();
    void Turn();
    void RemoveSunglasses();

    VisEntityHandle m_pSunglasses;
};
