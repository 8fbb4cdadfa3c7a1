/*
 * Lays a grid of square sectors over the loaded scene and keeps those around the camera active.
 * Engine events drive it: a loaded scene builds the grid, the end of the world frees it, and each
 * finished scene update moves the active square. That update fills the active slots, switches off
 * the sectors that dropped out, then picks the active ones in view of the player. The grid owns
 * its sectors, and a column count of zero means that there is none.
 */
#include "game/population/SectorManager.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisFrustum_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisWorld.h"
#include "game/core/app/GameManager.h"
#include "game/population/Player.h"
#include "game/population/Sector.h"
#include "game/population/TrafficController.h"
#include "game/vehicles/VehicleBase.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <tinyxml.h>

namespace {

constexpr const char* kConfigFile = "Config\\AI.xml";
constexpr float kMiB = 1024.0f * 1024.0f;
// The view volume of the frustum list: opening angles, near distance, and the height band
// around the viewer that a sector's box is cut to.
constexpr float kFrustumAngle = 10.0f;
constexpr float kFrustumNear = 100.0f;
constexpr float kFrustumHalfHeight = 1000.0f;
const VColorRef kActiveColour(0, 255, 0);
const VColorRef kFrustumColour(255, 0, 0);
const VColorRef kCameraColour(0, 0, 255);

// Raised to the minimum, which is also the default; a value beyond the most a city uses is
// refused, with a warning, before it can overflow the slot count.
float ReadInRange(const TiXmlElement* pRoot, const char* szName, float fMinimum, float fMost)
{
    float fValue = fMinimum;
    if (const TiXmlElement* pElement = pRoot ? pRoot->FirstChildElement(szName) : nullptr)
        XMLHelper::Exchange_Float(const_cast<TiXmlElement*>(pElement), "value", fValue, false);
    // With limits of 100 and 1000, 50 becomes 100, 500 stays, and 2000 falls back to 100, not to
    // 1000. A NaN fails this comparison too and ends at the minimum.
    if (fValue <= fMost)
        return std::max(fValue, fMinimum);
    VMessageLog::Warning("SectorManager.cpp - %s: %s %g is more than %.0f, %.0f is taken", kConfigFile,
                         szName, double(fValue), double(fMost), double(fMinimum));
    return fMinimum;
}

// The box of a sector cut to a band of height around z.
VisBoundingBox HeightBand(const Sector& sector, float z)
{
    // Only x and y come from the sector. A viewer at height 300 gets a band from -700 to 1300,
    // whatever height the sector's own box has.
    const float vMin[3] = {sector.m_vBoxMin[0], sector.m_vBoxMin[1], z - kFrustumHalfHeight};
    const float vMax[3] = {sector.m_vBoxMax[0], sector.m_vBoxMax[1], z + kFrustumHalfHeight};
    return VisBoundingBox(vMin, vMax);
}

} // namespace

const VEventSet& SectorManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnEditorModeChanged};
    return events;
}

void SectorManager::Init()
{
    FreeGrid();
    // Set after FreeGrid, which clears it. There are no sectors until BuildGrid runs;
    // UpdateActiveSectors returns early on the zero column count meanwhile.
    m_bBuilt = true;
    RegisterEvents();
}

void SectorManager::DeInit()
{
    // Events go first, so that no callback builds a new grid after this one is freed.
    DeregisterEvents();
    FreeGrid();
}

void SectorManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    const VCallback* pEvent = pData->m_pSender;
    if (pEvent == &VisEngineEvents::OnUpdateSceneFinished) {
        // Without a player nothing is updated, and the sectors keep the state they had.
        if (!m_bBuilt || !GameManager::Instance().m_pPlayer)
            return;
        float camera[3];
        VisRenderContext_cl::GetMainRenderContext().GetCameraPosition(camera);
        UpdateActiveSectors(camera);
        if (m_bDebug)
            DrawDebug();
    } else if (pEvent == &VisEngineEvents::OnWorldDeInit) {
        FreeGrid();
    } else if (pEvent == &VisEngineEvents::OnAfterSceneLoaded) {
        BuildGrid();
    } else if (pEvent == &VisEngineEvents::OnEditorModeChanged) {
        // In the editor a grid exists only while the game is being played; any other mode is left
        // with none, and m_bBuilt stays false so that updates stop.
        FreeGrid();
        if (!VisEditor::IsActive() || VisEditor::GetMode() == VisEditor::MODE_PLAYING_IN_GAME)
            BuildGrid();
    }
}

