/*
 * Holds a list of marker records and walks it after each scene update: a marker is first tested
 * for expiry, then, if the selection info setting is on and the camera is near enough, moved to
 * its followed object and turned to the camera. CreateMarker fills a record and lists it; expiry
 * and world unload unlist it and pass it to Release, which destroys owned ones. The list holds raw
 * pointers, so a record must leave it before it is deleted.
 */
#include "game/environment/SpriteMarkerManager.h"

#include "engine/base/VTimer.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/app/GameApp.h"
#include "game/environment/SpriteMarker.h"

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t MARKER_VISIBLE_MASK = 1;

bool IsSelectionInfoOn()
{
    return g_pGameApp && g_pGameApp->m_Settings.SelectionInfo;
}

} // namespace

const VEventSet& SpriteMarkerManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnUpdateSceneFinished, &VisEngineEvents::OnWorldDeInit};
    return events;
}

SpriteMarker* SpriteMarkerManager::CreateMarker(const char* szModelFile, const float offset[3],
                                                SpriteMarker* pMarker, const float scale[2],
                                                const float position[3], bool bForeground)
{
    if (!pMarker || !position)
        return nullptr;
    *pMarker = SpriteMarker();
    // The record has been reset by now, so when the entity cannot be made the caller gets it back
    // with defaults, unlisted.
    pMarker->m_pEntity = VisEntityManager::Instance().CreateEntity(ENTITY_CLASS, position, szModelFile);
    if (!pMarker->m_pEntity)
        return nullptr;
    pMarker->m_pEntity->SetVisibleBitmask(MARKER_VISIBLE_MASK);
    for (int i = 0; i < 3; ++i)
        pMarker->m_vOffset[i] = offset ? offset[i] : 0.0f;
    for (int i = 0; i < 2; ++i)
        pMarker->m_vScale[i] = scale ? scale[i] : 0.0f;
    // Flat along its own x axis, the one that faces the camera.
    const float scaling[3] = {0.0f, pMarker->m_vScale[0], pMarker->m_vScale[1]};
    // A null scale gives zero on the other two axes as well, so the caller has to pass one for a
    // marker with any extent.
    pMarker->m_pEntity->SetScaling(scaling);
    pMarker->m_bForeground = bForeground;
    pMarker->m_pEntity->SetAlwaysInForeGround(bForeground);
    m_Markers.push_back(pMarker);
    return pMarker;
}

// Callers take the marker out of the list first, so the list never holds a deleted record. The
// entity goes before the record because the record holds its handle.
void SpriteMarkerManager::Release(SpriteMarker* pMarker)
{
    if (!pMarker->m_bOwned)
        return;
    // The world unload may already have taken the entity.
    if (VisBaseEntity_cl* pEntity = pMarker->m_pEntity.Get())
        VisEntityManager::Instance().RemoveEntity(pEntity);
    delete pMarker;
}

void SpriteMarkerManager::RemoveAllMarkers()
{
    while (!m_Markers.empty()) {
        SpriteMarker* pMarker = m_Markers.front();
        m_Markers.erase(m_Markers.begin());
        Release(pMarker);
    }
}

void SpriteMarkerManager::DropMarker(const SpriteMarker* pMarker)
{
    // Compares addresses without reading the record.
    std::erase(m_Markers, pMarker);
}

void SpriteMarkerManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (!pData)
        return;
    if (pData->m_pSender == &VisEngineEvents::OnUpdateSceneFinished)
        Update(VTimer::Instance().GetTimeDifference());
    else if (pData->m_pSender == &VisEngineEvents::OnWorldDeInit)
        RemoveAllMarkers();
}

bool SpriteMarkerManager::Expire(SpriteMarker& marker, float dt) const
{
    // A handle that was set but no longer resolves means the followed object is gone; one never
    // set means the marker stands on its own.
    if (!marker.m_pEntity || (marker.m_pFollowObject.IsSet() && !marker.m_pFollowObject))
        return true;
    // Exactly -1 is endless; another negative lifetime expires at the next update.
    if (marker.m_fLifetime == SpriteMarker::ENDLESS)
        return false;
    marker.m_fLifetime -= dt;
    // With 0.05 s left and steps of 0.016 s the marker goes on the fourth update. Written as a
    // negation, the test also ends a NaN lifetime.
    return !(marker.m_fLifetime > 0.0f);
}

bool SpriteMarkerManager::IsInRange(const SpriteMarker& marker) const
{
    if (marker.m_fVisibleDistance == SpriteMarker::ALWAYS)
        return true;
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    // The entity is used unchecked because Update calls this only after Expire has found it
    // present.
    const float* pos = marker.m_pEntity->GetPosition();
    const float dx = camera[0] - pos[0], dy = camera[1] - pos[1], dz = camera[2] - pos[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= marker.m_fVisibleDistance;
}

void SpriteMarkerManager::Face(SpriteMarker& marker)
{
    if (const VisBaseEntity_cl* pFollowed = marker.m_pFollowObject.Get()) {
        const float* target = pFollowed->GetPosition();
        // The offset is added along the world axes and does not turn with the followed object. A
        // marker that follows nothing keeps its position.
        marker.m_pEntity->SetPosition(target[0] + marker.m_vOffset[0], target[1] + marker.m_vOffset[1],
                                      target[2] + marker.m_vOffset[2]);
    }
    // Turned half way round the up axis from the camera, so forward points back at it.
    VisMatrix3x3 rotation = VisRenderContext_cl::GetMainRenderContext().GetCameraRotation();
    // Negating two columns is a half turn about the third; negating one alone would mirror the
    // marker.
    rotation.ScaleColumn(0, -1.0f);
    rotation.ScaleColumn(1, -1.0f);
    marker.m_pEntity->SetRotationMatrix(rotation);
}

void SpriteMarkerManager::Update(float dt)
{
    if (!std::isfinite(dt))
        dt = 0.0f;
    // With the setting off, markers still age and expire; they are just not moved or turned.
    const bool bShow = IsSelectionInfoOn();
    for (size_t i = 0; i < m_Markers.size();) {
        SpriteMarker* pMarker = m_Markers[i];
        if (Expire(*pMarker, dt)) {
            // The next marker slides into place i, so i does not advance, or that marker would
            // miss this frame.
            m_Markers.erase(m_Markers.begin() + static_cast<std::ptrdiff_t>(i));
            Release(pMarker);
            continue;
        }
        if (bShow && IsInRange(*pMarker))
            Face(*pMarker);
        ++i;
    }
}
