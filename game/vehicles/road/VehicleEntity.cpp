/*
 * Runs a road vehicle from its creation to its removal. Creation takes the spawn's data and shapes
 * the body; the first think builds wheels, components and sounds, and the later ones step the
 * vehicle. In a step the controls come from the player's input or from the AI controller and
 * become motor torque, brake force, steering angle and control flags. These shared fields have to
 * be written before the wheels are updated; the components and sounds follow. Without vehicle data
 * the thinks go straight to the base class.
 */
#include "game/vehicles/road/VehicleEntity.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VUnits.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/AppServices.h"
#include "game/core/app/GameManager.h"
#include "game/environment/WeatherManager.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/PathManager.h"
#include "game/population/Player.h"
#include "game/population/SectorManager.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/data/VehicleData.h"
#include "game/vehicles/route/RouteSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/trigonometric.hpp>

V_IMPLEMENT_TYPE(VehicleEntity, PhysXDynamicEntity)

namespace {

// Engine units are centimetres; slower than this counts as standing.
constexpr float STANDING_VELOCITY = 0.5f;
constexpr const char* CATEGORY_CAR = "CAR";
constexpr const char* TROLLEY_LINE = "TrolleyBus";
// The AI's doors: open while it stands at a bus stop, or halts on its path with the vehicle slower
// than this.
constexpr float AI_PATH_HALT_SPEED = 0.5f;
constexpr uint32_t VISIBLE_AI_BIT = 0x8;

// The AI drives with the player's controls: its throttle and brake as the pedals, and where it
// wants the wheels as the steering's setting within the lock.
DriverControls ControlsOf(const VehicleAIController& controller, float fLock)
{
    DriverControls controls;
    // The pedals travel in the action array, not in throttlePedal and brakePedal, because
    // ApplyAIOutputs reads them from there.
    controls.actions[CAR_THROTTLE] = controller.m_fThrottle;
    controls.actions[CAR_BRAKE] = controller.m_fBrake;
    // The setting is a share of the lock: with a lock of 0.8 rad a wish of 0.4 gives 0.5, and one
    // of -1.2 is held at -1. A lock of 0 gives 0 instead of a division by zero.
    controls.steering = fLock > 0.0f ? std::clamp(controller.m_fSteer / fLock, -1.0f, 1.0f) : 0.0f;
    return controls;
}

} // namespace

VehicleEntity::VehicleEntity()
    : VehicleBase(TAG_CAR), m_pOwnedAIController(std::make_unique<VehicleAIController>())
{
    // A borrowed pointer to the same controller, so DeInitFunction has to clear both.
    m_pAIController = m_pOwnedAIController.get();
}

// Defaulted here because the header only forward-declares VehicleAIController, and its unique_ptr
// needs the complete type to delete it.
VehicleEntity::~VehicleEntity() = default;

void VehicleEntity::InitFunction()
{
    // In the editor no vehicle data is taken, so the thinks stay with the base class as well.
    if (VisEditor::IsActive()) {
        PhysXDynamicEntity::InitFunction();
        return;
    }
    m_pOwner = this;
    // The loader's current data is there only during the spawn, so it is kept now for the first
    // think. Data of another type casts to null and is treated like none.
    m_pVehicleData = dynamic_cast<VehicleData*>(AppServices::CurrentVehicleData());
    if (!m_pVehicleData) {
        VMessageLog::Warning("VehicleEntity - created outside a vehicle spawn, no vehicle data: %s",
                             GetObjectKey());
        PhysXDynamicEntity::InitFunction();
        return;
    }
    m_pData = m_pVehicleData;
    // Shape and mass are set before the base class's InitFunction, and SetUpActor runs after it
    // because it needs the actor.
    SetBodyShape(*m_pVehicleData);
    m_fDensity = -1.0f;
    m_fMass = m_pVehicleData->mass;
    PhysXDynamicEntity::InitFunction();
    SetUseEulerAngles(true);
    SetUpActor(*m_pVehicleData);
}

