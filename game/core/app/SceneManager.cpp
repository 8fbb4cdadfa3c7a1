/*
 * Streams the world's zones in and out around a reference position. Each UpdateStreaming call
 * measures the distance to every streamable zone, gives each a pending action and works through
 * the resulting list within a time budget; freeing unused resources waits for a call in which
 * nothing was loaded, unloaded or still loading. LoadNearbyZones instead loads all that is needed
 * in one go and reports progress, and PurgeAllZones empties everything before a world change. The
 * pending action stored in each zone and m_ProcessList carry unfinished work from one call to the
 * next.
 */
#include "game/core/app/SceneManager.h"

#include "engine/base/VHighResCounter.h"
#include "engine/base/VTimer.h"
#include "engine/core/VBackend.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisObject3D_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/population/Player.h"

#include <algorithm>

// Null until Create runs and again once the destructor has run, so users have to test it.
SceneManager* g_pSceneManager = nullptr;

namespace {

// A marker in m_fLoadedDistance, not a distance: such a zone is loaded however far away it is, and
// DecideActions never unloads it.
constexpr float ALWAYS_LOADED = -1.0f;

// Returns a snapshot, so callers loop over a fixed list even if the manager's count changes while
// zones load or unload. The pointers hold no reference.
std::vector<VisZoneResource_cl*> AllZones()
{
    std::vector<VisZoneResource_cl*> zones;
    VisZoneResourceManager& manager = VisZoneResourceManager::Instance();
    for (int i = 0; i < manager.GetZoneCount(); ++i)
        zones.push_back(manager.GetZone(i));
    return zones;
}

bool IsLoading(const VisZoneResource_cl& zone)
{
    const int state = zone.GetLoadingState();
    return state == 1 || state == 2;
}

} // namespace

void SceneManager::Create()
{
    // The engine holds the reference; the manager clears g_pSceneManager when it goes.
    if (!g_pSceneManager)
        g_pSceneManager = new SceneManager();
    // A repeated call hands the existing manager over again instead of making a second one.
    VisionSceneManager_cl::SetSceneManager(g_pSceneManager);
}

SceneManager::~SceneManager()
{
    // The test keeps the global intact if some other instance is destroyed.
    if (g_pSceneManager == this)
        g_pSceneManager = nullptr;
}

float SceneManager::ZoneDistance(const VisZoneResource_cl& zone, const float point[3])
{
    return zone.GetBoundingBox().GetHorizontalDistance(point);
}

bool SceneManager::IsStreamable(const VisZoneResource_cl& zone) const
{
    // The special zone is left out of automatic streaming; PurgeAllZones unloads it separately.
    return zone.HasZoneData() && !zone.IsExcluded() && &zone != m_pSpecialZone;
}

void SceneManager::RefreshVehicleData()
{
    const Player* player = GameManager::Instance().m_pPlayer;
    // Without a player the flag keeps its last value. RunAction reads it when choosing which zones
    // to pre-cache.
    if (player)
        m_bInVehicle = player->m_iCameraMode == Player::CAMERA_VEHICLE;
}

void SceneManager::AddToHighResQueue(VisZoneResource_cl* pZone)
{
    auto it = std::find_if(m_HighResQueue.begin(), m_HighResQueue.end(),
                           [pZone](const VSmartPtr<VisZoneResource_cl>& z) { return z.GetPtr() == pZone; });
    // Null and already queued zones are ignored. An entry holds a reference to its zone, and a
    // queue that is not empty holds back the purge in UpdateStreaming.
    if (pZone && it == m_HighResQueue.end())
        m_HighResQueue.emplace_back(pZone);
}

