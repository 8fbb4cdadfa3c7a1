// A traffic light placed in the city: it follows one phase of the traffic manager's clock, shows
// its lamps and opens or closes the path points it controls. The path-network writer finds the
// nodes it controls through its "ControlPath [Source]" links; at run time it takes the points
// that carry its unique id. It runs only while its sector is active.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityHandle.h"
#include "engine/effects/VolumetricCone_cl.h"

#include <vector>

class PathPoint;
class TrafficPhase;
class VisTriggerSourceComponent_cl;

class TrafficController : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(TrafficController)
    V_DECLARE_VARTABLE

public:
    enum ControllerType
    {
        TRAFFIC_CONTROLLER_DEFAULT = 0,
        TRAFFIC_CONTROLLER_WALK = 1,
        TRAFFIC_CONTROLLER_STREETCAR = 2
    };
    // The lamps; a lamp state shows the lamp of the same number.
    enum Lamp
    {
        LAMP_RED = 0,
        LAMP_YELLOW = 1,
        LAMP_GREEN = 2,
        LAMP_STOP = 3,
        LAMP_WALK = 4,
        LAMP_COUNT = 5
    };
    static constexpr const char* CONTROL_PATH_SOURCE = "ControlPath [Source]";

    ~TrafficController() override;

    void InitFunction() override;
    void DeInitFunction() override;
    void ThinkFunction() override;
    void Serialize(VArchive& ar) override;

    // Once its zone is loaded: lamps, cones, controlled points and its sector.
    void SetupLights();
    // The lamp step of its type and the pass flags, by the phase it follows.
    void Step(const TrafficPhase& phase, float fYellowTime);
    void DrawDebug() const;

    // How many of the "ControlPath [Source]" targets belong to path nodes.
    int CountControlledNodes() const;
    VisTriggerSourceComponent_cl* GetControlPathSource() const { return m_spControlPathSource.GetPtr(); }
    VisBaseEntity_cl* GetLamp(int iLamp) const { return m_Lamps[iLamp].Get(); }
    VolumetricCone_cl* GetCone(int iLamp) const { return m_Cones[iLamp].GetPtr(); }
    int GetLampState() const { return m_iLampState; }
    bool IsSetUp() const { return m_bSetUp; }

    int m_eControllerType = TRAFFIC_CONTROLLER_DEFAULT;
    int m_ePhaseType = 0;
    std::vector<PathPoint*> m_ControlledPoints;
    bool m_bActive = false; // copied from its sector

private:
    bool IsZoneLoaded() const;
    void FindLamps();
    void ShowLampState(int iState);
    void StepLamps(const TrafficPhase& phase, float fYellowTime);
    void SetPassFlags(bool bOpen);
    void CollectControlledPoints();

    VSmartPtr<VisTriggerSourceComponent_cl> m_spControlPathSource;
    int m_iLampState = LAMP_RED;
    VisEntityHandle m_Lamps[LAMP_COUNT];
    VSmartPtr<VolumetricCone_cl> m_Cones[LAMP_COUNT];
    bool m_bSetUp = false;
};
