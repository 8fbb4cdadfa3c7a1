// What every drivable vehicle shares, mixed in as the second base of the vehicle entities after
// their engine entity: type and data, components, speed and flags, the route, the passenger
// points and seats, the cockpit controls and their mouse picking, the mirrors and the glass
// windows. Every other subsystem sees a vehicle through this class.
#pragma once

#include "engine/base/VFourCC.h"
#include "engine/base/VRefCounter.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AIController;
class PathPoint;
class RouteLine;
class RouteSystem;
class Schedule;
class VehicleBaseData;
class VehicleComponent;
class VehicleControlEntity;
class VehicleDoorComponent;
class VehicleReference;
class VisBaseEntity_cl;
class VisObject3D_cl;
class VisScreenMask_cl;
class VisSurface_cl;
class VProceduralWindow;
class vPhysXActor;
class vPhysXObject;
struct AdjustableMirror;

// The fields with their construction values, so that a reset is one assignment.
struct VehicleBaseState
{
    bool operator==(const VehicleBaseState&) const = default;

    VehicleReference* m_pReference = nullptr; // not owned: the type it was made from
    VehicleBaseData* m_pData = nullptr;       // not owned: the type's definition data
    VisBaseEntity_cl* m_pOwner = nullptr;     // the entity this is part of
    VisObject3D_cl* m_pDriverEntry = nullptr;
    VisObject3D_cl* m_pDriverEntryBack = nullptr;
    VisBaseEntity_cl* m_pDriver = nullptr;
    // Set by the player when he comes in by "driverEntryBack": a cable car then turns round, so
    // that the platform he boarded becomes its front.
    bool m_bEnteredAtBack = false;
    bool m_bPlayerOwned = false;
    int m_iSelectedMirror = -1;
    bool m_bLeftButtonHeld = false;
    bool m_bRightButtonHeld = false;
    int m_iCockpitAction = -1;
    int m_iCockpitHeld = -1;
    bool m_bCockpitActionUp = false;
    bool m_bPhysicsAsleep = false;
    float m_fStillTime = 0.0f; // seconds the body has barely moved
    bool m_bAtRest = false;    // still long enough to have said so
    // The owner's world matrix at the vehicle's last update and at the one before: what a
    // character standing inside moved with since.
    glm::mat4 m_mWorldMatrix{1.0f};
    glm::mat4 m_mPreviousWorldMatrix{1.0f};
    bool m_bWorldMatrixStored = false;
    float m_fSpeed = 0.0f; // metres per second along its forward axis, negative in reverse
    float m_fLastSpeed = 0.0f;
    uint32_t m_iControlFlags = 0;
    uint32_t m_iLightFlags = 0;
    RouteSystem* m_pRouteSystem = nullptr;
    RouteLine* m_pRouteLine = nullptr;
    int m_iRouteIndex = 0;
    RouteSystem* m_pWireRouteSystem = nullptr;
    RouteLine* m_pWireRouteLine = nullptr;
    int m_iWireRouteIndex = 0;
    int m_iFirstSeat = 0;
    int m_iSeatCount = 0;
    int m_iDoorCount = 0;
    bool m_bTicketIssued = false;
    AIController* m_pAIController = nullptr;
    bool m_bPlayerInside = false;
    int m_iIndicator = 0; // -1 left, 0 off, 1 right, 2 hazard lights
    int m_iIndicatorLatch = 0;
    int m_iLightSwitch = 0;
    bool m_bInitialised = false;
    bool m_bVisible = true;
    VisBaseEntity_cl* m_pFloorNode = nullptr;
    // The turntable a cable car stands on; the AI never takes a car off one.
    VisBaseEntity_cl* m_pTurntable = nullptr;
};

class VehicleBase : public VehicleBaseState
{
public:
    static constexpr uint32_t TAG_CAR = VFourCC("VCAR");
    static constexpr uint32_t TAG_TRAILER = VFourCC("TRAI");
    static constexpr uint32_t TAG_STREETCAR = VFourCC("VSCR");
    static constexpr uint32_t TAG_CABLECAR = VFourCC("VCCR");
    // The views a shown vehicle and its child entities are drawn in.
    static constexpr uint32_t VISIBLE_VEHICLE_BITS = 0x13;

