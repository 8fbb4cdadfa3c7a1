// The zones of the loaded scene, in scene order. The world loader registers them (not loaded);
// the scene manager streams them; the purges drop the shape lists kept by unloaded zones.
#pragma once

#include "engine/base/VRefCounter.h"

#include <cstdint>
#include <vector>

class VisZoneResource_cl;

class VisZoneResourceManager
{
public:
    static VisZoneResourceManager& Instance();

    VisZoneResourceManager(const VisZoneResourceManager&) = delete;
    VisZoneResourceManager& operator=(const VisZoneResourceManager&) = delete;

    // Takes a reference; a zone added twice stays once.
    VisZoneResource_cl* AddZone(VisZoneResource_cl* pZone);
    // Unloads every zone and forgets it (the world unload).
    void RemoveAllZones();

    int GetZoneCount() const { return static_cast<int>(m_zones.size()); }
    VisZoneResource_cl* GetZone(int iIndex) const;
    // By the file name as the scene wrote it, ignoring case and the kind of slash.
    VisZoneResource_cl* FindZoneByFile(const char* szFileName) const;

    // Drops the kept shape lists of zones not in use, zone by zone, until the high-resolution
    // counter passes the deadline. True when everything was purged in time.
    bool PurgeUnusedResources(int64_t iDeadlineCounter);
    // The same without a deadline.
    void PurgeAll();
    // The current scene manager's high-resolution queue: headless there is no finer version of
    // a zone to fetch, so each queued zone is marked used now and the queue is released.
    void ProcessHighResQueue();

private:
    VisZoneResourceManager() = default;
    ~VisZoneResourceManager() = default;

    std::vector<VSmartPtr<VisZoneResource_cl>> m_zones;
};
