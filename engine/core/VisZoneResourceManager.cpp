/*
 * Owns the scene's zones through counted references and runs lookups, unloading and cache purges
 * over that one list. Purging frees parsed shape lists, not created entities, and passes over
 * zones that are loaded or loading.
 */
#include "engine/core/VisZoneResourceManager.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VHighResCounter.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/core/VisionSceneManager_cl.h"

#include <algorithm>

VisZoneResourceManager& VisZoneResourceManager::Instance()
{
    // Never destroyed, like the entity manager that zones talk to.
    static VisZoneResourceManager* s_pManager = new VisZoneResourceManager;
    return *s_pManager;
}

VisZoneResource_cl* VisZoneResourceManager::AddZone(VisZoneResource_cl* pZone)
{
    // Duplicates are recognised by pointer, not by file name. Null is not stored and is simply
    // returned.
    if (pZone && std::find(m_zones.begin(), m_zones.end(), pZone) == m_zones.end())
        m_zones.emplace_back(pZone);
    return pZone;
}

void VisZoneResourceManager::RemoveAllZones()
{
    // Moved to a local first, so code reached from an unload already finds the manager empty. The
    // references are dropped when the local goes out of scope.
    std::vector<VSmartPtr<VisZoneResource_cl>> zones = std::move(m_zones);
    m_zones.clear();
    for (VSmartPtr<VisZoneResource_cl>& pZone : zones)
        pZone->EnsureUnloaded();
}

VisZoneResource_cl* VisZoneResourceManager::GetZone(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetZoneCount())
        return nullptr;
    return m_zones[static_cast<size_t>(iIndex)].GetPtr();
}

VisZoneResource_cl* VisZoneResourceManager::FindZoneByFile(const char* szFileName) const
{
    if (!szFileName)
        return nullptr;
    const std::string wanted = VFileManager::ToNativePath(szFileName);
    for (const VSmartPtr<VisZoneResource_cl>& pZone : m_zones)
        if (VStringUtil::EqualsNoCase(VFileManager::ToNativePath(pZone->GetFileName()), wanted))
            return pZone.GetPtr();
    return nullptr;
}

bool VisZoneResourceManager::PurgeUnusedResources(int64_t iDeadlineCounter)
{
    for (const VSmartPtr<VisZoneResource_cl>& pZone : m_zones) {
        if (pZone->IsInUse() || !pZone->HasCachedShapes())
            continue;
        // Tested before each purge, so one purge may overrun the deadline. A late call still
        // returns true when no zone has anything to drop.
        if (VHighResCounter::GetCounter() > iDeadlineCounter)
            return false;
        pZone->PurgeCachedShapes();
    }
    return true;
}

void VisZoneResourceManager::PurgeAll()
{
    // No test for use is needed here, as the zone itself refuses to purge while loaded or loading.
    for (const VSmartPtr<VisZoneResource_cl>& pZone : m_zones)
        pZone->PurgeCachedShapes();
}

void VisZoneResourceManager::ProcessHighResQueue()
{
    std::vector<VSmartPtr<VisZoneResource_cl>>& queue =
        VisionSceneManager_cl::GetSceneManager()->GetHighResQueue();
    // Read once, so all queued zones get the same time.
    const double now = VTimer::Instance().GetTime();
    for (VSmartPtr<VisZoneResource_cl>& pZone : queue)
        pZone->MarkUsed(now);
    queue.clear();
}
