// The grid of square sectors laid over the world scene: path points are filed into them, agents
// and traffic lights stand in them, and only those near the camera are active.
#pragma once

#include "game/core/Manager.h"

#include <vector>

class VEventSet;
class Sector;
class TrafficController;

class SectorManager : public Manager<SectorManager>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    bool IsBuilt() const { return m_bBuilt; }
    int GetSectorCount() const { return m_iSectorCount; }
    // Positions outside the grid give an index outside 0..count-1.
    int GetSectorIndex(const float position[3]) const;
    // Null for an index outside the grid.
    Sector* GetSector(int iIndex) const;
    Sector* GetSectorAt(const float position[3]) const { return GetSector(GetSectorIndex(position)); }
    void RemoveTrafficController(TrafficController* pController);

    int m_iPlacedPoints = 0;

private:
    bool m_bBuilt = false;
    float m_fMinX = 0.0f;
    float m_fMinY = 0.0f;
    float m_fSectorSize = 10000.0f;
    int m_iColumns = 0;
    int m_iRows = 0;
    int m_iSectorCount = 0;
    std::vector<Sector*> m_Grid; // by sector index: column + row x columns
};
