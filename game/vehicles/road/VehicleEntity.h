// A vehicle on the roads, on physics wheels: the player's buses, trolley buses and cars and the AI
// traffic. Its type's data comes from the entity loader while the prefab creates it; its first
// think sets it up, every later one steps it. One placed outside a vehicle spawn has no data and
// stays a plain physics entity.
#pragma once

#include "engine/base/VRefCounter.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/RoadSound.h"
#include "game/vehicles/road/DriverControls.h"
#include "game/vehicles/road/PhysXDynamicEntity.h"
#include "game/vehicles/road/WheelShapeData.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Variable;
class VehicleAIController;
class VehicleComponent;
class VehicleData;
class VehicleLiftingComponent;
class VSoundObject;
class vPhysXActor;
struct VehicleTireData;

// The road vehicle's fields with their construction values.
struct VehicleEntityState
{
    // Wheels and drive.
    DriverControls m_DriverControls; // of this frame
    bool m_bDriverInputRead = false; // the player's, and not yet handled by a think
    float m_fSteerAngle = 0.0f;      // radians, negative turns left
    float m_fRearSteerAngle = 0.0f;
    float m_fMotorTorque = 0.0f;
    float m_fBrakeForce = 0.0f; // times each braking wheel's maxBrakeForce
    int m_iGear = 0;
    bool m_bAutomatic = false;
    int m_iSelector = 0; // -1 reverse, 0 neutral, 1 drive
    float m_fWheelRpm = 0.0f;
    float m_fEngineRpm = 0.0f;
    float m_fEngineTorque = 0.0f;
    float m_fClutch = 0.0f;
    std::map<float, float> m_TorqueCurve; // engine rpm to torque factor
    float m_fTorqueCurveMinRpm = 0.0f;
    float m_fTorqueCurveMaxRpm = 0.0f;
    int m_iWheelCount = 0;
    // How fast (rad/s) a driven axle turns with the engine at maxRpm in this gear; 0 for no limit.
    float m_fDrivenAxleLimit = 0.0f;
    VisObject3D_cl* m_pSteeringWheelNode = nullptr;

    // Consumption and the game variables, the game state's.
    float m_fFuel = 0.0f; // litres
    float m_fBattery = 0.0f;
    bool m_bCompressorOn = false;
    float m_fBrakePressure = 0.0f;
    Variable* m_pFuelVar = nullptr;
    Variable* m_pFuelEmptyVar = nullptr;
    Variable* m_pDirtVar = nullptr;
    Variable* m_pDistVar = nullptr;
    Variable* m_pPressureVar = nullptr;
    Variable* m_pBatteryVar = nullptr;
    Variable* m_pVBeltVar = nullptr;
    Variable* m_pFuseVar = nullptr;
    Variable* m_pTotalDistVar = nullptr;
    Variable* m_pTotalDistStormVar = nullptr;
    Variable* m_pTotalDistNightVar = nullptr;
    Variable* m_pCrashVar = nullptr;
    Variable* m_pCrashCountVar = nullptr;
    float m_fDirtRatio = 0.0f; // per metre driven

    // Dashboard and sounds.
    float m_fRpmGauge = 0.0f;
    float m_fFuelGauge = 0.0f;
    float m_fBatteryGauge = 0.0f;
    float m_fMainPressureGauge = 0.0f;
    float m_fBrakePressureGauge = 0.0f;
    int m_iSoundState = 0;

    // AI and the stop request.
    std::array<VehicleComponent*, 2> m_pWipers = {nullptr, nullptr}; // not owned
    bool m_bWipersLookedUp = false;
    float m_vTrailerOffset[4] = {0, 0, 0, 0};
    // True, so that the set-up's switching off takes effect.
    bool m_bStopRequest = true;

    // The actor's child that is the inner box; none for a "CAR".
    int m_iInnerBoxShape = -1;
};

class VehicleEntity : public PhysXDynamicEntity, public VehicleBase, public VehicleEntityState
{
    V_DECLARE_TYPE(VehicleEntity)

public:
    using VehicleBase::FindComponent;
    using VehicleBase::Init;

    // The sound types, by the slot of the definition's sound table.
    using enum RoadSound::Type;
    // m_iSoundState
    static constexpr int SOUND_STATE_ACCELERATING = 0x1;
    static constexpr int SOUND_STATE_BRAKE_PEDAL = 0x2;
    static constexpr int SOUND_STATE_BRAKING = 0x4;
    static constexpr int SOUND_STATE_MOTOR_BRAKE_PLAYED = 0x8;
    static constexpr int SOUND_STATE_VENTILATION = 0x10;
    // Of the model's collision box: the inner box of every vehicle but a "CAR", which the
    // player's character does not hit, and the height of a non-transport vehicle's body.
    static constexpr float INNER_BOX_HALF_EXTENTS[3] = {0.4f, 0.4f, 0.37f};
    static constexpr float BODY_BOX_WIDTH_FACTOR = 0.8f;

    VehicleEntity();
    ~VehicleEntity() override;

    // Thinking.
    void InitFunction() override;
    void DeInitFunction() override;
    void ThinkFunction() override;

