// Cost of one frame of zone streaming against the number of zones, with the camera moving
// through a square city whose zones stream in and out around it.
#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "game/core/app/SceneManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr float ZONE_SIZE = 10000.0f;

// One zone file with a single entity serves every zone of the city, so runs differ in the number
// of zones and not in their content.
std::string ZoneFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "solvara-bench-XXXXXX").string();
        std::string path = mkdtemp(pattern.data()) ? pattern : std::string();
        std::ofstream(path + "/Zone.vzone") << "<zone><shape class=\"VisBaseEntity_cl\" /></zone>";
        return path;
    }();
    return folder;
}

// Fills a square grid row by row, its side rounded up. Ten zones give a side of 4: two full rows
// and two zones in the third, the last one starting at (10000, 20000).
void BuildCity(int zones)
{
    // The library may call the benchmark several times for one size, so each city starts from an
    // empty zone list.
    VisZoneResourceManager::Instance().RemoveAllZones();
    const int side = int(std::ceil(std::sqrt(double(zones))));
    for (int i = 0; i < zones; ++i) {
        const float lo[3] = {ZONE_SIZE * float(i % side), ZONE_SIZE * float(i / side), 0.0f};
        const float hi[3] = {lo[0] + ZONE_SIZE, lo[1] + ZONE_SIZE, 3000.0f};
        VisZoneResource_cl* zone = VisZoneResourceManager::Instance().AddZone(
            new VisZoneResource_cl("Zone.vzone", VisBoundingBox(lo, hi)));
        // The three distances are 1.5, 2 and 2.5 zone sides.
        zone->m_fLoadedDistance = 15000.0f;
        zone->m_fCacheInMargin = 20000.0f;
        zone->m_fCacheOutMargin = 25000.0f;
    }
}

void BM_StreamingUpdate(benchmark::State& state)
{
    VMessageLog::SetEcho(false);
    VFileManager::Instance().RemoveAllDataDirectories();
    VFileManager::Instance().AddDataDirectory(ZoneFolder());
    const int zones = int(state.range(0));
    BuildCity(zones);
    VSmartPtr<SceneManager> manager = new SceneManager();
    manager->m_fTimeBudget = 4.0f;
    const float extent = ZONE_SIZE * float(int(std::ceil(std::sqrt(double(zones)))));
    float t = 0.0f;
    for (auto _ : state) {
        // Drive round the city so that zones keep coming and going.
        t += 0.01f;
        // The circle has a radius of 0.4 extents round the middle, so the camera stays inside the
        // square: with 10 zones the extent is 40000 and x runs from 4000 to 36000. A lap takes
        // about 628 frames, so the camera moves faster in a larger city, 160 a frame here against
        // 1280 with 1000 zones.
        const float position[3] = {extent * (0.5f + 0.4f * std::cos(t)), extent * (0.5f + 0.4f * std::sin(t)),
                                   100.0f};
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(position);
        manager->UpdateStreaming(0.0f);
    }
    state.SetComplexityN(zones);
    // The manager purges while its zones are still registered; only then are the zone list and the
    // remaining entities cleared.
    manager->PurgeAllZones();
    VisZoneResourceManager::Instance().RemoveAllZones();
    VisEntityManager::Instance().RemoveAll();
}

BENCHMARK(BM_StreamingUpdate)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

} // namespace