// A transport vehicle's body is its collision node's hull; any other a box over the model's
// collision box, narrower than the model.
void VehicleEntity::SetBodyShape(const VehicleData& data)
{
    if (data.transportVehicle) {
        m_iShapeType = SHAPE_CONVEX;
        return;
    }
    m_iShapeType = SHAPE_BOX;
    const VisModel_cl* pModel = GetMesh();
    if (!pModel)
        return;
    const VisBoundingBox& box = pModel->GetCollisionBoundingBox();
    FromVec3(CentreOf(box), m_vBoxCenter);
    FromVec3(SizeOf(box), m_vBoxSize);
    // Only the y extent shrinks: 250 units become 200. The box stays centred on the model's.
    m_vBoxSize[1] *= BODY_BOX_WIDTH_FACTOR;
}

// Only the distance rule of the vehicle base puts it to sleep, never the solver.
void VehicleEntity::SetUpActor(const VehicleData& data)
{
    vPhysXActor* pActor = GetActor();
    if (!pActor)
        return;
    pActor->SetCMassOffsetLocalPosition(data.massCenterOffset);
    pActor->SetDominanceGroup(0);
    pActor->SetAutoSleep(false);
}

void VehicleEntity::DeInitFunction()
{
    m_pOwnedAIController.reset();
    m_pAIController = nullptr;
    // These point at components the vehicle base owns, so they are dropped rather than deleted.
    m_pWipers = {nullptr, nullptr};
    // The wheel shapes go with the actor below.
    m_Wheels.clear();
    ReleaseSounds();
    PhysXDynamicEntity::DeInitFunction();
    // The counterpart of AddRainExclusion in Init. A vehicle removed before its first think gets
    // here without having been added.
    WeatherManager::Instance().RemoveRainExclusion(this);
    SetThinkFunctionStatus(false);
}

// The sound manager keeps a sound playing until it is disposed: dropping it is not enough.
void VehicleEntity::ReleaseSounds()
{
    auto release = [](VSmartPtr<VSoundObject>& pSound) {
        if (pSound)
            pSound->Dispose();
        pSound = nullptr;
    };
    for (VSmartPtr<VSoundObject>& pSound : m_pSounds)
        release(pSound);
    release(m_pAccelSound);
    release(m_pFadingAccelSound);
}

void VehicleEntity::Init()
{
    // Road data in m_pData takes precedence; anything else leaves what InitFunction took.
    if (auto* pData = dynamic_cast<VehicleData*>(m_pData))
        m_pVehicleData = pData;
    if (!m_pVehicleData)
        return;
    const VehicleData& data = *m_pVehicleData;
    VehicleBase::Init();
    if (data.hasTrailer)
        CreateArticulation();
    // strcmp returns non-zero for a difference, so this covers all categories but "CAR". The box
    // has to exist before IgnorePlayerCollision below, which needs its shape index.
    if (std::strcmp(GetCategory(), CATEGORY_CAR) != 0)
        AddInnerBox();
    CreateWheels();
    if (!data.steeringWheelName.empty())
        m_pSteeringWheelNode = FindNode(data.steeringWheelName.c_str());
    // Assigned, not or-ed, so all other flags start off. The rear axle flag further down must come
    // after this line or it would be lost.
    m_iControlFlags = CONTROL_PARKING_BRAKE;
    m_fBrakeForce = data.maxHandBrake;
    m_bAutomatic = data.automatic;
    BuildComponents();
    BuildTorqueCurve();
    InitSounds();
    IgnorePlayerCollision();
    WeatherManager::Instance().AddRainExclusion(this);
    if (vPhysXObject* pObject = GetPhysicsObject())
        pObject->SetCollisionBitmask(pObject->GetCollisionBitmask());
    SetWireRouteOfData(data);
    if (m_bPlayerOwned)
        InitGameVariables();
    if (data.transportVehicle)
        InitPassengerPoints();
    SetInstrumentLighting(false);
    SetStopRequest(false);
    if (data.maxReverseSteerAngle != 0.0f)
        m_iControlFlags |= CONTROL_REAR_AXLE_STEERING;
    if (m_bPlayerOwned)
        InstallDirtShaders();
}