    // The vehicle base's operations.
    void Init() override;
    // The inner box no longer stops the capsule of the player's character; other bodies it still
    // stops. Nothing while he has no character or the vehicle no inner box.
    void IgnorePlayerCollision() override;
    void SetPlayerInside(bool bInside) override;
    // The player's controls of this frame into the driver's controls.
    void ReadDriverInput() override;
    // The driver's controls and the cockpit control clicked into the drive, lights and switches;
    // each think of the vehicle the player drives, before its wheels.
    void HandleDriverInput();
    // Plays the sound of that type unless it plays already.
    void PlaySound(int iSoundType) override;
    void Reset() override;
    void SwitchOffComponents() override;
    void ShowSoundDebug() override;

    // Speed: engine units per second along the entity's x axis, 0 without an actor; and metres
    // per second, negative in reverse, 0 below half an engine unit per second.
    float GetForwardVelocity() const;
    float GetSpeed() const;

    // The AI controller's outputs of this frame into the driver's controls, and from there with
    // its lights and doors into the drive.
    void ApplyAIOutputs();
    // Set up from a vehicle spawn, with data; false for one placed in a scene or prefab.
    bool HasVehicleData() const { return m_pVehicleData != nullptr; }
    VehicleAIController* GetAIController() const { return m_pOwnedAIController.get(); }
    // The stop-request lamp; opening a door switches it off.
    void SetStopRequest(bool bOn) { m_bStopRequest = bOn; }

    // Wheels: made at set-up from the tires whose objects the model has; the trailer makes its
    // own on its actor with the bus as their owner.
    void CreateWheels();
    static void CreateWheelShape(const VehicleTireData& tire, const float position[3], vPhysXActor& actor,
                                 VehicleEntity& owner, VisObject3D_cl* pWheelObject,
                                 std::unique_ptr<WheelShapeData> pRecord);
    void UpdateWheels();
    // True while the wheel touches something.
    bool UpdateWheel(WheelShapeData& wheel, const VisMatrix3x3& baseRotation);

    // Engine and gearbox of a player-owned vehicle.
    void BuildTorqueCurve();
    float EvaluateTorqueCurve(float fRpm) const;
    // The curve, falling from its last point to nothing at the data's maxRpm (none without one).
    float EngineTorqueAt(float fRpm) const;
    void UpdateEngine();
    void GearUp();
    void GearDown();
    void SelectorUp();
    void SelectorDown();
    void UpdateSteeringWheel();

    std::vector<std::unique_ptr<WheelShapeData>> m_Wheels;

    std::array<VSmartPtr<VSoundObject>, SOUND_COUNT> m_pSounds;
    VSmartPtr<VSoundObject> m_pAccelSound;
    VSmartPtr<VSoundObject> m_pFadingAccelSound;

private:
    // Creation.
    void SetBodyShape(const VehicleData& data);
    void SetUpActor(const VehicleData& data);
    void AddInnerBox();
    void SetWireRouteOfData(const VehicleData& data);
    void ReleaseSounds();

    // The per-frame step.
    void StepMotion();
    void TryAttachAI();
    void DriveByAI();
    void LookUpWipers();
    void SteerTowards(float fTarget, const VehicleData& data, float dt);
    void OperateDoorsByAI(const VehicleAIController& controller);

    // Wheels, engine and gearbox.
    void ShiftAutomatically(const VehicleData& data);
    void ShowSelector();
    float SteeringWheelAngle() const;
    void CancelIndicator(float fAngle);
    void DriveWheel(WheelShapeData& wheel);
    // The motor's torque on a driven wheel, no more than turns its axle up to the engine's limit
    // within this frame.
    float LimitedByEngine(const WheelShapeData& wheel, float fTorque) const;
    // Rolling resistance and air drag against the body's motion, for the coming steps.
    void ApplyRoadResistance();
    float WheelLoad() const;
    // How far the lifting component has raised the body; 0 without one.
    const VehicleLiftingComponent* Lifting() const;
    float LiftValue() const;

    // The driver's input, in the order it is handled.
    bool IsEngineRunning() const;
    void TogglePower();
    void ToggleEngine();
    void HandleThrottle();
    bool IsHeldByLift() const;
    void CutThrottle();
    float HandleBrakePedal(const VehicleData& data);
    void HandleSteering(const VehicleData& data);
    void HandleGears();
    void MoveSelectorByClick();
    void HandleParkingBrakes(const VehicleData& data);
    void HandleRetarder(const VehicleData& data);
    void HandleIndicators();
    void HandleLights(const VehicleData& data);
    void ToggleCabinLights();
    void SetLight(uint32_t iLight, bool bOn);
    void TurnLightSwitch();
    void ToggleVentilation();

    // The sound of a type, when the vehicle has one: from its start, or stopped.
    void RestartSound(int iSoundType);
    void StopSound(int iSoundType);
    VSoundObject* SoundOfType(int iSoundType) const;
    // Every frame after the components: the sounds follow the vehicle.
    void UpdateSounds();

    // Steps whose behaviour comes with consumption, sounds, lighting, articulation and collision
    // handling; they are called in their place and do nothing yet.
    void CreateArticulation() {}
    void InitSounds() {}
    void StartAccelerationSound() {}
    void ResetToRoad() {}
    void InitGameVariables() {}
    void SetInstrumentLighting(bool) {}
    void InstallDirtShaders() {}
    void UpdateConsumption() {}
    void UpdateNeedles() {}

    // The definition data taken while the prefab created the entity; null outside a spawn.
    VehicleData* m_pVehicleData = nullptr;
    std::unique_ptr<VehicleAIController> m_pOwnedAIController;
};
