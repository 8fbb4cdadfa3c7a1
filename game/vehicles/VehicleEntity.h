// A vehicle on the roads, on physics wheels: the player's buses, trolley buses and cars and the AI
// traffic. Its type's data comes from the entity loader while the prefab creates it; its first
// think sets it up, every later one steps it.
#pragma once

#include "game/vehicles/PhysXDynamicEntity.h"
#include "game/vehicles/VehicleBase.h"

class VehicleEntity : public PhysXDynamicEntity, public VehicleBase
{
    V_DECLARE_TYPE(VehicleEntity)

public:
    using VehicleBase::FindComponent;
    using VehicleBase::Init;

    VehicleEntity();
    ~VehicleEntity() override;

    void InitFunction() override;
    void DeInitFunction() override;
    void ThinkFunction() override;

    void Init() override;
    void IgnorePlayerCollision() override;
    void Reset() override;
    void SwitchOffComponents() override;
    void ShowSoundDebug() override;

    // Engine units per second along the entity's forward axis; 0 without an actor.
    float GetForwardVelocity() const;
    // Metres per second, negative in reverse; 0 below half an engine unit per second.
    float GetSpeed() const;
};