// The player walks about inside a bus: this box keeps the world out but not him.
void VehicleEntity::AddInnerBox()
{
    vPhysXActor* pActor = GetActor();
    const VisModel_cl* pModel = GetMesh();
    if (!pActor || !pModel)
        return;
    const VisBoundingBox& box = pModel->GetCollisionBoundingBox();
    const glm::vec3 center = CentreOf(box);
    // The factors turn full sizes into half extents: 0.4 of a length of 1200 is 480 to either
    // side, 960 in all. The inner box is thus 80 percent of the model's x and y sizes and 74
    // percent of its height.
    const glm::vec3 halfExtents = ToVec3(INNER_BOX_HALF_EXTENTS) * SizeOf(box);
    // The index stays -1 when the method returned early, which IgnorePlayerCollision reads as no
    // inner box.
    m_iInnerBoxShape = pActor->AddBoxShape(glm::value_ptr(center), glm::value_ptr(halfExtents));
}

void VehicleEntity::SetWireRouteOfData(const VehicleData& data)
{
    if (data.trolleyRoute.empty())
        return;
    RouteSystem* pSystem = RouteSystem::GetOrLoad(data.trolleyRoute.c_str());
    // When the route system did not load, both the system and the line are passed on as null.
    SetWireRoute(pSystem, pSystem ? pSystem->FindLine(TROLLEY_LINE) : nullptr, 0);
}

void VehicleEntity::ThinkFunction()
{
    if (!m_pVehicleData) {
        PhysXDynamicEntity::ThinkFunction();
        return;
    }
    if (!m_bInitialised) {
        Init();
        m_bInitialised = true;
        PhysXDynamicEntity::ThinkFunction();
        return;
    }
    if (m_bPlayerOwned)
        UpdateConsumption();
    if (m_bDriverInputRead) {
        // Each reading is handled once. If the flag stayed up, a pressed switch would act again in
        // every think until the next reading.
        m_bDriverInputRead = false;
        HandleDriverInput();
    }
    if (GetActor())
        StepMotion();
    // After StepMotion, so that the components see this frame's speed and steering angle.
    for (const std::unique_ptr<VehicleComponent>& pComponent : m_Components)
        pComponent->Update();
    UpdateSounds();
    UpdatePhysicsSleep();
    if (!m_bPlayerOwned)
        SetVisibleBitmask(GetVisibleBitmask() | VISIBLE_AI_BIT);
    PhysXDynamicEntity::ThinkFunction();
}

void VehicleEntity::StepMotion()
{
    if (m_pOwnedAIController) {
        // The player's own vehicle is attached too, but only one he neither owns nor sits in is
        // driven by the AI.
        if (!m_pOwnedAIController->m_bStarted)
            TryAttachAI();
        if (!m_bPlayerInside && !m_bPlayerOwned)
            DriveByAI();
    }
    // The AI's torque, brake force and steering angle are set by now; updated earlier, the wheels
    // would run a frame behind them.
    UpdateWheels();
    ApplyRoadResistance();
    UpdateSteeringWheel();
    if (m_bPlayerOwned)
        UpdateEngine();
    // The old speed is saved before the new one is read, so the two fields span one step. In the
    // other order they would be equal.
    m_fLastSpeed = m_fSpeed;
    m_fSpeed = GetSpeed();
    UpdateNeedles();
}

// Every road vehicle tries each frame until a path point near it takes it.
void VehicleEntity::TryAttachAI()
{
    VehicleAIController& controller = *m_pOwnedAIController;
    controller.TakeCollisionBox(*this);
    // A negative index means the position has no sector. m_bStarted stays false, so the next frame
    // tries again.
    const int iSector = SectorManager::Instance().GetSectorIndex(GetPosition());
    if (iSector < 0)
        return;
    // Static because Attach is given their addresses, which stay valid after this method returns.
    static constexpr int KIND = AIController::KIND_CAR;
    static constexpr bool SERVES_STOPS = true;
    PathPoint* pPoint = PathManager::FindNearestPoint(iSector, KIND, GetPosition());
    if (!pPoint)
        return;
    controller.Attach(this, pPoint, &KIND, nullptr, &SERVES_STOPS);
    // Only the AI's own steps count the hiding down and show the vehicle again: the player's
    // would stay hidden for good.
    if (m_bPlayerOwned) {
        controller.m_fHiddenTime = 0.0f;
        m_bVisible = true;
        UpdateVisibility();
    }
}

