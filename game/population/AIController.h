// An AI agent: what drives one pedestrian, passenger, road or rail vehicle along the path network.
// This base holds what every agent shares (its kind and entity, the points it comes from and goes
// to, its size, its steering, brake and throttle, three obstacle rays and a perception record) and
// the rules they all follow: starting on a point, following the network (with dead-end, distance
// and stuck removal), two agents blocking each other, the player in the way, and the road speed
// rules. Owned by the entity it controls.
#pragma once

#include "engine/base/VFourCC.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisEntityHandle.h"
#include "game/population/AIPerception.h"
#include "game/population/AIRaycaster.h"

#include <glm/vec3.hpp>

#include <cstdint>

class PathPoint;
struct VisMatrix3x3;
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

    // Sensing distances and arrival radius: as constructed, and as Start sets them.
    static constexpr float INITIAL_FAR_SENSING = 2000.0f;
    static constexpr float INITIAL_NEAR_SENSING = 1500.0f;
    static constexpr float INITIAL_ARRIVAL_RADIUS = 800.0f;
    static constexpr float FAR_SENSING = 1500.0f;
    static constexpr float NEAR_SENSING = 500.0f;
    static constexpr float MIN_ARRIVAL_RADIUS = 100.0f;

    // The stuck rule: an agent that could move and stayed within this many units for longer
    // than this many seconds is stuck; the message it shows instead stays this long.
    static constexpr float STUCK_DISTANCE = 100.0f;
    static constexpr float STUCK_SECONDS = 4.0f;
    static constexpr float LEAVE_BUS_MESSAGE_SECONDS = 5.0f;
    static constexpr const char* LEAVE_BUS_KEY = "LeaveAIBus";

    explicit AIController(uint32_t iTag);
    // Takes itself out of the AI manager's lists, so no list keeps a controller that is gone.
    virtual ~AIController();
    AIController(const AIController&) = delete;
    AIController& operator=(const AIController&) = delete;

    // The subclasses' obstacle and queue braking; nothing here.
    virtual void AvoidObstacles(const float position[3], const float direction[3], float fSpeed,
                                float fMaxSpeed);
    // Binds the entity, the start point and a first next point for the kind, and takes the size
    // from m_BoundingBox, which the creator fills first. Without a start point the agent starts
    // without a target and its sector is where its entity stands. Nothing when started before or
    // without a kind. The third pointer is not read.
    virtual void Start(PathPoint* pStart, const int* pKind, void* pUnused, VisBaseEntity_cl* pEntity);
    // The subclasses' per-frame step (position, speed and maximum speed in m/s, facing); nothing
    // here.
    virtual void Update(const float position[3], float fSpeed, float fMaxSpeed, const float direction[3]);
    // The entity's position plus or minus its facing times half the length; w = 1.
    virtual void GetFrontPosition(float out[4]) const;
    virtual void GetRearPosition(float out[4]) const;

    // One decision step along the network at that position: arrival, line end, dead end, life
    // distance and the stuck rule. False when it removed the agent: its entity is going (at the
    // frame's end, or already), and the caller does nothing more with it.
    bool FollowPath(const float position[3]);
    // Two agents in each other's way: this one yields by being removed when the other outranks
    // it. False when it removed the agent, as FollowPath.
    bool ResolveDeadlock();
    void UpdateBlockedByPlayer();
    void UpdateDistances(const float target[3], const float position[3]);
    // The walkers' steering, half of it the last step's.
    void SteerTowards(const float direction[3], const float target[3], const float position[3]);
    int UpdateSector(const float position[3]);
    // The road speed rules (speeds in m/s).
    void ComputeThrottle(float fFallbackSpeed, const float position[3], float fSpeed);
    void BrakeForClosedPoint(float fSpeed);

    // The nearest other agent of this one's class heading to or leaving that point and ahead of
    // this one on the way there, with the distance from its rear to this one's front.
    bool FindAgentAhead(const PathPoint* pPoint, AIController*& pAgent, float& fDistance) const;
    // The box's eight corners in the world: x min then max, within each y min then max, within
    // each z min then max.
    static void GetBoxCorners(const VisBoundingBox& box, const VisMatrix3x3& rotation,
                              const float position[3], glm::vec3 (&corners)[8]);

    // The bounding box from the entity model's collision box; kept without a model.
    void TakeCollisionBox(const VisBaseEntity_cl& entity);
    // A walker senses nearer than a vehicle: near 150, far 100 (the length of its obstacle rays);
    // it stays hidden for its first 2 s.
    void SetWalkerSensing();

    uint32_t m_iTag;
    uint32_t m_iSecondTag = 0;
    bool m_bStarted = false;
    bool m_bUpdated = true; // cleared by the AI manager on the frames the agent is due
    PathPoint* m_pNextPoint = nullptr;
    PathPoint* m_pTargetPoint = nullptr;
    PathPoint* m_pPreviousPoint = nullptr;
    int m_iKind = 0;
    float m_fTargetDistance = 0.0f;   // in the ground plane
    float m_fPreviousDistance = 0.0f; // in the ground plane
    float m_fArrivalRadius = INITIAL_ARRIVAL_RADIUS;
    float m_fSteer = 0.0f; // -1 to 1
    float m_fBrake = 0.0f;
    float m_fThrottle = 0.0f;
    float m_fAllowedSpeed = 0.0f; // m/s, at the target point
    AIRaycaster m_Raycasters[3];  // left, middle, right
    VisEntityHandle m_pBlocker;   // what the obstacle test found in the way
    float m_vRayPoints[6][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
                                {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}}; // start, end of each ray
    VisBaseEntity_cl* m_pEntity = nullptr;                                 // the controlled entity
    VisBaseEntity_cl* m_pCharacter = nullptr; // a character controller's character
    float m_fFarSensing = INITIAL_FAR_SENSING;
    float m_fNearSensing = INITIAL_NEAR_SENSING;
    float m_fHalfWidth = 0.0f;
    float m_fHalfLength = 0.0f;
    float m_fLength = 0.0f;
    bool m_bDebugDraw = false;
    bool m_bSectorKnown = false;
    int m_iSector = -1;        // the last valid sector
    int m_iCurrentSector = -1; // -1 outside the grid
    float m_vLastMovePosition[4] = {0, 0, 0, 1};
    float m_fLastMoveTime = 0.0f; // engine seconds
    float m_fHiddenTime = 0.0f;   // seconds still invisible; counted down by the subclasses
    bool m_bLeaveBusShown = false;
    bool m_bHazardLights = false;
    bool m_bBlockedByPlayer = false;
    VisBoundingBox m_BoundingBox;
    AIPerception m_Perception;

private:
    // The entity's position plus its facing times that many lengths; the origin without one.
    void AlongFacing(float fLengths, float out[4]) const;
    bool ArriveAtTarget();
    // The line end of a cable car: false while its target is still ahead.
    bool TurnCableCar();
    bool ApplyStuckRule(const float position[3]);
    void AskPlayerToLeave();
    bool CanBeStuck() const;
    bool IsPlayerInside() const;
    bool Remove();
    // Takes the other agent as the one ahead when it is nearer than the one found so far.
    void ConsiderAgentAhead(AIController& other, const PathPoint& point, const float front[3], float fSelf,
                            AIController*& pAgent, float& fDistance) const;
};