void SceneManager::UpdateStreaming(float fTime)
{
    if (VisEditor::IsActive() || !m_bStreamingEnabled)
        return;
    RefreshVehicleData();
    float reference[3];
    GetStreamingReferencePosition(reference);
    m_bActionDone = false;
    DecideActions(reference);
    // The budget is in milliseconds and becomes counter ticks: 2 ms at 10,000,000 ticks per second
    // gives 20,000. The clock is read after DecideActions, so deciding does not use up the budget.
    const int64_t deadline =
        VHighResCounter::GetCounter() +
        int64_t(double(m_fTimeBudget) * double(VHighResCounter::GetFrequency()) / 1000.0);
    if (!m_ProcessList.empty())
        RunActions(fTime, reference, deadline);
    // Set by a load, an unload or a zone still loading; purging and high-resolution work then wait
    // for a quieter call.
    if (m_bActionDone)
        return;
    // The request stays set until PurgeUnusedResources returns true, so a purge cut short goes on
    // in a later call.
    if (m_bPurgeNeeded && m_HighResQueue.empty() &&
        VisZoneResourceManager::Instance().PurgeUnusedResources(deadline))
        m_bPurgeNeeded = false;
    VisZoneResourceManager::Instance().ProcessHighResQueue();
}

void SceneManager::DecideActions(const float reference[3])
{
    for (VisZoneResource_cl* zone : AllZones()) {
        if (!IsStreamable(*zone))
            continue;
        const float d = ZoneDistance(*zone, reference);
        zone->m_fCurrentDistance = d;
        zone->m_iPendingAction = ACTION_NONE;
        // This is a first choice only: a zone still loading that has come within its loaded
        // distance is switched to ACTION_LOAD below.
        if (IsLoading(*zone)) {
            zone->m_iPendingAction = ACTION_CONTINUE;
            m_bActionDone = true;
        }
        // With a loaded distance of 100, cache-in of 150 and cache-out of 200, an unloaded zone at
        // 120 is pre-cached and at 80 loaded. Once loaded it stays at 180 and goes at 210. The gap
        // between 100 and 200 keeps a zone near the border from loading and unloading in turn.
        if (zone->IsLoaded()) {
            if (d > zone->m_fCacheOutMargin && zone->m_fLoadedDistance != ALWAYS_LOADED)
                zone->m_iPendingAction = ACTION_UNLOAD;
        } else if (zone->m_fLoadedDistance == ALWAYS_LOADED || zone->m_fLoadedDistance > d) {
            zone->m_iPendingAction = ACTION_LOAD;
        } else if (!IsLoading(*zone) && zone->m_fCacheInMargin > d) {
            zone->m_iPendingAction = ACTION_PRECACHE;
        }
        // A zone left over from an earlier call is already listed and has just had its action
        // refreshed, so it is not added twice.
        if (zone->m_iPendingAction != ACTION_NONE &&
            std::find(m_ProcessList.begin(), m_ProcessList.end(), zone) == m_ProcessList.end())
            m_ProcessList.push_back(zone);
    }
}

void SceneManager::RunActions(float fTime, const float reference[3], int64_t deadline)
{
    // Lower action values run first, and nearer zones first within the same action.
    std::stable_sort(m_ProcessList.begin(), m_ProcessList.end(),
                     [](const VisZoneResource_cl* a, const VisZoneResource_cl* b) {
                         if (a->m_iPendingAction != b->m_iPendingAction)
                             return a->m_iPendingAction < b->m_iPendingAction;
                         return a->m_fCurrentDistance < b->m_fCurrentDistance;
                     });
    bool bPending = true;
    while (bPending) {
        bPending = false;
        for (VisZoneResource_cl* zone : m_ProcessList) {
            if (zone->m_iPendingAction == ACTION_LOAD) {
                RunAction(*zone, fTime, reference);
                bPending = true; // loads ignore the budget; what follows gets another pass
                continue;
            }
            RunAction(*zone, fTime, reference);
            // Checked after the step, so at least one step is taken even when the budget is
            // already spent.
            if (VHighResCounter::GetCounter() >= deadline) {
                bPending = false;
                break;
            }
            // A zone that is still loading keeps its action and is continued pass after pass,
            // until it is done or time runs out.
            bPending = bPending || zone->m_iPendingAction != ACTION_NONE;
        }
    }
    // Zones the deadline cut off stay listed for the next call.
    std::erase_if(m_ProcessList,
                  [](const VisZoneResource_cl* z) { return z->m_iPendingAction == ACTION_NONE; });
}

