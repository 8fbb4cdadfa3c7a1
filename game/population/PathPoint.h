// A node of the AI path network: where pedestrians, passengers and AI vehicles walk and drive.
#pragma once

class PathPoint
{
public:
    float m_vPosition[4] = {0, 0, 0, 1};
    PathPoint* m_pLeft = nullptr;
    PathPoint* m_pRight = nullptr;
    PathPoint* m_pStraight = nullptr;
    bool m_bCanBeUsedByCars = false;
    bool m_bCanBeUsedByTrolleyBuses = false;
    bool m_bIsSpawnPoint = false;
};
