// The player on foot: an animated character without an AI controller, walked by the player's
// keys (forward, backward, run, the lamp) and turned by the mouse and the turn keys; the pick-up,
// take and drink the player starts play to their end. His steps sound by the ground he walks on;
// fallen into the water, or on the player's asking, he is put back on the nearest footpath; he
// counts the distance he walked. He wears the sunglasses the player chose. The entity loader
// makes it from the player's spawn message.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisEntityHandle.h"
#include "game/population/AnimatedCharacter_cl.h"

#include <glm/mat4x4.hpp>

#include <string>

class Variable;
class VisStaticMeshInstance_cl;
class VisSurface_cl;
class VSoundObject;
struct Sunglass;
struct vPhysXContactReport;

class KeyControlledCharacter : public AnimatedCharacter_cl
{
    V_DECLARE_TYPE(KeyControlledCharacter)

public:
    // The step height the player walks up (the capsule's, again).
    static constexpr float STEP_HEIGHT = 50.0f;
    // His capsule meets these collision bits: the world and the vehicles' bodies.
    static constexpr uint32_t COLLISION_BITS = 126;
    // m_iControlFlags: he stands over the water; he is under its surface.
    static constexpr uint32_t CONTROL_OVER_WATER = 0x2;
    static constexpr uint32_t CONTROL_UNDER_WATER = 0x4;
    // The ground of no material of its own, and the one whose steps a material unfit for a file
    // name sounds with.
    static constexpr const char* TERRAIN = "terrain";
    // A surface's user-data entry that names its ground material.
    static constexpr const char* MATERIAL_KEY = "CollisionMaterial";
    // Put back this high above the footpath's point.
    static constexpr float RESET_HEIGHT = 100.0f;
    // The walked distance counts in this share of a world unit.
    static constexpr float WALK_DISTANCE_SHARE = 0.00001f;

    KeyControlledCharacter();
    ~KeyControlledCharacter() override;

    void InitFunction() override;
    void DeInitFunction() override;
    void ThinkFunction() override;
    // A contact with the world's static geometry tells the ground material under him.
    void MessageFunction(int iID, intptr_t iParamA, intptr_t iParamB) override;

    // This frame's animation from the movement keys; a running pick-up, take or drink first
    // plays to its end.
    void UpdateMovement();
    // The head bone's world transform: its turn and place (the first-person camera's).
    glm::mat4 GetHeadBoneMatrix() const;
    // The pair on his head, or none for null.
    void AttachSunglasses(const Sunglass* pSunglass);
    VisBaseEntity_cl* GetSunglasses() const { return m_pSunglasses.Get(); }

    // The walk and run loops of the ground material, made when it differs from the loaded one;
    // tried again each frame while one of them is missing.
    void UpdateFootstepSounds();
    // The loop of this frame's motion plays, the other stops.
    void PlayFootsteps();
    // The water flags, against the world's water mirror.
    void CheckWater();
    // Onto the nearest point of the network that pedestrians use, high above it; nothing without one.
    void ResetPosition();
    VSoundObject* GetWalkSound() const { return m_pWalkSound.GetPtr(); }
    VSoundObject* GetRunSound() const { return m_pRunSound.GetPtr(); }
    const std::string& GetLoadedMaterial() const { return m_szLoadedMaterial; }

    // What the last contact with the ground told; empty until one did.
    std::string m_szGroundMaterial;

    int m_iHeadBone = -1;
    // Set by the player while the sunglasses are chosen: he stands still for it.
    bool m_bSelectionPose = false;
    // 1 left, -1 right, 0 neither: the turn keys of this frame.
    float m_fTurnInput = 0.0f;

private:
    static bool IsMouseForCamera();
    void Turn();
    void RemoveSunglasses();
    void TakeGroundMaterial(const vPhysXContactReport& report);
    const VisSurface_cl* SurfaceUnderFeet(VisStaticMeshInstance_cl& mesh) const;
    const std::string& GetSoundMaterial() const;
    VSoundObject* CreateFootstepSound(const std::string& file);
    void DisposeFootstepSounds();
    bool MayResetPosition() const;
    void CountWalkDistance();

    VSmartPtr<VSoundObject> m_pWalkSound;
    VSmartPtr<VSoundObject> m_pRunSound;
    std::string m_szLoadedMaterial;
    // The loops' files of m_szFilesMaterial, kept so that a retry builds no names.
    std::string m_szFilesMaterial;
    std::string m_szWalkFile;
    std::string m_szRunFile;
    Variable* m_pWalkDistance = nullptr;
    VisEntityHandle m_pSunglasses;
};
