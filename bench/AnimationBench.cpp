// The frame's animation pass over 10, 100 and 1,000 characters, each with a transition state
// machine that changes between walking and standing every half second (so a blend runs most of
// the time), its root's motion read and its hand bone placed, as an item in the hand needs. The
// counter "allocations" is the heap allocations per frame, which should be 0.
#include "engine/base/VFileManager.h"
#include "engine/core/VTransitionStateMachine.h"
#include "engine/core/VTransitionTable.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine_core/WalkerModel.h"
#include "support/TempDir.h"

#include "support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES_PER_STATE = 30;

struct Walker
{
    VisBaseEntity_cl* pEntity;
    VSmartPtr<VTransitionStateMachine> spMachine;
};

void BM_AnimationFrame(benchmark::State& state)
{
    TempDir dir;
    std::ofstream(dir / "Walker.model", std::ios::binary) << WalkerModel().Json();
    std::ofstream(dir / "Walker.vTransition") << R"(<transitions blendTime="0.3"/>)";
    VFileManager::Instance().AddDataDirectory(dir.Path());
    VSmartPtr<VTransitionTable> spTable = VTransitionTable::LoadFile("Walker.vTransition");
    VisEntityManager& entities = VisEntityManager::Instance();
    std::vector<Walker> walkers;
    for (int i = 0; i < int(state.range(0)); ++i) {
        const float at[3] = {float(i % 40) * 200.0f, float(i / 40) * 200.0f, 0.0f};
        Walker walker{entities.CreateEntity("VisBaseEntity_cl", at, "Walker.model"),
                      new VTransitionStateMachine};
        walker.spMachine->Init(walker.pEntity, spTable.GetPtr());
        walker.pEntity->AddComponent(walker.spMachine.GetPtr());
        walker.pEntity->SetAnimConfig(walker.spMachine->GetTransitionMixer());
        walker.spMachine->SetState("Idle");
        walkers.push_back(walker);
    }
    const VisModel_cl& model = *walkers.front().pEntity->GetMesh();
    const VisAnimSequence_cl* states[2] = {model.GetSequence("Walk"), model.GetSequence("Idle")};
    const int iHand = model.FindNode("Bip01 R Hand");

    long iFrame = 0, iAllocations = 0;
    glm::vec3 walked(0.0f), hands(0.0f);
    for (auto _ : state) {
        const long iBefore = g_iAllocations.load();
        // Each character changes at its own frame, as a crowd does.
        for (size_t i = 0; i < walkers.size(); ++i)
            if ((iFrame + long(i)) % FRAMES_PER_STATE == 0)
                walkers[i].spMachine->SetState(states[((iFrame + long(i)) / FRAMES_PER_STATE) % 2]);
        entities.AdvanceAnimations(FRAME);
        for (const Walker& walker : walkers) {
            walked += walker.spMachine->GetTransitionMixer()->GetMotionDelta();
            glm::vec3 hand;
            glm::quat turn;
            walker.pEntity->GetBoneWorldTransform(iHand, hand, turn);
            hands += hand;
        }
        // The first two rounds of changes fill the mixers' lists; from then on nothing is made.
        if (iFrame >= 2 * FRAMES_PER_STATE)
            iAllocations += g_iAllocations.load() - iBefore;
        ++iFrame;
    }
    benchmark::DoNotOptimize(walked);
    benchmark::DoNotOptimize(hands);
    state.counters["characters"] = double(walkers.size());
    state.counters["allocations"] =
        iFrame > 2 * FRAMES_PER_STATE ? double(iAllocations) / double(iFrame - 2 * FRAMES_PER_STATE) : 0.0;
    entities.BeginFrame();
    for (const Walker& walker : walkers)
        entities.RemoveEntity(walker.pEntity);
    entities.EndFrame();
    VisModel_cl::PurgeUnusedModels();
}
BENCHMARK(BM_AnimationFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
