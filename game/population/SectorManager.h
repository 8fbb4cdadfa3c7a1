// The grid of square sectors laid over the world scene: path points are filed into them, agents
// and traffic lights stand in them, and only those near the camera are active.
#pragma once

#include "game/core/Manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

class VEventSet;
class Sector;
class TrafficController;
struct VisBoundingBox;

class SectorManager : public Manager<SectorManager>
{
public:
    static constexpr float MIN_SECTOR_SIZE = 10000.0f;
    static constexpr float MIN_PERCEPTION_RANGE = 10000.0f;
    // 10 km each: farther than anyone sees in a city. With these the slot square stays within
    // 201 x 201 and its count within an int.
    static constexpr float MAX_SECTOR_SIZE = 1000000.0f;
    static constexpr float MAX_PERCEPTION_RANGE = 1000000.0f;
    // Sectors along each side at most (65,536 in all, some 22 MiB): a wider scene gets larger
    // sectors, so that the grid still covers all of it.
    static constexpr int MAX_GRID_SIDE = 256;

    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    void LoadConfig();
    // Lays the grid over the scene's bounding box; an empty box, or one wider than a float
    // holds, gives no grid.
    void BuildGrid();
    void BuildGrid(const VisBoundingBox& sceneBox);
    void FreeGrid();
    // Activates the sectors around that position and deactivates those that left the square.
    void UpdateActiveSectors(const float cameraPosition[3]);
    void UpdateFrustumSectors();
    void DrawDebug() const;
    void ToggleDebug();

    bool IsBuilt() const { return m_bBuilt; }
    int GetSectorCount() const { return m_iSectorCount; }
    int GetColumns() const { return m_iColumns; }
    int GetRows() const { return m_iRows; }
    float GetSectorSize() const { return m_fSectorSize; }
    float GetPerceptionRange() const { return m_fPerceptionRange; }
    int GetSlotCount() const { return m_iSlotCount; }
    int GetRadius() const { return m_iRadius; }
    int GetCameraSector() const { return m_iCameraSector; }
    const std::vector<int>& GetActiveSlots() const { return m_ActiveSlots; }
    const std::vector<int>& GetFrustumSlots() const { return m_FrustumSlots; }
    int GetFrustumCount() const { return m_iFrustumCount; }
    bool IsDebug() const { return m_bDebug; }
    float GetMemory() const { return m_fMemory; }
    // -1 for a position outside the grid.
    int GetSectorIndex(const float position[3]) const;
    // Null for an index outside the grid.
    Sector* GetSector(int iIndex) const;
    Sector* GetSectorAt(const float position[3]) const { return GetSector(GetSectorIndex(position)); }
    // Calls visit with every sector that the square of that half side around the position
    // reaches, clipped to the grid; nothing when there is no grid.
    template <typename Visit>
    void ForEachSectorAround(const float position[3], float fReach, Visit&& visit) const
    {
        if (m_iColumns <= 0)
            return;
        const auto clipped = [this](float fCoordinate, float fMin, int iCount) {
            const float fCell = std::floor((fCoordinate - fMin) / m_fSectorSize);
            return static_cast<int>(std::clamp(fCell, 0.0f, static_cast<float>(iCount - 1)));
        };
        const int iFirstColumn = clipped(position[0] - fReach, m_fMinX, m_iColumns);
        const int iLastColumn = clipped(position[0] + fReach, m_fMinX, m_iColumns);
        const int iFirstRow = clipped(position[1] - fReach, m_fMinY, m_iRows);
        const int iLastRow = clipped(position[1] + fReach, m_fMinY, m_iRows);
        for (int row = iFirstRow; row <= iLastRow; ++row)
            for (int column = iFirstColumn; column <= iLastColumn; ++column)
                if (const Sector* pSector = GetSector(column + row * m_iColumns))
                    visit(*pSector);
    }
    void RemoveTrafficController(TrafficController* pController);
    // Takes every path point out of the sectors (the network they came from is going).
    void RemoveAllPoints();

    int m_iPlacedPoints = 0;

    // Where the sectors are looked at from: the player's character, else his vehicle, else the
    // main camera.
    void GetViewAnchor(float position[3], const struct VisMatrix3x3** ppRotation) const;

private:
    // Raises the sector size so that the extents take at most MAX_GRID_SIDE sectors a side.
    void FitSectorSize(double fWidth, double fDepth);
    void FillActiveSlots(int iColumn, int iRow);
    void DeactivateLeftSectors();

    bool m_bBuilt = false;
    bool m_bDebug = false;
    float m_fMinX = 0.0f;
    float m_fMaxX = 0.0f;
    float m_fMinY = 0.0f;
    float m_fMaxY = 0.0f;
    float m_fMinZ = 0.0f;
    float m_fMaxZ = 0.0f;
    float m_fSectorSize = MIN_SECTOR_SIZE;
    float m_fPerceptionRange = MIN_PERCEPTION_RANGE;
    float m_fMemory = 0.0f; // MiB
    int m_iColumns = 0;
    int m_iRows = 0;
    int m_iSectorCount = 0;
    int m_iCameraSector = 0;
    int m_iSlotCount = 0;
    int m_iRadius = 0;
    int m_iFrustumCount = 0;
    std::vector<Sector*> m_Grid; // by sector index: column + row x columns
    std::vector<int> m_ActiveSlots;
    std::vector<int> m_PreviousSlots;
    std::vector<int> m_FrustumSlots;
};
