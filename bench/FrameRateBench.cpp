// Frames per second of the GL scene renderer drawing the sample city (data/Solvara.vscene with
// all its zones loaded) from above its southern edge, into a hidden window; under xvfb-run that
// is Mesa's software rasteriser; then the same with 1,000 to 100,000 rain drops falling and drawn.
// Without a display it is skipped, saying why.
#include "engine/backend/gl/VGLSceneRenderer.h"
#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VFogSettings.h"
#include "engine/effects/VTimeOfDay.h"
#include "game/environment/RainExclusion.h"
#include "game/environment/RainPGroup_cl.h"
#include "gl/HiddenGLContext.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
// Above the city's southern edge, looking north across it and down at its middle.
constexpr glm::vec3 kCamera(15000.0f, -2000.0f, 6000.0f);
constexpr glm::vec3 kTarget(15000.0f, 15000.0f, 0.0f);
// Mid-morning, with the world configuration's second view-distance fog, so that the figure
// includes lighting and fog as a game frame has them.
constexpr float kMorning = 0.4f;
constexpr float kFogRange = 25000.0f;
constexpr float kRainBoxSize = 1024.0f; // the weather's default box
constexpr float kFrame = 1.0f / 60.0f;

// Columns forward, side (left), up, with the up column as near world up as forward allows.
VisMatrix3x3 LookAt(const glm::vec3& from, const glm::vec3& to)
{
    const glm::vec3 forward = glm::normalize(to - from);
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 0, 1), forward));
    const glm::vec3 up = glm::cross(forward, side);
    VisMatrix3x3 rotation;
    const glm::vec3 columns[3] = {forward, side, up};
    for (int column = 0; column < 3; ++column)
        rotation.SetColumn(column, &columns[column].x);
    return rotation;
}

// The whole city at once, so every frame draws all of it.
bool LoadCity(std::string& sError)
{
    VFileManager::Instance().RemoveAllDataDirectories();
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    if (!VisWorld::LoadWorld("Solvara.vscene")) {
        sError = VisWorld::GetLastError();
        return false;
    }
    VisZoneResourceManager& zones = VisZoneResourceManager::Instance();
    for (int i = 0; i < zones.GetZoneCount(); ++i)
        zones.GetZone(i)->EnsureLoaded();
    return true;
}

void SetDaylight()
{
    if (VTimeOfDay* pTime = VDeferredRenderer::GetRendererNode().GetTimeOfDay())
        pTime->SetTime(kMorning);
    VFogSettings::Instance().SetFogRange(kFogRange);
}

void UnloadCity()
{
    VisWorld::LoadWorld(nullptr);
    VFileManager::Instance().RemoveAllDataDirectories();
}

// Draws the city frame after frame, with beforeFrame run ahead of each drawing.
template <typename BeforeFrame> void MeasureFrames(benchmark::State& state, BeforeFrame beforeFrame)
{
    VGLTextureCache::Instance().Init();
    VGLSceneRenderer renderer;
    if (renderer.Init()) {
        VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
        for (auto _ : state) {
            beforeFrame();
            renderer.Render(context, kWidth, kHeight);
            glFinish(); // the frame is done when the rasteriser is, not when the calls are queued
        }
        state.counters["entities"] = VisEntityManager::Instance().GetEntityCount();
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    } else {
        state.SkipWithError("the scene renderer does not start");
    }
    renderer.DeInit();
    VGLTextureCache::Instance().DeInit();
}

// The city in a window, ready to draw; false (the benchmark skipped, saying why) when it is not.
bool SetUpCity(benchmark::State& state, const HiddenGLContext& gl)
{
    if (!gl.IsUsable()) {
        state.SkipWithError(("needs a display and OpenGL 3.3: " + gl.GetReason()).c_str());
        return false;
    }
    std::string sError;
    if (!LoadCity(sError)) {
        state.SkipWithError(("the sample city does not load: " + sError).c_str());
        return false;
    }
    VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    context.SetCameraPosition(&kCamera.x);
    context.SetCameraRotation(LookAt(kCamera, kTarget));
    SetDaylight();
    return true;
}

void BM_FrameRate(benchmark::State& state)
{
    HiddenGLContext gl(kWidth, kHeight);
    if (SetUpCity(state, gl))
        MeasureFrames(state, [] {});
    UnloadCity();
}

// The same frames with the given number of rain drops falling around the camera, moved and
// drawn each frame (their update alone: RainBench).
void BM_FrameRateInRain(benchmark::State& state)
{
    HiddenGLContext gl(kWidth, kHeight);
    if (SetUpCity(state, gl)) {
        RainPGroup_cl rain(int(state.range(0)), kRainBoxSize);
        rain.SetIntensity(1.0f);
        const RainPGroup_cl::ExclusionList noVolumes;
        MeasureFrames(state, [&rain, &noVolumes] { rain.Update(kFrame, noVolumes); });
        state.counters["drops"] = rain.CountDrawn();
    }
    UnloadCity();
}

BENCHMARK(BM_FrameRate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameRateInRain)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