void VehicleEntity::DriveByAI()
{
    // Gearbox and selector are forced every frame, even while the controller still waits for a
    // path point.
    m_bAutomatic = true;
    m_iSelector = 1;
    VehicleAIController& controller = *m_pOwnedAIController;
    if (!controller.m_bStarted)
        return;
    LookUpWipers();
    float direction[3];
    GetDirection(direction);
    // The data's maxSpeed is in km/h, while m_fSpeed is in metres per second: 72 is passed as 20.
    controller.Update(GetPosition(), m_fSpeed, VUnits::KmhToMetresPerSecond(m_pVehicleData->maxSpeed),
                      direction);
    // Must follow Update, whose results it reads.
    ApplyAIOutputs();
}

void VehicleEntity::LookUpWipers()
{
    if (m_bWipersLookedUp)
        return;
    for (int i = 0; i < static_cast<int>(m_pWipers.size()); ++i)
        m_pWipers[i] = FindComponentN(VehicleComponentData::TAG_WIPER, i);
    // The flag, not the pointers, records the search, so a vehicle without wipers is not searched
    // again every frame.
    m_bWipersLookedUp = true;
}

void VehicleEntity::ApplyAIOutputs()
{
    const VehicleAIController* pController = m_pOwnedAIController.get();
    if (!pController || !m_pVehicleData)
        return;
    const VehicleData& data = *m_pVehicleData;
    const float dt = VehicleComponent::GetFrameTime();
    const float fLock = glm::radians(data.maxSteerAngle);
    m_DriverControls = ControlsOf(*pController, fLock);
    // The parking brake is released and the engine counts as running; the other flags keep their
    // state.
    m_iControlFlags = (m_iControlFlags & ~CONTROL_PARKING_BRAKE) | CONTROL_ENGINE_RUNNING;

    // Torque climbs by acceleration times this limit per second. With maxTorque 1000, throttle
    // 0.5, acceleration 2 and a frame of 0.02 s the limit is 500 and the frame adds 20.
    const float fTorqueLimit = data.maxTorque * m_DriverControls.actions[CAR_THROTTLE];
    m_fMotorTorque += data.acceleration * fTorqueLimit * dt;
    // A released throttle makes the limit 0 and so cuts the torque at once. With a negative limit
    // the bounds swap and the result is the limit itself, a case in which std::clamp would be
    // undefined.
    m_fMotorTorque = std::min(std::max(m_fMotorTorque, -fTorqueLimit), fTorqueLimit);

    SteerTowards(m_DriverControls.steering * fLock, data, dt);

    m_fBrakeForce = data.maxBrake * m_DriverControls.actions[CAR_BRAKE];
    m_iLightFlags = pController->m_iLightFlags;
    m_iIndicator = pController->m_iIndicator;
    // A sleeping body is not simulated, so the torque set above would not move it.
    if (vPhysXActor* pActor = GetActor(); pActor && pActor->IsSleeping())
        pActor->WakeUp(WAKE_COUNTER);
    if (pController->m_bStopsAtBusStops)
        OperateDoorsByAI(*pController);
}

// The controller asks where the wheels are to point; they turn there at the steering's rate
// (steeringTime locks a second), within the lock. A definition without a rate turns them at once.
void VehicleEntity::SteerTowards(float fTarget, const VehicleData& data, float dt)
{
    const float fLock = glm::radians(data.maxSteerAngle);
    const float fWanted = std::clamp(fTarget, -fLock, fLock);
    // The most the wheels may turn in this frame. With a lock of 0.8 rad, a steeringTime of 0.5
    // and a frame of 0.02 s that is 0.008 rad, so centre to full lock takes 2 seconds.
    const float fTurn = data.steeringTime * fLock * dt;
    // A lock of 0 ends here too, with a wanted angle of 0.
    if (fTurn <= 0.0f) {
        m_fSteerAngle = fWanted;
        return;
    }
    // The remaining difference is clamped, so the last step lands exactly on the wanted angle
    // without overshooting.
    m_fSteerAngle += std::clamp(fWanted - m_fSteerAngle, -fTurn, fTurn);
}