void SectorManager::LoadConfig()
{
    TiXmlDocument doc;
    if (!XMLHelper::LoadDocument(doc, kConfigFile))
        VMessageLog::SystemMessage("SectorManager.cpp - cannot open: %s", kConfigFile);
    // After a failed load the root is null, which ReadInRange accepts, so both values take their
    // minimum and the build goes on.
    const TiXmlElement* pRoot = doc.RootElement();
    m_fSectorSize = ReadInRange(pRoot, "SectorSize", MIN_SECTOR_SIZE, MAX_SECTOR_SIZE);
    m_fPerceptionRange = ReadInRange(pRoot, "PerceptionRange", MIN_PERCEPTION_RANGE, MAX_PERCEPTION_RANGE);
    m_fMemory = 0.0f;
    // Each build therefore starts with the debug drawing switched off.
    m_bDebug = false;
}

void SectorManager::BuildGrid()
{
    BuildGrid(VisWorld::GetSceneBoundingBox());
}

void SectorManager::BuildGrid(const VisBoundingBox& sceneBox)
{
    // The old sectors must go before m_Grid is assigned anew, or their pointers would be lost. It
    // also leaves m_bBuilt false for the early returns below.
    FreeGrid();
    LoadConfig();
    // Without a scene there is nothing to lay a grid over; its unset bounds would ask for one
    // of astronomic size.
    if (!sceneBox.IsValid())
        return;
    // In double: the sum of two large bounds need not fit a float.
    const double fWidth = std::fabs(double(sceneBox.max[0])) + std::fabs(double(sceneBox.min[0]));
    // A box from -3000 to 5000 gives 8000, its true extent. One from 1000 to 5000 gives 6000, more
    // than its extent, so the grid, which starts at the minimum, still covers it.
    const double fDepth = std::fabs(double(sceneBox.max[1])) + std::fabs(double(sceneBox.min[1]));
    // Written as a negated "fits", so that a NaN is refused as well.
    if (!(fWidth <= FLT_MAX && fDepth <= FLT_MAX)) {
        VMessageLog::Warning(
            "SectorManager.cpp - the scene's box is wider than a grid can cover: no sectors, "
            "so no traffic and no pedestrians");
        return;
    }
    // May enlarge m_fSectorSize, so it has to run before anything is derived from that size.
    FitSectorSize(fWidth, fDepth);
    m_fMinX = sceneBox.min[0];
    m_fMinY = sceneBox.min[1];
    m_fMinZ = sceneBox.min[2];
    m_fMaxX = sceneBox.max[0];
    m_fMaxY = sceneBox.max[1];
    m_fMaxZ = sceneBox.max[2];
    // Rounded up, so that a partial sector at the edge counts: 8000 in sectors of 3000 makes 3
    // columns, the last reaching past the scene.
    m_iColumns = static_cast<int>(std::ceil(fWidth / m_fSectorSize));
    m_iRows = static_cast<int>(std::ceil(fDepth / m_fSectorSize));
    m_iSectorCount = m_iColumns * m_iRows;

    m_Grid.assign(static_cast<size_t>(m_iSectorCount), nullptr);
    const float fMidZ = (m_fMinZ + m_fMaxZ) / 2.0f;
    for (int column = 0; column < m_iColumns; ++column) {
        for (int row = 0; row < m_iRows; ++row) {
            auto* pSector = new Sector;
            // Row by row: with 4 columns, column 1 of row 2 is index 9. UpdateActiveSectors undoes
            // this with 9 % 4 = 1 and 9 / 4 = 2.
            pSector->m_iIndex = column + row * m_iColumns;
            pSector->m_vBoxMin[0] = m_fMinX + static_cast<float>(column) * m_fSectorSize;
            pSector->m_vBoxMin[1] = m_fMinY + static_cast<float>(row) * m_fSectorSize;
            pSector->m_vBoxMin[2] = fMidZ - m_fSectorSize / 2.0f;
            pSector->m_vBoxMax[0] = pSector->m_vBoxMin[0] + m_fSectorSize;
            pSector->m_vBoxMax[1] = pSector->m_vBoxMin[1] + m_fSectorSize;
            pSector->m_vBoxMax[2] = fMidZ + m_fSectorSize / 2.0f;
            m_Grid[static_cast<size_t>(pSector->m_iIndex)] = pSector;
        }
    }

    m_fMemory = static_cast<float>(m_iSectorCount) * static_cast<float>(sizeof(Sector)) / kMiB;
    m_iCameraSector = 0;
    // A range of 5000 over sectors of 2000 gives r = 3, hence a square of 7 x 7 = 49 slots, or
    // fewer if the grid has fewer sectors.
    const int r = static_cast<int>(std::ceil(m_fPerceptionRange / m_fSectorSize));
    m_iSlotCount = std::min((2 * r + 1) * (2 * r + 1), m_iSectorCount);
    // -1 marks an empty slot. GetSector returns null for it, so loops over the slots pass it by.
    m_ActiveSlots.assign(static_cast<size_t>(m_iSlotCount), -1);
    m_PreviousSlots.assign(static_cast<size_t>(m_iSlotCount), -1);
    m_FrustumSlots.assign(static_cast<size_t>(m_iSlotCount), -1);
    m_iFrustumCount = 0;
    // Takes the radius back from the slot count: 49 slots give 7 / 2 = 3. If the grid capped them
    // at 40, the root is cut to 6 and the radius is again 3.
    m_iRadius = static_cast<int>(std::sqrt(static_cast<float>(m_iSlotCount))) / 2;
    m_bBuilt = true;
}

