// One moving or switching part of a vehicle (a door, a mirror, a display ...), made from its
// type's component record when the vehicle is set up and owned by the vehicle. Until the kinds
// are built, each stand-in holds only the state the vehicle base reads. The base also holds what
// several kinds share: effect sounds, input actions, the picked cockpit control, cockpit lamps,
// the air of road vehicles and the frame time.
#pragma once

#include "engine/base/VRefCounter.h"

#include <cstdint>
#include <string>
#include <vector>

class VehicleBase;
class VehicleData;
class VisObject3D_cl;
class VSoundObject;

class VehicleComponent
{
public:
    // What a vehicle without a pressure variable counts as having: it never lacks air.
    static constexpr float PRESSURE_WITHOUT_VARIABLE = 9999.0f;
    static constexpr int EFFECT_SOUND_PRIORITY = 128;

    VehicleComponent(uint32_t iTag, VehicleBase* pOwner);
    virtual ~VehicleComponent();
    VehicleComponent(const VehicleComponent&) = delete;
    VehicleComponent& operator=(const VehicleComponent&) = delete;

    // Once, after every component of the vehicle exists.
    virtual void Init() {}
    // Once per frame, after the owner's motion step.
    virtual void Update() {}
    // Back to the off state.
    virtual void Reset() = 0;

    // Objects the scene owns (mirrors, light cones) may be disposed only while this holds: once
    // the world is unloaded the engine has removed them already.
    static bool IsWorldAlive();
    // Seconds since the last frame.
    static float GetFrameTime();
    // An action counts as pressed when its value is anything but exactly 0.
    static bool IsActionPressed(int iGroup, int iIndex);

    // A one-shot positional sound in the effects group at the node, following the node while it
    // plays. Null (and nothing played) for an empty file name or one that does not load.
    VSoundObject* PlayEffectSound(const std::string& szFile, const VisObject3D_cl* pNode, float fMinDistance,
                                  float fMaxDistance);
    // Every frame after the vehicle has moved: the effect sounds still playing go to their nodes,
    // and those that ended are let go.
    void FollowEffectSounds();
    // The identification of the cockpit control picked this frame, -1 for none.
    int GetPickedCockpitAction() const;
    void SetLamp(int iControlID, int iState) const;
    // The owner's air pressure: its pressure variable, 9999 without one or for a rail vehicle.
    float GetPressure() const;
    // A motion that needs air takes it from the pressure variable, never below 0.
    void ConsumePressure(float fConsumption) const;
    // The road vehicle's type data (minimum pressures, consumptions); null for any other owner.
    const VehicleData* GetRoadVehicleData() const;

    uint32_t tag;
    VehicleBase* m_pOwner; // not owned

private:
    struct EffectSound
    {
        VSmartPtr<VSoundObject> spSound;
        const VisObject3D_cl* pNode; // a node of the vehicle, which outlives its components
    };
    std::vector<EffectSound> m_EffectSounds;
};