    // m_iControlFlags
    static constexpr uint32_t CONTROL_THROTTLE = 0x1;
    static constexpr uint32_t CONTROL_BRAKING = 0x2;
    static constexpr uint32_t CONTROL_PARKING_BRAKE = 0x4;
    static constexpr uint32_t CONTROL_ENGINE_RUNNING = 0x8;
    static constexpr uint32_t CONTROL_BUS_STOP_BRAKE = 0x40;
    static constexpr uint32_t CONTROL_RETARDER = 0x80;
    static constexpr uint32_t CONTROL_BOOST = 0x200;
    static constexpr uint32_t CONTROL_MIRROR_MODE = 0x400;
    static constexpr uint32_t CONTROL_REAR_AXLE_STEERING = 0x800;
    static constexpr uint32_t CONTROL_POWER = 0x2000;

    // m_iLightFlags
    static constexpr uint32_t LIGHT_HEADLIGHT = 0x1;
    static constexpr uint32_t LIGHT_DIPPED = 0x2;
    static constexpr uint32_t LIGHT_BRAKE = 0x4;
    static constexpr uint32_t LIGHT_BACK = 0x8;
    static constexpr uint32_t LIGHT_DRIVER = 0x10;
    static constexpr uint32_t LIGHT_PASSENGERS = 0x20;
    static constexpr uint32_t LIGHT_PARKING = 0x40;

    // Seconds a woken physics body stays awake at least.
    static constexpr float WAKE_COUNTER = 0.4f;

    // The cockpit cursor (0xAARRGGBB): half-transparent white, red over a control.
    static constexpr uint32_t CURSOR_COLOR_IDLE = 0x80FFFFFF;
    static constexpr uint32_t CURSOR_COLOR_ON_CONTROL = 0x80FF0000;

    explicit VehicleBase(uint32_t iTypeTag);
    VehicleBase(const VehicleBase&) = delete;
    VehicleBase& operator=(const VehicleBase&) = delete;

    // The vehicle kinds' operations, in this order.
    virtual void Init();
    void InitNodes();
    virtual ~VehicleBase();
    // Mirror keys, cockpit picking and camera-view keys; every frame for the driven vehicle.
    virtual void HandleInput();
    // The player's pedals, steering and switches of this frame, read before the think functions
    // for the vehicle he drives; the vehicle kind that has driver's controls takes them.
    virtual void ReadDriverInput() {}
    virtual int GetDoorCount() const;
    virtual VehicleDoorComponent* GetDoor(int iIndex) const;
    virtual void IgnorePlayerCollision() = 0;
    virtual void SetRoute(RouteSystem* pSystem, RouteLine* pLine, int iRouteIndex);
    virtual void SetWireRoute(RouteSystem* pSystem, RouteLine* pLine, int iRouteIndex);
    virtual void SetPlayerInside(bool bInside);
    virtual void PlaySound(int iSoundType);
    virtual void InitPassengerPoints();
    virtual void Reset() = 0;
    virtual void SwitchOffComponents() = 0;
    virtual void ShowSoundDebug() = 0;

    // Categories: the data's category text, compared exactly.
    const char* GetCategory() const;
    bool IsCar() const;
    bool IsBus() const;
    bool IsTrolleyBus() const;
    bool IsStreetCar() const;
    bool IsCableCar() const;

    // Components, from the data's records in file order; doors are counted.
    void BuildComponents();
    VehicleComponent* FindComponent(uint32_t iTag) const;
    VehicleComponent* FindComponentN(uint32_t iTag, int iIndex) const;
    // The first object below the owner with exactly that key, depth first in child order.
    VisObject3D_cl* FindNode(const char* szName) const;
    // The owner entity's physics object, when the owner is a physics entity and has one.
    vPhysXObject* GetOwnerPhysicsObject() const;

