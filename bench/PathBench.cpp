// Cost of reading and resolving the path network against its size, and of the nearest-point
// query against the number of points in the sector it searches.
#include "engine/base/VArchive.h"
#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VSystemFolders.h"
#include "engine/base/Vision.h"
#include "engine/core/VisBoundingBox.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/SectorManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr float SPACING = 500.0f; // between neighbouring points, world units

// A folder laid out as the game's: Bin as the current directory, Data beside it.
const std::string& BenchFolder()
{
    // Made once per process and then shared by both benchmarks. mkdtemp fills in the X's of the
    // pattern in place, so the same string holds the finished path afterwards.
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "solvara-bench-XXXXXX").string();
        std::string path = mkdtemp(pattern.data()) ? pattern : std::string();
        std::filesystem::create_directories(path + "/Bin");
        std::filesystem::create_directories(path + "/Data/Routes/AIPathSystem");
        VMessageLog::SetEcho(false);
        return path;
    }();
    return folder;
}

void UseFolder()
{
    // The file manager is a process-wide singleton, so directories added by a benchmark that ran
    // earlier would still be there.
    VFileManager::Instance().RemoveAllDataDirectories();
    VSystemFolders::SetCurrentDirectory(BenchFolder() + "/Bin");
}

// A square of points, each leading straight and right to its neighbours, over a grid that holds
// them all.
float WriteSquareNetwork(int iPoints)
{
    // Rounded up so that the square has room for every point: 1000 points give a side of 32, with
    // the last point in row 31.
    const int side = int(std::ceil(std::sqrt(double(iPoints))));
    VArchive ar;
    ar.OpenForSaving(PathManager::PATH_SYSTEM_FILE);
    ar << Vision::GetArchiveVersion() << int32_t(iPoints);
    for (int i = 0; i < iPoints; ++i) {
        PathPoint point;
        point.m_iID = i;
        point.m_vPosition[0] = SPACING * float(i % side);
        point.m_vPosition[1] = SPACING * float(i / side);
        // The modulo keeps every link on an existing ID. With 1000 points, 999 leads straight on
        // to 0, and 990 leads right to 22.
        point.m_iStraightID = (i + 1) % iPoints;
        point.m_iRightID = (i + side) % iPoints;
        point.m_bCanBeUsedByCars = 1;
        point.m_szName = "Point_" + std::to_string(i);
        point.Exchange(ar);
    }
    ar.Close();
    // One spacing beyond the last column: with a side of 32 the points end at 15500 and the grid
    // at 16000.
    return SPACING * float(side);
}

void BuildGrid(float fSide)
{
    const float vMin[3] = {0, 0, -100}, vMax[3] = {fSide, fSide, 100};
    SectorManager::Instance().BuildGrid(VisBoundingBox(vMin, vMax));
}

void BM_LoadAndResolveNetwork(benchmark::State& state)
{
    UseFolder();
    const float fSide = WriteSquareNetwork(int(state.range(0)));
    BuildGrid(fSide);
    for (auto _ : state) {
        const bool bLoaded = PathManager::Instance().LoadPathSystem();
        benchmark::DoNotOptimize(bLoaded);
    }
    // Counts points rather than loads, so the rates of different network sizes can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The points and the grid belong to singletons that outlive this benchmark; points left here
    // would be counted in the next one.
    PathManager::ClearPoints(PathManager::Instance().m_Points);
    SectorManager::Instance().FreeGrid();
}
BENCHMARK(BM_LoadAndResolveNetwork)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindNearestPointInASector(benchmark::State& state)
{
    UseFolder();
    const int iPoints = int(state.range(0));
    const float vMin[3] = {0, 0, -100}, vMax[3] = {10000, 10000, 100};
    SectorManager::Instance().BuildGrid(VisBoundingBox(vMin, vMax));
    std::vector<PathPoint*>& points = PathManager::Instance().m_Points;
    PathPoint::IDMap none;
    for (int i = 0; i < iPoints; ++i) {
        auto* pPoint = new PathPoint;
        pPoint->m_iID = i;
        // Both multipliers are coprime to 10000, so up to 10000 points get distinct coordinates
        // scattered inside the box. Point 2 lands at 5838, 9458.
        pPoint->m_vPosition[0] = float((i * 7919) % 10000);
        pPoint->m_vPosition[1] = float((i * 104729) % 10000);
        // Only odd IDs admit cars, so the car query below has half the points to choose from.
        pPoint->m_bCanBeUsedByCars = i % 2;
        pPoint->m_bCanBeUsedByPedestrians = 1;
        points.push_back(pPoint);
        // The map is empty, so no link can find a target. Position and flags are set before this
        // call.
        pPoint->ResolveLinks(none);
    }
    float position[3] = {0, 0, 0};
    int step = 0;
    for (auto _ : state) {
        // The query moves every iteration, so the time is an average over the area and not the
        // cost of one lucky spot.
        position[0] = float((step * 37) % 10000);
        position[1] = float((step * 53) % 10000);
        ++step;
        benchmark::DoNotOptimize(PathManager::FindNearestPoint(0, PathPoint::KIND_CAR, position));
    }
    PathManager::ClearPoints(points);
    SectorManager::Instance().FreeGrid();
}
BENCHMARK(BM_FindNearestPointInASector)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
