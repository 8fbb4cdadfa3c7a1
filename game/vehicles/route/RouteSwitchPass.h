// The early update of one network's switches: every switch takes the position that the route of
// the nearest rail vehicle needing it asks for. The live vehicles are walked once per frame, each
// against only the switches within reach along x, instead of every switch walking all of them.
#pragma once

#include "engine/base/VCallback.h"

#include <glm/vec3.hpp>

#include <vector>

class RouteSystem;
struct SwitchState;

class RouteSwitchPass : public IVisCallbackHandler_cl
{
public:
    explicit RouteSwitchPass(const RouteSystem& system);
    ~RouteSwitchPass() override;
    RouteSwitchPass(const RouteSwitchPass&) = delete;
    RouteSwitchPass& operator=(const RouteSwitchPass&) = delete;

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    void Run();

private:
    struct Junction
    {
        glm::vec3 position;
        size_t switchIndex;
    };
    struct Wanted
    {
        const SwitchState* entry;
        float nearest2;
    };

    void CollectJunctions();
    void MatchVehicles();

    const RouteSystem& m_system;
    // Rebuilt every frame from the network and the live list, so they keep no vehicle; their
    // room is reused.
    std::vector<Junction> m_junctions; // sorted by x
    std::vector<Wanted> m_wanted;      // by switch
};
