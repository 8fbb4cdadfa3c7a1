#include "engine/physics/vPhysXModule.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VVector.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

// Shorter rays than this (world units) have no direction for Bullet to cast along.
constexpr float kMinRayLength = 1e-3f;

bool IsFinite(const float v[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

bool IsFinite(const VisMatrix3x3& m)
{
    for (const auto& row : m.m)
        if (!IsFinite(row))
            return false;
    return true;
}

bool HasSize(const float halfExtents[3])
{
    return halfExtents[0] > 0.0f && halfExtents[1] > 0.0f && halfExtents[2] > 0.0f;
}

void StepApplicationWorld(float fTimeDifference)
{
    vPhysXModule::Instance().Step(fTimeDifference);
}

} // namespace

struct vPhysXModule::Parts
{
    engine::detail::PhysicsWorld world;
    engine::detail::PhysicsBodies bodies{world.Dynamics()};
};

vPhysXModule& vPhysXModule::Instance()
{
    static vPhysXModule module;
    static const bool s_bStepping =
        (VisFrameHooks::Add(VisFrameHooks::Stage::AfterThinkFunctions, &StepApplicationWorld), true);
    (void)s_bStepping;
    return module;
}

vPhysXModule::vPhysXModule() : m_pParts(std::make_unique<Parts>()) {}

vPhysXModule::~vPhysXModule() = default;

int vPhysXModule::AddStaticBox(const float center[3], const float halfExtents[3],
                               const VisMatrix3x3& rotation, void* pUserData)
{
    if (!center || !halfExtents || !IsFinite(center) || !IsFinite(halfExtents) || !HasSize(halfExtents) ||
        !IsFinite(rotation)) {
        VMessageLog::Warning("vPhysXModule - static box without size or with a value that is not finite");
        return 0;
    }
    return m_pParts->bodies.AddStaticBox(ToVec3(center), ToVec3(halfExtents), rotation, pUserData);
}

bool vPhysXModule::RemoveStaticBox(int iBodyId)
{
    return m_pParts->bodies.Remove(iBodyId);
}

void vPhysXModule::RemoveAllBodies()
{
    m_pParts->bodies.RemoveAll();
}

int vPhysXModule::GetBodyCount() const
{
    return m_pParts->bodies.GetCount();
}

bool vPhysXModule::Raycast(const float from[3], const float to[3], VRayHit& hit, const void* pIgnore) const
{
    if (!from || !to || !IsFinite(from) || !IsFinite(to))
        return false;
    const glm::vec3 start = ToVec3(from), end = ToVec3(to);
    if (glm::length(end - start) < kMinRayLength)
        return false;
    return engine::detail::ClosestHit(m_pParts->world.Collision(), start, end, hit, pIgnore);
}

void vPhysXModule::Step(float fTimeDifference)
{
    m_pParts->world.Step(fTimeDifference);
}

void vPhysXModule::SetShapePairIgnored(vPhysXActor*, int, vPhysXActor*, int, bool) {}

void vPhysXModule::SetActorPairIgnored(vPhysXActor*, vPhysXActor*, bool) {}

bool vPhysXModule::IsActorPairIgnored(const vPhysXActor*, const vPhysXActor*) const { return false; }

void vPhysXModule::SetFixedTimeStep(float, int) {}

float vPhysXModule::GetFixedTimeStep() const { return engine::detail::PhysicsWorld::FIXED_STEP; }

int vPhysXModule::AddStaticMesh(const std::vector<float>&, const std::vector<int>&, uint32_t, void*) { return 0; }

bool vPhysXModule::RemoveStaticMesh(int) { return false; }
