// The controller of an AI road vehicle (and, as a rail agent, of a streetcar or cable car): every
// road vehicle owns one, attached to the path network where it first finds a point.
#pragma once

#include "game/population/AIController.h"

class VehicleBase;

class VehicleAIController : public AIController
{
public:
    // Seconds an attached vehicle stays hidden, so it does not pop up in view.
    static constexpr float HIDDEN_SPAWN_TIME = 2.0f;

    VehicleAIController() : AIController(TAG_VEHICLE) {}

    // Starts the controller on the vehicle's owner entity and hides the vehicle for its first
    // seconds. The fifth pointer is handed to Start. A start that did not take (no kind) hides
    // nothing.
    void Attach(VehicleBase* pVehicle, PathPoint* pStart, const int* pKind, void* pUnused,
                const bool* pServesStops);
    // Neutral outputs; counts the hidden time down and shows the vehicle when it has passed.
    void Update(const float position[3], float fSpeed, float fMaxSpeed, const float direction[3]) override;

    VehicleBase* m_pVehicle = nullptr;

    // This frame's outputs besides the base's steering, brake and throttle.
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

private:
    void SetVehicleVisible(bool bVisible) const;
};
