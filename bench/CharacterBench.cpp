// The frame of 10, 100 and 1,000 pedestrians of the data set walking on a ground mesh, each
// with a bag in his hand: their play operations (walking, and every four seconds standing for
// one, so that blends run), the think functions (the root's motion handed to the capsule, the
// bag placed on its hand bone), the animation pass and the physics step with the capsules. Each
// turns slowly, so that none walks off. The counter "allocations" is the heap allocations per
// frame, which should be 0.
#include "engine/base/VFileManager.h"
#include "engine/base/VRandom.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "game/population/AnimatedCharacter_cl.h"

#include "support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES_WALKING = 240;
constexpr int FRAMES_STANDING = 60;
constexpr float TURN_PER_FRAME = 0.5f; // degrees
constexpr float SPACING = 300.0f;
constexpr int ABREAST = 40;
constexpr const char* PEDESTRIANS[] = {"Models\\Pedestrian\\AnnaL\\model", "Models\\Pedestrian\\Max\\model"};

void BM_WalkingCharacters(benchmark::State& state)
{
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    VRandom::Seed(VRandom::DEFAULT_SEED);
    vPhysXModule& physics = vPhysXModule::Instance();
    const float fHalf = 100000.0f;
    const int iGround = physics.AddStaticMesh(
        {-fHalf, -fHalf, 0, fHalf, -fHalf, 0, fHalf, fHalf, 0, -fHalf, fHalf, 0}, {0, 1, 2, 0, 2, 3});
    VisEntityManager& entities = VisEntityManager::Instance();
    std::vector<AnimatedCharacter_cl*> walkers;
    for (int i = 0; i < int(state.range(0)); ++i) {
        const float at[3] = {float(i % ABREAST) * SPACING, float(i / ABREAST) * SPACING, 0.0f};
        const std::string name = PEDESTRIANS[i % 2];
        auto* pWalker = static_cast<AnimatedCharacter_cl*>(
            entities.CreateEntity(AnimatedCharacter_cl::s_Type.m_szName, at, (name + ".MODEL").c_str(),
                                  ("m_szModelName = " + name).c_str()));
        pWalker->SetHeldItem(AnimatedCharacter_cl::ITEM_BAG);
        walkers.push_back(pWalker);
    }

    long iFrame = 0, iAllocations = 0;
    auto frame = [&] {
        for (size_t i = 0; i < walkers.size(); ++i) {
            AnimatedCharacter_cl& walker = *walkers[i];
            const bool bStanding = (iFrame + long(i)) % (FRAMES_WALKING + FRAMES_STANDING) >= FRAMES_WALKING;
            bStanding ? walker.PlayIdleBag() : walker.PlayWalkBag();
            float euler[3];
            walker.GetOrientation(euler);
            walker.SetOrientation(euler[0] + TURN_PER_FRAME, euler[1], euler[2]);
        }
        entities.RunThinkFunctions();
        entities.AdvanceAnimations(FRAME);
        physics.Step(FRAME);
        ++iFrame;
    };
    // A walk and a stand each first, so that every list has grown.
    for (int i = 0; i < FRAMES_WALKING + 2 * FRAMES_STANDING; ++i)
        frame();
    for (auto _ : state) {
        const long iBefore = g_iAllocations.load();
        frame();
        iAllocations += g_iAllocations.load() - iBefore;
    }
    int iOnGround = 0;
    for (const AnimatedCharacter_cl* pWalker : walkers)
        iOnGround += pWalker->GetPhysics() && pWalker->GetPhysics()->IsOnGround();
    state.counters["characters"] = double(walkers.size());
    state.counters["on_ground"] = double(iOnGround);
    state.counters["allocations"] = double(iAllocations) / double(state.iterations());
    entities.RemoveAll();
    physics.RemoveStaticMesh(iGround);
    VisModel_cl::PurgeUnusedModels();
    VFileManager::Instance().RemoveAllDataDirectories();
}
BENCHMARK(BM_WalkingCharacters)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