void SectorManager::FitSectorSize(double fWidth, double fDepth)
{
    // The smallest size that keeps the longer side within the limit. Were the limit 100, a side of
    // 500000 would need sectors of at least 5000, and a configured 2000 would grow to that.
    const double fNeeded = std::max(fWidth, fDepth) / MAX_GRID_SIDE;
    if (fNeeded <= m_fSectorSize)
        return;
    // Rounded up, so that the widest side takes no more sectors than the bound.
    float fSize = static_cast<float>(fNeeded);
    if (fSize < fNeeded)
        fSize = std::nextafter(fSize, FLT_MAX);
    VMessageLog::Warning(
        "SectorManager.cpp - the scene spans %.0f x %.0f, more than %d sectors of %.0f a side: "
        "its sectors are %.0f wide",
        fWidth, fDepth, MAX_GRID_SIDE, double(m_fSectorSize), double(fSize));
    m_fSectorSize = fSize;
}

void SectorManager::FreeGrid()
{
    // BuildGrid fills every entry, so none is null here. The points, agents and lights in the
    // sectors are not deleted.
    for (Sector* pSector : m_Grid) {
        pSector->Clear();
        delete pSector;
    }
    m_Grid.clear();
    // The lookups and the update test the column count, so zero keeps them from dividing by it or
    // reaching into the emptied grid.
    m_iColumns = m_iRows = 0;
    m_iSectorCount = 0;
    m_iPlacedPoints = 0;
    m_iSlotCount = 0;
    m_iFrustumCount = 0;
    m_ActiveSlots.clear();
    m_PreviousSlots.clear();
    m_FrustumSlots.clear();
    m_bBuilt = false;
}

