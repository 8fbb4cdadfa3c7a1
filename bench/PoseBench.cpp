// Cost of posing a drawn animated entity: the node transforms of a sample bus door with its
// opening playing, as the scene renderer asks for them once per drawn posed entity and frame.
#include "engine/base/VFileManager.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisVertexAnimControl_cl.h"

#include <benchmark/benchmark.h>
#include <glm/mat4x4.hpp>

#include <vector>

namespace {

void BM_PosedDoorNodeWorlds(benchmark::State& state)
{
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    VSmartPtr<VisModel_cl> spModel = VisModel_cl::LoadModelFile("Models\\Vehicles\\Doors\\Door225.model");
    VSmartPtr<VisAnimConfig_cl> spConfig = new VisAnimConfig_cl;
    for (const VisAnimSequence_cl& sequence : spModel->GetSequences())
        spConfig->AddControl(new VisVertexAnimControl_cl(*spModel, sequence, 0, 1.0f, 1.0f));
    std::vector<glm::mat4> worlds;
    for (auto _ : state) {
        spConfig->Advance(1.0f / 60.0f);
        spConfig->ComputeNodeWorlds(*spModel, worlds);
        benchmark::DoNotOptimize(worlds.data());
    }
    state.counters["nodes"] = double(worlds.size());
    state.counters["sequences"] = double(spModel->GetSequences().size());
    spConfig = nullptr;
    spModel = nullptr;
    VisModel_cl::PurgeUnusedModels();
    VFileManager::Instance().RemoveAllDataDirectories();
}
BENCHMARK(BM_PosedDoorNodeWorlds)->Unit(benchmark::kNanosecond);

} // namespace