    // Geometry of the owner and its model's collision box.
    glm::mat4 GetWorldMatrix() const;
    // Once an update, after the physics moved it: the matrix stored last becomes the previous
    // one. The first update has none before it, so the vehicle has not moved since.
    void StoreWorldMatrix();
    float GetBoxLength() const;
    void GetFrontPoint(float out[3]) const;
    void GetRearPoint(float out[3]) const;
    void Teleport(const float position[3], const float direction[3]);
    bool IsPointInBox(const float point[3], const float minOffset[3], const float maxOffset[3]) const;
    bool ContainsPoint(const float point[3]) const;
    void UpdateVisibility();
    // Every frame: a player-owned vehicle's body sleeps far from the camera and wakes near it;
    // the floor node stays hidden.
    void UpdatePhysicsSleep();
    bool IsDriverHidden() const;

    // Passenger points: the named waypoints, then the seats.
    VisObject3D_cl* TakeSeat(const char* szName, int* pIndex);
    void ReleaseSeat(int* pIndex);
    VisObject3D_cl* FindPassengerPoint(const char* szName) const;
    int GetFreeSeatCount() const;

    // Boarding.
    bool IsFrontDoorOpen() const;
    bool IsBackDoorOpen() const;
    bool CanPassengerBoard(const PathPoint* pStop, bool bExcludeLastStop) const;
    bool IsBoardingAllowed(const PathPoint* pStop, bool bExcludeLastStop) const;

    // The droplet and film windows of the entity's glass surfaces.
    void InitGlassWindows(VisBaseEntity_cl* pEntity);

    // Cockpit controls by identification.
    int GetControlState(int iID) const;
    void SetControlState(int iID, int iState);
    void SetControlValue(int iID, float fValue);

    void SetDisplayText(const char* szText, int iLine);
    void SelectMirror(int iIndex);
    void DeselectMirrors();

    const uint32_t m_iTypeTag;
    std::vector<std::unique_ptr<AdjustableMirror>> m_Mirrors;
    VSmartPtr<VisScreenMask_cl> m_pCursorMask;
    std::vector<std::unique_ptr<VehicleComponent>> m_Components;
    std::vector<VisObject3D_cl*> m_PassengerPoints;
    std::vector<int> m_pSeatReserved; // one entry per passenger point: 1 reserved, 0 free
    std::vector<VSmartPtr<VProceduralWindow>> m_RainWindows;
    VSmartPtr<VProceduralWindow> m_pWiperWindow;
    std::vector<VSmartPtr<VProceduralWindow>> m_FilmWindows;
    VSmartPtr<VProceduralWindow> m_pFrontFilmWindow;
    std::vector<VehicleControlEntity*> m_Controls; // not owned: the prefab's

private:
    // Depth first in child order: a child, its subtree, then the next child.
    static VisObject3D_cl* FindBelow(const VisObject3D_cl& parent, const char* szName);
    void StoreCameraNodes();
    void RefreshDriversCamera();
    void SleepByCameraDistance(vPhysXActor& actor);
    void ReportComingToRest(const vPhysXActor& actor);
    void PointAlong(float fSign, float out[3]) const;
    void AppendSeats(const VisObject3D_cl* pBelow);
    bool Reserve(int iIndex, int* pIndex);
    void CountBoarded() const;
    bool IsInService() const;
    bool IsStopOfActiveSchedule(const PathPoint* pStop, bool bExcludeLastStop) const;
    bool IsDoorOfGroupOpen(int iGroup) const;
    VProceduralWindow* AddWindow(VisBaseEntity_cl& entity, VisSurface_cl& surface,
                                 VProceduralWindow* pWindow);
    // The first window of its kind takes the slot; any further one joins the list.
    static void HoldWindow(VSmartPtr<VProceduralWindow>& spFirst,
                           std::vector<VSmartPtr<VProceduralWindow>>& others, VProceduralWindow* pWindow);
    void HandleMirrorKeys();
    void PickControls(bool bLeftPress, bool bRightPress, bool bHeld);
    void ToggleFakeControls();
    void HandleViewKeys();
    void ReleaseWindows();
};