void SceneManager::RunAction(VisZoneResource_cl& zone, float fTime, const float reference[3])
{
    switch (zone.m_iPendingAction) {
    case ACTION_LOAD:
        m_bActionDone = true;
        zone.MarkUsed(VTimer::Instance().GetTickCount());
        if (!zone.IsLoaded())
            zone.EnsureLoaded();
        zone.m_iPendingAction = ACTION_NONE;
        return;
    case ACTION_UNLOAD:
        if (zone.IsLoaded())
            zone.EnsureUnloaded();
        zone.m_iPendingAction = ACTION_NONE;
        // Resources the zone no longer needs are freed later, by the purge in UpdateStreaming.
        m_bPurgeNeeded = m_bActionDone = true;
        return;
    case ACTION_CONTINUE:
        if (zone.ContinueLoading(fTime) || zone.IsLoaded())
            zone.m_iPendingAction = ACTION_NONE;
        return;
    case ACTION_PRECACHE: {
        // Cleared first, so a zone turned down below leaves the list; DecideActions proposes it
        // again while it stays in range. Once started, the loading is carried on by
        // ACTION_CONTINUE in later calls.
        zone.m_iPendingAction = ACTION_NONE;
        if (m_bRaycastZoneHandling && m_bInVehicle) {
            // Only zones ahead of the vehicle are worth reading early.
            const float end[3] = {reference[0] + m_mVehicleRotation[0] * zone.m_fCacheInMargin,
                                  reference[1] + m_mVehicleRotation[1] * zone.m_fCacheInMargin,
                                  reference[2] + m_mVehicleRotation[2] * zone.m_fCacheInMargin};
            if (!zone.GetBoundingBox().IntersectsSegment(reference, end))
                return;
        }
        zone.StartPreCache();
        return;
    }
    default:
        return;
    }
}

void SceneManager::LoadNearbyZones(bool bShowProgress)
{
    if (VisEditor::IsActive())
        return;
    float reference[3];
    GetStreamingReferencePosition(reference);
    std::vector<VisZoneResource_cl*> toLoad;
    for (VisZoneResource_cl* zone : AllZones()) {
        if (!IsStreamable(*zone))
            continue;
        zone->m_fCurrentDistance = ZoneDistance(*zone, reference);
        // The same test as for ACTION_LOAD in DecideActions, but without budget or pre-caching.
        if (!zone->IsLoaded() &&
            (zone->m_fLoadedDistance == ALWAYS_LOADED || zone->m_fLoadedDistance > zone->m_fCurrentDistance))
            toLoad.push_back(zone);
    }
    const float n = float(toLoad.size());
    float done = 0.0f;
    for (VisZoneResource_cl* zone : toLoad) {
        zone->MarkUsed(VTimer::Instance().GetTickCount());
        zone->EnsureLoaded();
        done += 1.0f;
        if (g_pGameApp)
            g_pGameApp->SetLoadingProgress(bShowProgress ? 30.0f + 65.0f * done / n : 100.0f * done / n);
        VBackend::Current().PresentScreenMasks();
    }
}

void SceneManager::PurgeAllZones()
{
    if (VisEditor::IsActive())
        return;
    // Takes every loaded zone, including those IsStreamable would leave out.
    for (VisZoneResource_cl* zone : AllZones())
        if (zone->IsLoaded())
            zone->EnsureUnloaded();
    if (m_pSpecialZone && m_pSpecialZone->IsLoaded())
        m_pSpecialZone->EnsureUnloaded();
    m_pSpecialZone = nullptr;
    // The list holds raw pointers, which must not outlive the zones of the old world.
    m_ProcessList.clear();
    // The largest deadline puts no time limit on this purge.
    VisZoneResourceManager::Instance().PurgeUnusedResources(INT64_MAX);
}
