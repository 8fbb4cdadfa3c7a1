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
    // seconds. The fifth pointer is handed to Start. A start that did not attach (no start point)
    // hides nothing.
    void Attach(VehicleBase* pVehicle, PathPoint* pStart, const int* pKind, void* pUnused,
                const bool* pServesStops);
    // Neutral outputs; keeps the vehicle hidden until its hidden time has passed, then shows it.
    void Update(const float position[3], float fSpeed, float fSpeedLimit, const float direction[3]) override;

    VehicleBase* m_pVehicle = nullptr;
    float m_fHiddenTime = 0.0f; // seconds hidden so far

private:
    void SetVehicleVisible(bool bVisible) const;
};
