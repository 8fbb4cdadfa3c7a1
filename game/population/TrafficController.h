// A traffic light placed in the city: it follows one phase of the traffic manager's clock, shows
// its lamps and opens or closes the path points it controls.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"

#include <vector>

class PathPoint;
class VisTriggerSourceComponent_cl;

class TrafficController : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(TrafficController)

public:
    enum ControllerType
    {
        TRAFFIC_CONTROLLER_DEFAULT = 0,
        TRAFFIC_CONTROLLER_WALK = 1,
        TRAFFIC_CONTROLLER_STREETCAR = 2
    };

    // How many of the "ControlPath [Source]" targets belong to path nodes.
    int CountControlledNodes() const;
    VisTriggerSourceComponent_cl* GetControlPathSource() const { return m_pControlPathSource; }

    int m_eControllerType = TRAFFIC_CONTROLLER_DEFAULT;
    int m_ePhaseType = 0;
    std::vector<PathPoint*> m_ControlledPoints;
    bool m_bActive = false; // copied from its sector

protected:
    VisTriggerSourceComponent_cl* m_pControlPathSource = nullptr;
};