void VehicleEntity::OperateDoorsByAI(const VehicleAIController& controller)
{
    const bool bOpen =
        controller.IsStandingAtStop() || (controller.m_bPathHalt && std::abs(m_fSpeed) < AI_PATH_HALT_SPEED);
    for (int i = 0; i < GetDoorCount(); ++i) {
        VehicleDoorComponent* pDoor = GetDoor(i);
        if (!pDoor)
            continue;
        // This runs every frame, so a door already in the wanted state or on its way there is left
        // alone. One moving the other way is turned round at once.
        const int iState = pDoor->m_iState;
        if (bOpen && iState != VehicleDoorComponent::STATE_OPEN &&
            iState != VehicleDoorComponent::STATE_OPENING)
            pDoor->Open();
        else if (!bOpen && iState != VehicleDoorComponent::STATE_CLOSED &&
                 iState != VehicleDoorComponent::STATE_CLOSING)
            pDoor->Close();
    }
}

// The vehicle base calls it again whenever the player's character was made anew: an ignored pair
// names one capsule, and a new character has a new one.
void VehicleEntity::IgnorePlayerCollision()
{
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    const auto* pCharacter =
        pPlayer ? dynamic_cast<const AnimatedCharacter_cl*>(pPlayer->m_pCharacter.Get()) : nullptr;
    const vPhysXObject* pCapsule = pCharacter ? pCharacter->GetPhysics() : nullptr;
    vPhysXActor* pCapsuleActor = pCapsule ? pCapsule->GetActor() : nullptr;
    vPhysXActor* pActor = GetActor();
    if (!pCapsuleActor || !pActor || m_iInnerBoxShape < 0)
        return;
    static constexpr int CAPSULE_SHAPE = 0;
    // The pair names only the inner box; this call does not change how the capsule meets the
    // vehicle's other shapes.
    vPhysXModule::Instance().SetShapePairIgnored(pActor, m_iInnerBoxShape, pCapsuleActor, CAPSULE_SHAPE,
                                                 true);
}

void VehicleEntity::SetPlayerInside(bool bInside)
{
    PlaySound(bInside ? SOUND_ENTER : SOUND_LEAVE);
    VehicleBase::SetPlayerInside(bInside);
}

void VehicleEntity::Reset()
{
    // Other flags, the running engine's among them, are dropped; a car keeps its power on.
    m_iControlFlags = CONTROL_PARKING_BRAKE | (IsCar() ? CONTROL_POWER : 0);
    m_fBrakeForce = m_pVehicleData ? m_pVehicleData->maxHandBrake : 0.0f;
    SwitchOffComponents();
    m_iLightFlags = 0;
    m_iIndicator = 0;
}

void VehicleEntity::SwitchOffComponents()
{
    for (const std::unique_ptr<VehicleComponent>& pComponent : m_Components)
        pComponent->Reset();
}

void VehicleEntity::ShowSoundDebug() {}

float VehicleEntity::GetForwardVelocity() const
{
    const vPhysXActor* pActor = GetActor();
    if (!pActor)
        return 0.0f;
    float velocity[3], forward[3];
    pActor->GetLinearVelocity(velocity);
    GetRotationMatrix().GetColumn(0, forward);
    // The dot product with the x axis leaves out sideways and vertical motion: a velocity of (300,
    // 400, 0) along a forward of (1, 0, 0) gives 300. Rolling backwards gives a negative value.
    return velocity[0] * forward[0] + velocity[1] * forward[1] + velocity[2] * forward[2];
}

float VehicleEntity::GetSpeed() const
{
    const float fVelocity = GetForwardVelocity();
    // The threshold is compared in engine units, before the conversion: 0.4 reads as exactly 0,
    // and -250 as -2.5 metres per second.
    return std::abs(fVelocity) < STANDING_VELOCITY ? 0.0f : VUnits::ToMetres(fVelocity);
}
