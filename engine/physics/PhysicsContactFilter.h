// Which contacts the solver may use: none between an ignored pair of actors or of children, none
// for a child whose collision is off, and only reported (not solved) for a child whose response
// is off. Applied to the narrow phase's contacts before each solve, so Bullet's own pair cache
// never needs to know.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <utility>

class btDispatcher;
class btManifoldPoint;
class btPersistentManifold;

namespace engine::detail {

class PhysicsScene;

class PhysicsContactFilter
{
public:
    // Actor ids as the scene gives them; children by index.
    void SetActorPairIgnored(int iActorA, int iActorB, bool bIgnore);
    bool IsActorPairIgnored(int iActorA, int iActorB) const;
    void SetShapePairIgnored(int iActorA, int iShapeA, int iActorB, int iShapeB, bool bIgnore);
    bool IsShapePairIgnored(int iActorA, int iShapeA, int iActorB, int iShapeB) const;
    // A wheel is named by its actor and its index there; its ray passes through that child.
    void SetWheelPairIgnored(int iWheelActor, int iWheel, int iActor, int iShape, bool bIgnore);
    bool IsWheelPairIgnored(int iWheelActor, int iWheel, int iActor, int iShape) const;
    void ForgetActor(int iActor);

    using Touch = std::function<void(const btPersistentManifold&, const btManifoldPoint&)>;
    // Drops the contacts nobody may see and takes out the ones only to be reported, handing
    // those to reportOnly first.
    void Prune(btDispatcher& dispatcher, const PhysicsScene& scene, const Touch& reportOnly) const;

private:
    enum class Verdict
    {
        Solve,
        ReportOnly,
        Drop
    };
    Verdict Judge(const PhysicsScene& scene, const btPersistentManifold& manifold,
                  const btManifoldPoint& point) const;

    std::set<std::pair<int, int>> m_actorPairs; // smaller id first
    std::set<std::array<int, 4>> m_shapePairs;  // actor, child, actor, child; smaller actor first
    std::set<std::array<int, 4>> m_wheelPairs;  // the wheel's actor, the wheel, actor, child
};

} // namespace engine::detail
