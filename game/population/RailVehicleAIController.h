// The controller of an AI streetcar or cable car: a road-vehicle controller attached as a rail
// agent, which arrives only when its whole length is at the point and may wait on the track.
#pragma once

#include "game/population/VehicleAIController.h"

class RailVehicleAIController : public VehicleAIController
{
public:
    // As the road controller's attach, then the rail agent's arrival radius, waiting timer and
    // second tag.
    void Attach(VehicleBase* pVehicle, PathPoint* pStart, const int* pKind, void* pUnused,
                const bool* pServesStops);

    float m_fRailWaitTimer = 0.0f;
};
