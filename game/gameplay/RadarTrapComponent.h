// A speed camera, or a camera that catches vehicles passing a red light.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class RadarTrapComponent : public GameplayComponent<RadarTrapComponent, &ComponentManager::m_RadarTraps>
{
    V_DECLARE_TYPE(RadarTrapComponent)
    V_DECLARE_VARTABLE

public:
    // The order matches the names in the variable table and the number itself is archived, so new
    // types belong at the end of both.
    enum RadarType
    {
        SPEED = 0,
        TRAFFIC_LIGHT = 1
    };
    // Numbered like the variable table's list: TRAFFIC_PHASE_B is its fourth name, hence 3.
    enum TrafficPhase
    {
        TRAFFIC_PHASE_A = 0,
        TRAFFIC_PHASE_A1 = 1,
        TRAFFIC_PHASE_A2 = 2,
        TRAFFIC_PHASE_B = 3,
        TRAFFIC_PHASE_B1 = 4,
        TRAFFIC_PHASE_B2 = 5
    };

    RadarTrapComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iRadarType = SPEED;
    float m_fMaxSpeed = 0.0f;
    int m_iTrafficPhase = TRAFFIC_PHASE_A;

protected:
    // Protected, so outside code can neither delete a component directly nor create one on the
    // stack.
    ~RadarTrapComponent() override;
};
