// Streams the city's zones around the camera: every frame it decides which zones to load,
// pre-cache, keep loading or unload, within a time budget. Also loads everything near the
// camera at once behind the loading bar, and unloads everything.
#pragma once

#include "engine/core/VisionSceneManager_cl.h"

#include <cstdint>

class VisZoneResource_cl;

class SceneManager : public VisionSceneManager_cl
{
public:
    enum ZoneAction : unsigned char
    {
        ACTION_NONE = 0,
        ACTION_LOAD = 1,
        ACTION_UNLOAD = 2,
        ACTION_CONTINUE = 3,
        ACTION_PRECACHE = 4,
    };

    // Creates the one scene manager and makes it the engine's.
    static void Create();
    ~SceneManager() override;

    void UpdateStreaming(float fTime) override;
    void AddToHighResQueue(VisZoneResource_cl* pZone) override;
    void LoadNearbyZones(bool bShowProgress);
    void PurgeAllZones();

    // The horizontal distance from the point to the zone's box; 0 over its footprint.
    static float ZoneDistance(const VisZoneResource_cl& zone, const float point[3]);

    bool m_bInVehicle = false;
    float m_mVehicleRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool m_bRaycastZoneHandling = false;
    bool m_bStreamingEnabled = true;
    VisZoneResource_cl* m_pSpecialZone = nullptr;

private:
    bool IsStreamable(const VisZoneResource_cl& zone) const;
    void DecideActions(const float reference[3]);
    void RunActions(float fTime, const float reference[3], int64_t deadline);
    void RunAction(VisZoneResource_cl& zone, float fTime, const float reference[3]);
    void RefreshVehicleData();
};

extern SceneManager* g_pSceneManager;