void SectorManager::UpdateActiveSectors(const float cameraPosition[3])
{
    m_iCameraSector = GetSectorIndex(cameraPosition);
    // A camera outside the grid counts as being in sector 0, so the active square then lies at the
    // corner of lowest x and y.
    if (m_iCameraSector < 0)
        m_iCameraSector = 0;
    if (m_iColumns <= 0)
        return;
    // The old slots must be saved before they are refilled, since DeactivateLeftSectors compares
    // the two lists. The frustum list comes last because it is chosen from the new active slots.
    m_PreviousSlots = m_ActiveSlots;
    FillActiveSlots(m_iCameraSector % m_iColumns, m_iCameraSector / m_iColumns);
    DeactivateLeftSectors();
    UpdateFrustumSectors();
}

void SectorManager::FillActiveSlots(int iColumn, int iRow)
{
    size_t slot = 0;
    for (int dc = -m_iRadius; dc <= m_iRadius; ++dc) {
        for (int dr = -m_iRadius; dr <= m_iRadius; ++dr) {
            const int column = iColumn + dc;
            const int row = iRow + dr;
            // Sectors beyond the edge are left out and the rest packed from the front: with radius
            // 1 at a corner of a large grid, 4 of 9 candidates remain.
            if (column < 0 || column >= m_iColumns || row < 0 || row >= m_iRows ||
                slot >= m_ActiveSlots.size())
                continue;
            const int index = column + row * m_iColumns;
            m_ActiveSlots[slot++] = index;
            Sector* pSector = m_Grid[static_cast<size_t>(index)];
            // Sectors that stay active are not set again, which spares a pass over their lights at
            // every update.
            if (!pSector->IsActive())
                pSector->SetActive(true);
        }
    }
    // A slot left over from a larger square would keep its sector active after it left.
    std::fill(m_ActiveSlots.begin() + static_cast<std::ptrdiff_t>(slot), m_ActiveSlots.end(), -1);
}

void SectorManager::DeactivateLeftSectors()
{
    for (int& previous : m_PreviousSlots) {
        if (previous < 0)
            continue;
        // A sector still in the square is struck from the previous list, which ends up holding
        // only the sectors that have just left.
        if (std::find(m_ActiveSlots.begin(), m_ActiveSlots.end(), previous) != m_ActiveSlots.end()) {
            previous = -1;
            continue;
        }
        if (Sector* pSector = GetSector(previous))
            pSector->SetActive(false);
    }
}

void SectorManager::GetViewAnchor(float position[3], const VisMatrix3x3** ppRotation) const
{
    // The player's character comes first, then the owner of his vehicle, and the camera if neither
    // is there.
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    const VisObject3D_cl* pAnchor = pPlayer ? pPlayer->m_pCharacter.Get() : nullptr;
    if (!pAnchor && pPlayer && pPlayer->m_pVehicle)
        pAnchor = pPlayer->m_pVehicle->m_pOwner;
    if (pAnchor) {
        // The caller gets a pointer to the anchor's own matrix, not a copy, so it has to be used
        // while the anchor exists.
        pAnchor->GetPosition(position);
        *ppRotation = &pAnchor->GetRotationMatrix();
        return;
    }
    const VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    context.GetCameraPosition(position);
    *ppRotation = &context.GetCameraRotation();
}

void SectorManager::UpdateFrustumSectors()
{
    float anchor[3];
    const VisMatrix3x3* pRotation = nullptr;
    GetViewAnchor(anchor, &pRotation);
    VisFrustum_cl frustum;
    frustum.Set(anchor, *pRotation, kFrustumAngle, kFrustumAngle, kFrustumNear, m_fPerceptionRange);
    // Only the count is reset. Entries past it are left from earlier updates, so readers must stop
    // at m_iFrustumCount.
    m_iFrustumCount = 0;
    for (int index : m_ActiveSlots) {
        const Sector* pSector = GetSector(index);
        // Each active slot adds at most one entry and both lists have the same length, so the
        // count cannot run past the end.
        if (pSector && frustum.Overlaps(HeightBand(*pSector, anchor[2])))
            m_FrustumSlots[static_cast<size_t>(m_iFrustumCount++)] = index;
    }
}

