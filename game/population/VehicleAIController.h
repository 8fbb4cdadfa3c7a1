// The controller of an AI road vehicle (and, as a rail agent, of a streetcar or cable car): every
// road vehicle owns one, attached to the path network where it first finds a point. On the frames
// the AI manager marks it due it chooses throttle, brake and steering towards its target point,
// sets the indicators before a turn, the lights and wipers for the weather, stops a transport
// vehicle at the stops of its kind and keeps clear of pedestrians, the vehicle ahead and whatever
// its three rays meet.
#pragma once

#include "game/population/AIController.h"

#include <vector>

class VehicleBase;

class VehicleAIController : public AIController
{
public:
    // Seconds an attached vehicle stays hidden, so it does not pop up in view.
    static constexpr float HIDDEN_SPAWN_TIME = 2.0f;
    static constexpr uint32_t TAG_ROAD = VFourCC("AICR");
    // Seconds at a stop: at least this long while nobody gets on or off, never longer than the
    // second.
    static constexpr float MIN_STOP_TIME = 10.0f;
    static constexpr float MAX_STOP_TIME = 60.0f;
    // Slower than this (m/s) it stands at its stop, and passengers may get on and off.
    static constexpr float STANDING_SPEED = 1.0f;
    static constexpr float HORN_COOLDOWN = 30.0f;
    static constexpr float BRAKE_LIGHT_HOLD = 2.0f;
    // Headlights, dipped beam and the passenger room: what it switches on in the dark.
    static constexpr uint32_t NIGHT_LIGHTS = 0x23;
    static constexpr uint32_t BRAKE_LIGHTS = 0x04;
    static constexpr int INDICATOR_LEFT = -1;
    static constexpr int INDICATOR_RIGHT = 1;
    static constexpr int INDICATOR_HAZARD = 2;
    // Nearer than this (world units) a blocker counts as at this distance: braking goes as the
    // inverse of the distance and must stay finite.
    static constexpr float MIN_BLOCKER_DISTANCE = 1.0f;

    VehicleAIController();
    ~VehicleAIController() override;

    // Starts the controller on the vehicle's owner entity and hides the vehicle for its first
    // seconds. The fourth pointer is handed to Start. A start that did not take (no kind) hides
    // nothing.
    void Attach(VehicleBase* pVehicle, PathPoint* pStart, const int* pKind, void* pUnused,
                const bool* pServesStops);
    // Every frame it is driven by the AI: the hidden time and the critical points; the decisions
    // only on the frames it is due.
    void Update(const float position[3], float fSpeed, float fMaxSpeed, const float direction[3]) override;
    void AvoidObstacles(const float position[3], const float direction[3], float fSpeed,
                        float fMaxSpeed) override;
    // The vehicle's own front and rear; the origin without a vehicle.
    void GetFrontPosition(float out[4]) const override;
    void GetRearPosition(float out[4]) const override;

    void Steer(const float target[3], const float position[3], const float direction[3]);
    void UpdateIndicators();
    // Keeps the controller in the vehicle list of the sector it drives in.
    void UpdateSector(const float position[3]);
    void UpdateLights();
    // Whether the point is a stop of this vehicle's kind.
    bool ServesStop(const PathPoint* pPoint) const;
    void HandleBusStop(float fSpeed, float fMaxSpeed);
    // Standing at a stop, slower than a walk: its doors are open to passengers.
    bool IsStandingAtStop() const;
    void OnPassengerBoarded();
    void RemovePassengers();
    void DrawDebug(const float position[3]);

    // The probe length of the pedestrian scan and the length of the obstacle rays, world units.
    float GetProbeLength(float fSpeed) const;
    float GetRayLength(float fSpeed, float fMaxSpeed) const;

    // What the AI manager reads as VehicleBrakingDistance from its configuration: nearer than
    // this a pedestrian or the vehicle ahead makes every AI vehicle brake.
    static void SetBrakingDistance(float fDistance);
    static float GetBrakingDistance();

    VehicleBase* m_pVehicle = nullptr;
    float m_fLastSpeed = 0.0f; // m/s, the speed given to the last update
    uint32_t m_iLightFlags = 0;
    int m_iIndicator = 0;
    bool m_bWipers = false;
    bool m_bLeftRequest = false; // indicators wanted before a turn
    bool m_bRightRequest = false;
    bool m_bStopsAtBusStops = false;
    float m_fStopArrivalTime = -1.0f; // engine seconds; -1 when not stopped
    float m_fMinStopTime = MIN_STOP_TIME;
    float m_fMaxStopTime = MAX_STOP_TIME;
    PathPoint* m_pCurrentStop = nullptr; // the stop it last stopped at
    bool m_bHaltedAtBusStop = false;     // stopping at a bus stop
    bool m_bPathHalt = false;            // halted on its path: the road vehicle opens its doors then too
    // Kept by the passengers.
    int m_iAboard = 0;
    int m_iBoarding = 0;
    int m_iLeaving = 0;
    float m_fBrakeLightHold = 0.0f; // seconds
    float m_fHornCooldown = 0.0f;   // seconds
    std::vector<AIController*> m_Passengers;

private:
    // The decision step; false when the agent was removed in it.
    bool Decide(const float position[3], float fSpeed, float fMaxSpeed, const float direction[3]);
    void CountHiddenTime();
    void UpdateCriticalPoints();
    void SetVehicleVisible(bool bVisible) const;
    void GetVehiclePoint(void (VehicleBase::*getPoint)(float[3]) const, float out[4]) const;
    bool StopAt(PathPoint* pPoint, float fDistance, float fStoppingDistance);
    bool AvoidPedestrians(const float position[3], float fSpeed);
    bool AvoidVehicleAhead(float fSpeed);
    // Aims and casts the three rays; the index of the ray that found the blocker, -1 for none.
    int CastRays(const float position[3], const float direction[3], float fRange);
    void AvoidRayBlocker(int iRay, float fSpeed);
    void GiveUpTurn();
    void BrakeFor(float fDistance, float fSpeed);

    int m_iListedSector = -1; // whose vehicle list holds it
    float m_vBlockerPoint[4] = {0, 0, 0, 1};
};
