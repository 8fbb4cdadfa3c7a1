// The contact reports: every pair of bodies touching in a frame's fixed steps, one record per pair
// with the point of its strongest contact, the normal there and the largest force of a step. A
// pair is reported in the frame its touching starts, and again only after a frame in which it did
// not touch, so a body resting on another is reported once. Sent after the owners have followed
// their bodies, to each side's owner entity through MessageFunction.
#pragma once

#include <LinearMath/btVector3.h>

#include <map>
#include <utility>
#include <vector>

class btDispatcher;
class btManifoldPoint;
class btPersistentManifold;

namespace engine::detail {

class PhysicsScene;

class PhysicsContactReports
{
public:
    // A touch the solver did not push: reported with no force.
    void AddUnsolved(const btPersistentManifold& manifold, const btManifoldPoint& point);
    // After a step's solve: the touches with their forces (impulses over the step).
    void AddSolved(btDispatcher& dispatcher, float fStep);
    // A character's capsule (actor id iCharacter) swept against the body of user index iOther;
    // the normal points towards the character. Reported with no force.
    void AddTouch(int iCharacter, int iOther, const btVector3& point, const btVector3& normal);
    // Sends the touches that started this frame; an actor or entity that goes in a handler gets
    // no further report and is named in none. A character that answers with a push pushes the
    // other body.
    void Deliver(const PhysicsScene& scene);

private:
    // The two bodies' user indices: an actor's id above 0, a static body's below.
    using Pair = std::pair<int, int>;
    struct Touch
    {
        int iFirst = 0, iSecond = 0; // as the manifold named them
        btVector3 vPoint{0, 0, 0};   // metres
        btVector3 vNormal{0, 0, 1};  // from the second towards the first
        float fImpulse = -1.0f;      // newton seconds at the reported point
        float fForce = 0.0f;         // newtons
        bool bThisFrame = false;     // touching in this frame's steps
        bool bBefore = false;        // touching in the last frame that stepped
    };

    void Add(const btPersistentManifold& manifold, const btManifoldPoint& point, float fForce);
    // The pair's record for this frame, as the first of its touches this frame names it; bNew
    // when it is that first touch.
    Touch& TouchOf(int a, int b, bool& bNew);
    static void Send(const PhysicsScene& scene, const Touch& touch);
    static Pair KeyOf(int a, int b) { return a < b ? Pair(a, b) : Pair(b, a); }

    // The pairs touching this frame or the last: a touch that lasts keeps its record, so that a
    // body resting on another costs no allocation each frame.
    std::map<Pair, Touch> m_touches;
    std::vector<Touch> m_started; // kept for its room
};

} // namespace engine::detail