void SectorManager::DrawDebug() const
{
    float anchor[3];
    const VisMatrix3x3* pRotation = nullptr;
    GetViewAnchor(anchor, &pRotation);
    VisDebugDraw& draw = VisDebugDraw::Instance();
    const float half = m_fSectorSize / 2.0f;
    // Draws the sector as a cube at the anchor's height instead of the middle of the scene, where
    // its own box lies.
    auto drawCube = [&](const Sector& sector, VColorRef colour) {
        const float centre[2] = {(sector.m_vBoxMin[0] + sector.m_vBoxMax[0]) / 2.0f,
                                 (sector.m_vBoxMin[1] + sector.m_vBoxMax[1]) / 2.0f};
        const float vMin[3] = {centre[0] - half, centre[1] - half, anchor[2] - half};
        const float vMax[3] = {centre[0] + half, centre[1] + half, anchor[2] + half};
        draw.DrawBox(vMin, vMax, colour);
    };
    // The camera's sector is left out here and drawn last in its own colour.
    for (int index : m_ActiveSlots)
        if (const Sector* pSector = GetSector(index); pSector && index != m_iCameraSector)
            drawCube(*pSector, kActiveColour);
    for (int i = 0; i < m_iFrustumCount; ++i)
        if (const Sector* pSector = GetSector(m_FrustumSlots[static_cast<size_t>(i)]))
            draw.DrawBox(pSector->m_vBoxMin, pSector->m_vBoxMax, kFrustumColour);
    if (const Sector* pCamera = GetSector(m_iCameraSector))
        drawCube(*pCamera, kCameraColour);
}

void SectorManager::ToggleDebug()
{
    m_bDebug = !m_bDebug;
    if (!m_bDebug)
        return;
    // The lists are counted only when the drawing is switched on. BuildGrid's figure covers the
    // bare sectors, and this one does not follow later changes.
    int iListBytes = 0;
    for (const Sector* pSector : m_Grid)
        iListBytes += pSector->m_iMemory;
    m_fMemory = (static_cast<float>(m_iSectorCount) * static_cast<float>(sizeof(Sector)) +
                 static_cast<float>(iListBytes)) /
                kMiB;
}

int SectorManager::GetSectorIndex(const float position[3]) const
{
    if (m_iColumns <= 0)
        return -1;
    // Rounded down, not cut toward zero: a point just before the minimum gives -0.2, which must
    // become -1 and not column 0. With a minimum of -3000 and sectors of 2000, x = 1500 gives 4500
    // / 2000 = 2.25, column 2.
    const float column = std::floor((position[0] - m_fMinX) / m_fSectorSize);
    const float row = std::floor((position[1] - m_fMinY) / m_fSectorSize);
    // Asked as "inside", so that a NaN, which fails every comparison, is outside.
    const bool bInside = column >= 0.0f && row >= 0.0f && column < static_cast<float>(m_iColumns) &&
                         row < static_cast<float>(m_iRows);
    // The test is made on the floats, before the conversion, because a value too large for an int
    // has no defined result.
    if (!bInside)
        return -1;
    return static_cast<int>(column) + m_iColumns * static_cast<int>(row);
}

Sector* SectorManager::GetSector(int iIndex) const
{
    // Accepts any number, so callers may pass an empty slot's -1 or an index kept from a former
    // grid.
    if (iIndex < 0 || iIndex >= static_cast<int>(m_Grid.size()))
        return nullptr;
    return m_Grid[static_cast<size_t>(iIndex)];
}

void SectorManager::RemoveTrafficController(TrafficController* pController)
{
    if (!m_bBuilt)
        return;
    // The sector is found from the light's present position, so the light must still stand in the
    // sector that lists it.
    if (Sector* pSector = GetSectorAt(pController->GetPosition()))
        pSector->RemoveTrafficController(pController);
}

void SectorManager::RemoveAllPoints()
{
    // The sectors themselves stay, with their active state, agents and lights, so points can be
    // placed again without a new grid.
    for (Sector* pSector : m_Grid)
        pSector->ClearPoints();
    m_iPlacedPoints = 0;
}
