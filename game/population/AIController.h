// Stand-in: an AI agent: what drives one pedestrian, passenger or AI vehicle along the path network. The
// agent logic itself is not built yet; a controller binds its entity to a start point and, for a
// vehicle, gives neutral outputs each frame.
#pragma once

#include "engine/base/VFourCC.h"

#include <cstdint>

class PathPoint;
class VisBaseEntity_cl;

class AIController
{
public:
    static constexpr uint32_t TAG_CHARACTER = VFourCC("AICH");
    static constexpr uint32_t TAG_VEHICLE = VFourCC("AIVH");
    static constexpr uint32_t TAG_RAIL = VFourCC("AIRL");

    // Agent kinds.
    static constexpr int KIND_PEDESTRIAN = 1;
    static constexpr int KIND_PASSENGER = 2;
    static constexpr int KIND_CAR = 3;
    static constexpr int KIND_BUS = 4;
    static constexpr int KIND_TROLLEY_BUS = 5;
    static constexpr int KIND_TRUCK = 6;
    static constexpr int KIND_STREETCAR = 7;
    static constexpr int KIND_CABLE_CAR = 8;

    // Near and far sensing distances and the arrival radius's least value that Start sets.
    static constexpr float NEAR_DISTANCE = 500.0f;
    static constexpr float FAR_DISTANCE = 1500.0f;
    static constexpr float MIN_ARRIVAL_RADIUS = 100.0f;

    explicit AIController(uint32_t iTag) : m_iTag(iTag) {}
    // Takes itself out of the AI manager's lists, so no list keeps a controller that is gone.
    virtual ~AIController();
    AIController(const AIController&) = delete;
    AIController& operator=(const AIController&) = delete;

    // Binds the entity, the start point and a first next point for the kind; nothing when started
    // before, or without a start point or a kind (a later call may still start it). The third
    // pointer is not read.
    virtual void Start(PathPoint* pStart, const int* pKind, void* pUnused, VisBaseEntity_cl* pEntity);
    // One AI step (position, speed and speed limit in m/s, forward direction); afterwards the
    // outputs hold this frame's values. Until the agents drive themselves the outputs are neutral:
    // no steering, throttle or brake, no lights, signals or door requests.
    virtual void Update(const float position[3], float fSpeed, float fSpeedLimit, const float direction[3]);
    // The bounding box from the entity model's collision box; kept without a model.
    void TakeCollisionBox(const VisBaseEntity_cl& entity);
    // A walker senses nearer than a vehicle: near 150, far 100 (the length of its obstacle rays);
    // it stays hidden for its first 2 s.
    void SetWalkerSensing();

    uint32_t m_iTag;
    uint32_t m_iSecondTag = 0;
    bool m_bAttached = false;
    bool m_bActive = true;
    int m_iKind = 0;
    float m_vBoxMin[3] = {0, 0, 0};
    float m_vBoxMax[3] = {0, 0, 0};
    float m_fHalfWidth = 0.0f;
    float m_fHalfLength = 0.0f;
    VisBaseEntity_cl* m_pEntity = nullptr;    // the controlled entity
    VisBaseEntity_cl* m_pCharacter = nullptr; // a character controller's character
    PathPoint* m_pCurrentPoint = nullptr;
    PathPoint* m_pNextPoint = nullptr;
    int m_iSectorIndex = -1;
    float m_fNearDistance = 0.0f;
    float m_fFarDistance = 0.0f;
    float m_fHiddenSpawnTime = 0.0f; // seconds
    float m_fArrivalRadius = 0.0f;
    float m_fRailWaitTimer = 0.0f;
    bool m_bDebug = false;

    // Vehicle outputs, this frame's.
    float m_fSteering = 0.0f;  // about -1 to 1, radians added to the steering angle
    float m_fBrake = 0.0f;     // 0 to 2
    float m_fThrottle = 0.0f;  // -1 to 1, above 0 drives
    float m_fLastSpeed = 0.0f; // the speed given to the last update
    uint32_t m_iLightFlags = 0;
    int m_iIndicator = 0;
    bool m_bWipers = false;
    bool m_bHandleDoors = false;
    bool m_bOpenDoors = false;
    float m_fDoorWait = 0.0f;
    bool m_bStopsAtBusStops = false;
    bool m_bHaltedAtBusStop = false;
    bool m_bPathHalt = false;
};
