// One square cell of the sector grid: the path points in it by agent kind, and the agents and
// traffic lights standing in it. It owns only its lists.
#pragma once

#include <cstdint>
#include <vector>

class AIController;
class PathPoint;
class TrafficController;
class VehicleAIController;

class Sector
{
public:
    // Kind flags: which agent kinds find a usable point here.
    enum KindFlag : uint8_t
    {
        HAS_CAR = 0x01,
        HAS_BUS = 0x02,
        HAS_TROLLEY_BUS = 0x04,
        HAS_TRUCK = 0x08,
        HAS_STREETCAR = 0x10,
        HAS_CABLE_CAR = 0x20,
        HAS_PEDESTRIAN = 0x40,
        HAS_PASSENGER = 0x80
    };

    // Files the point under every kind that may use it.
    void AddPoint(PathPoint* pPoint);
    void AddVehicleController(VehicleAIController* pController);
    void AddCharacterController(AIController* pController);
    void AddTrafficController(TrafficController* pController);
    void RemoveVehicleController(VehicleAIController* pController);
    void RemoveCharacterController(AIController* pController);
    void RemoveTrafficController(TrafficController* pController);

    std::vector<PathPoint*> GetPoints() const { return m_Points; }
    const std::vector<PathPoint*>& GetAllPoints() const { return m_Points; }
    // The points of one agent kind (1 to 8); empty for any other kind.
    const std::vector<PathPoint*>& GetPointsOfKind(int iAgentKind) const;
    std::vector<VehicleAIController*> GetVehicleControllers() const { return m_VehicleControllers; }
    const std::vector<VehicleAIController*>& GetVehicleControllerList() const { return m_VehicleControllers; }
    std::vector<TrafficController*> GetTrafficControllers() const { return m_TrafficControllers; }
    const std::vector<AIController*>& GetCharacterControllers() const { return m_CharacterControllers; }

    // Its traffic lights follow: they run only in active sectors.
    void SetActive(bool bActive);
    bool IsActive() const { return m_bActive; }
    void Clear();
    // Empties the point and kind lists and the kind flags; agents and lights stay.
    void ClearPoints();

    int m_iIndex = -1;
    uint8_t m_iKindFlags = 0;
    int m_iMemory = 0; // bytes counted for the developer statistics
    float m_vBoxMin[4] = {0, 0, 0, 1};
    float m_vBoxMax[4] = {0, 0, 0, 1};

private:
    std::vector<PathPoint*> m_Points;
    std::vector<PathPoint*> m_KindPoints[8]; // by agent kind - 1
    std::vector<VehicleAIController*> m_VehicleControllers;
    std::vector<AIController*> m_CharacterControllers;
    std::vector<TrafficController*> m_TrafficControllers;
    bool m_bActive = false;
};
