// The AI benchmarks' world: a looped network of path points under a sector grid, the AI manager
// reset with the data set's Config\AI.xml, a ground box, and road cars with walkers beside them,
// standing at their places so that every frame decides the same things. The agents live for the
// whole run wherever the camera is; the world takes its entities, points and grid with it.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/VehicleData.h"

#include <benchmark/benchmark.h>

#include <vector>

class AnimatedCharacter_cl;

// A car as the AI sees one: a vehicle entity 450 long with its own controller.
class BenchAICar : public VisBaseEntity_cl, public VehicleBase
{
    V_DECLARE_TYPE(BenchAICar)

public:
    BenchAICar();
    void IgnorePlayerCollision() override {}
    void Reset() override {}
    void SwitchOffComponents() override {}
    void ShowSoundDebug() override {}

    VehicleData m_data{"Bench.xml"};
    VehicleAIController m_controller;
};

class AIBenchWorld
{
public:
    // The cars' speed and top speed, m/s, and their facing.
    static constexpr float SPEED = 10.0f;
    static constexpr float MAX_SPEED = 14.0f;
    static constexpr float DIRECTION[3] = {1, 0, 0};

    // The runs: 10, 100 and 1000 agents on networks of 1000 and 10000 points, in microseconds.
    static void Sizes(benchmark::internal::Benchmark* pBenchmark);
    // The frame's time over its agents, as a counter of the run.
    static void CountPerAgent(benchmark::State& state, int iAgents);

    explicit AIBenchWorld(int iPoints);
    ~AIBenchWorld();
    AIBenchWorld(const AIBenchWorld&) = delete;
    AIBenchWorld& operator=(const AIBenchWorld&) = delete;

    // Cars spread over the network, each halfway to its target, and a pedestrian just beside
    // and ahead of every so many of them, bound for the same point; all registered with the AI
    // manager in that order.
    void SpawnAgents(int iCars, int iCarsPerWalker);

    std::vector<BenchAICar*> m_Cars;
    std::vector<AnimatedCharacter_cl*> m_Walkers;

private:
    int m_iGround = -1;
};
