// Cost of the rail switches' frame against the number of switches and live vehicles, and of
// reading a route point file against its number of points.
#include "engine/base/VFileManager.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/route/RouteSystem.h"
#include "support/RailVehicle.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr float SPACING = 5000.0f; // between the switches, and between the vehicles

// Switch i joins three two-point tracks at (i * SPACING, 0, 0); every route asks for all of
// them, so each switch finds its wanted state with the nearest rail vehicle.
void AddTrack(RouteSystem& system, const glm::vec4& from, const glm::vec4& to)
{
    // The system owns the track, and the track points back at the system, so a system must stay at
    // its address once tracks are in it.
    auto pTrack = std::make_unique<RouteTrack>();
    pTrack->points = {from, to};
    pTrack->system = &system;
    system.tracks.push_back(std::move(pTrack));
}

// Needs a system with no tracks yet, because the numbers given to a switch are worked out from i
// alone. They count from 1 while the vector counts from 0: for i = 2 the tracks land at indexes 6,
// 7 and 8 and the switch gets 7, 8 and 9.
void BuildNetwork(RouteSystem& system, RouteLine& line, int switches)
{
    for (int i = 0; i < switches; ++i) {
        const glm::vec4 junction(SPACING * float(i), 0, 0, 1);
        AddTrack(system, junction - glm::vec4(1000, 0, 0, 0), junction);
        AddTrack(system, junction, junction + glm::vec4(1000, 0, 0, 0));
        AddTrack(system, junction, junction + glm::vec4(1000, 500, 0, 0));
        const int in = 3 * i + 1;
        system.switches.push_back(std::make_unique<RouteSwitch>(i + 1, 0, in, in + 1, in + 2, &system));
        // The wanted state alternates 0, 1, 0, 1 along the row, under the same id the switch was
        // built with.
        line.switchStates[0].push_back({i + 1, i % 2});
    }
    line.system = &system;
}

void BM_SwitchFrame(benchmark::State& state)
{
    const int switches = int(state.range(0));
    const int vehicles = int(state.range(1));
    // Declaration order matters for the teardown: vehicles point at the line and the line at the
    // system, so the vehicles must be destroyed first and the system last.
    RouteSystem system("bench");
    RouteLine line;
    BuildNetwork(system, line, switches);
    // A deque leaves its elements where they are as it grows. The live list keeps their addresses,
    // which a growing vector would invalidate.
    std::deque<RailVehicle> bases;
    std::vector<VehicleBase*>& live = VehicleManager::Instance().m_LiveVehicles;
    for (int i = 0; i < vehicles; ++i) {
        RailVehicle& vehicle = bases.emplace_back(i % 3 == 0 ? "BUS" : "STREETCAR"); // some road vehicles
        // Vehicles go round the junctions in turn, 300 past each, and every further lap stands 200
        // to the side. With 10 switches, vehicle 23 gets x = 5000 * 3 + 300 = 15300 and y = 400.
        vehicle.SetPosition(SPACING * float(i % switches) + 300.0f, 200.0f * float(i / switches), 0.0f);
        vehicle.m_pRouteLine = &line;
        live.push_back(&vehicle);
    }
    for (auto _ : state)
        VisEngineEvents::OnUpdateSceneBegin.TriggerCallbacks();
    state.counters["switches x vehicles"] = double(switches) * vehicles;
    // The live list belongs to a singleton and holds addresses of local vehicles, so it has to be
    // emptied before they go out of scope.
    live.clear();
}
BENCHMARK(BM_SwitchFrame)->ArgsProduct({{10, 100}, {10, 100, 1000}})->Unit(benchmark::kMicrosecond);

std::string BenchFolder()
{
    // Made once per process and then shared by every run. mkdtemp writes the unique ending into
    // pattern itself, so pattern is the real folder name afterwards.
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "solvara-bench-XXXXXX").string();
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    return folder;
}

// Lowest byte first, whatever the machine's own byte order: 300 becomes 2C 01 00 00.
void Append(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(char((value >> (8 * i)) & 0xFF));
}

// A text fills a fixed field of 256 bytes, so "T3" is followed by 254 zeros. The text may not be
// longer than 256, as the unsigned subtraction would wrap to a huge count.
void AppendText(std::string& bytes, const std::string& text)
{
    bytes += text;
    bytes.append(256 - text.size(), '\0');
}

// A route file of ten tracks sharing the points, and its point file.
std::string WriteNetwork(int points)
{
    constexpr int TRACKS = 10;
    const std::string stem = "Points" + std::to_string(points);
    std::string xml = "<routes><general routeFile=\"" + stem + ".points\" /><tracks count=\"10\">";
    std::string bytes;
    Append(bytes, 0);
    AppendText(bytes, stem);
    Append(bytes, TRACKS);
    for (int t = 0; t < TRACKS; ++t) {
        const std::string name = "T" + std::to_string(t);
        xml += "<track name=\"" + name + "\" />";
        AppendText(bytes, name);
        // Only multiples of ten keep all the points; 1000 gives 100 a track. At 16 bytes a point,
        // each track then takes 256 + 4 + 1600 = 1860 bytes.
        const int count = points / TRACKS;
        Append(bytes, uint32_t(count));
        for (int i = 0; i < count; ++i)
            for (float value : {float(i), float(t), 0.0f, 1.0f})
                Append(bytes, std::bit_cast<uint32_t>(value));
    }
    // Both streams are temporaries, closed at the end of their statement, so the files are
    // complete on disk before the name is returned and loaded.
    std::ofstream(BenchFolder() + "/" + stem + ".xml") << xml << "</tracks></routes>";
    std::ofstream(BenchFolder() + "/" + stem + ".points", std::ios::binary) << bytes;
    return stem + ".xml";
}

void BM_PointFileLoad(benchmark::State& state)
{
    const int points = int(state.range(0));
    VFileManager::Instance().RemoveAllDataDirectories();
    VFileManager::Instance().AddDataDirectory(BenchFolder());
    // The files are written while the constructor's argument is evaluated, thus before Load. Load
    // stays outside the timing, and the loop repeats only the reading of the points.
    RouteSystem system(WriteNetwork(points));
    system.Load();
    for (auto _ : state) {
        system.LoadPoints();
        benchmark::DoNotOptimize(system.tracks.back()->points.data());
    }
    state.SetItemsProcessed(state.iterations() * points);
    VFileManager::Instance().RemoveAllDataDirectories();
}
BENCHMARK(BM_PointFileLoad)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
