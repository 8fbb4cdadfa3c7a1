#include "engine/effects/TriggerBoxEntity_cl.h"

#include "engine/core/VisEntityManager.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

V_IMPLEMENT_TYPE(TriggerBoxEntity_cl, VisBaseEntity_cl)

TriggerBoxEntity_cl::TriggerBoxEntity_cl()
{
    AddComponent(new VisTriggerSourceComponent_cl(ON_ENTER));
    AddComponent(new VisTriggerSourceComponent_cl(ON_LEAVE));
    // Added with the first box, so a program without trigger boxes never walks its entities.
    VisFrameHooks::Add(VisFrameHooks::Stage::AfterPhysicsStep, &UpdateAllInsideStates);
}

void TriggerBoxEntity_cl::SetObserverFlags(int iFlags)
{
    m_iObserverFlags = iFlags;
    if (!(iFlags & OBSERVE_MAIN_CAMERA))
        m_bMainCameraInside = false;
    if (!(iFlags & OBSERVE_ENTITIES))
        m_entitiesInside.clear();
}

bool TriggerBoxEntity_cl::IsEntityInside(const VisBaseEntity_cl* pEntity) const
{
    return pEntity &&
           std::any_of(m_entitiesInside.begin(), m_entitiesInside.end(),
                       [pEntity](const VisEntityHandle& inside) { return inside.Get() == pEntity; });
}

int TriggerBoxEntity_cl::GetEntitiesInsideCount() const
{
    return static_cast<int>(std::count_if(m_entitiesInside.begin(), m_entitiesInside.end(),
                                          [](const VisEntityHandle& inside) { return bool(inside); }));
}

void TriggerBoxEntity_cl::UpdateInsideState()
{
    BeginInsideUpdate();
    if (!(m_iObserverFlags & OBSERVE_ENTITIES))
        return;
    VisEntityManager::Instance().ForEachEntity([this](VisBaseEntity_cl* pEntity) {
        if (!pEntity->IsOfType(&TriggerBoxEntity_cl::s_Type) && IsPointInside(pEntity->GetPosition()))
            m_entitiesInside.emplace_back(pEntity);
    });
}

void TriggerBoxEntity_cl::BeginInsideUpdate()
{
    m_bMainCameraInside = (m_iObserverFlags & OBSERVE_MAIN_CAMERA) &&
                          IsPointInside(VisRenderContext_cl::GetMainRenderContext().GetCameraPosition());
    m_entitiesInside.clear();
}

namespace {

// The boxes are laid on a grid of square cells, so each entity is tested only against the boxes
// over its own cell: a city's hundreds of boxes and thousands of entities cost one pass each.
constexpr float kCellSize = 500.0f; // cm
// A box over more cells than this (a zone's) is tested against every entity instead.
constexpr int64_t kMostCellsPerBox = 256;
constexpr float kFarthestCell = 1e9f;

int64_t CellOf(float fCoordinate)
{
    return int64_t(std::clamp(std::floor(fCoordinate / kCellSize), -kFarthestCell, kFarthestCell));
}

int64_t CellKey(int64_t x, int64_t y)
{
    return x * int64_t(4 * kFarthestCell) + y;
}

struct BoxInCell
{
    int64_t iKey;
    int iBox; // in the order the boxes were found, which keeps each entity's boxes in that order
    bool operator<(const BoxInCell& other) const
    {
        return iKey != other.iKey ? iKey < other.iKey : iBox < other.iBox;
    }
};

// Kept between frames, so the frame's pass allocates nothing once the city is loaded.
struct InsideGrid
{
    std::vector<TriggerBoxEntity_cl*> boxes;
    std::vector<BoxInCell> cells;
    std::vector<int> wide;

    void Lay(TriggerBoxEntity_cl* pBox)
    {
        const int iBox = int(boxes.size());
        boxes.push_back(pBox);
        const VisBoundingBox& box = pBox->GetTriggerBox();
        if (!box.IsValid())
            return;
        const int64_t x0 = CellOf(box.min[0]), x1 = CellOf(box.max[0]);
        const int64_t y0 = CellOf(box.min[1]), y1 = CellOf(box.max[1]);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMostCellsPerBox) {
            wide.push_back(iBox);
            return;
        }
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                cells.push_back({CellKey(x, y), iBox});
    }
};

} // namespace

void TriggerBoxEntity_cl::UpdateAllInsideStates(float)
{
    static InsideGrid s_grid;
    s_grid.boxes.clear();
    s_grid.cells.clear();
    s_grid.wide.clear();
    VisEntityManager& entities = VisEntityManager::Instance();
    entities.ForEachEntity([](VisBaseEntity_cl* pEntity) {
        if (!pEntity->IsOfType(&TriggerBoxEntity_cl::s_Type))
            return;
        auto* pBox = static_cast<TriggerBoxEntity_cl*>(pEntity);
        pBox->BeginInsideUpdate();
        if (pBox->m_iObserverFlags & OBSERVE_ENTITIES)
            s_grid.Lay(pBox);
    });
    if (s_grid.boxes.empty())
        return;
    std::sort(s_grid.cells.begin(), s_grid.cells.end());
    entities.ForEachEntity([](VisBaseEntity_cl* pEntity) {
        if (pEntity->IsOfType(&TriggerBoxEntity_cl::s_Type))
            return;
        const float* position = pEntity->GetPosition();
        const auto enter = [&](int iBox) {
            if (TriggerBoxEntity_cl* pBox = s_grid.boxes[size_t(iBox)]; pBox->IsPointInside(position))
                pBox->m_entitiesInside.emplace_back(pEntity);
        };
        for (int iBox : s_grid.wide)
            enter(iBox);
        if (!std::isfinite(position[0]) || !std::isfinite(position[1]))
            return;
        const int64_t iKey = CellKey(CellOf(position[0]), CellOf(position[1]));
        auto it = std::lower_bound(s_grid.cells.begin(), s_grid.cells.end(), BoxInCell{iKey, -1});
        for (; it != s_grid.cells.end() && it->iKey == iKey; ++it)
            enter(it->iBox);
    });
}
