// The character's capsule controller: walls it slides along, ledges it steps up and ledges too
// high, slopes it walks and slopes too steep, falling, floors that carry it, what it passes
// through (ignored pairs, flags, masks, other characters), what wheels and rays make of it, its
// contact reports with their answer, and where its owner stands.
#include "PhysicsTestModels.h"
#include "PhysicsTestWorld.h"

#include "engine/base/VVector.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXContactReport.h"
#include "engine/physics/vPhysXWheelShape.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A walker as the characters' Parts make one from a 180 x 50 cm box: (180 x 0.4, 50 x 0.2, -1,
// 50, 75, 0.1).
constexpr float kHalfHeight = 72.0f;
constexpr float kRadius = 10.0f;
constexpr float kStepHeight = 50.0f;
constexpr float kSlopeLimit = 75.0f;
constexpr float kSkin = 0.1f;
constexpr float kWalk = 140.0f; // cm/s
constexpr float kPi = 3.14159265f;

// Records the contact reports it is sent and answers them as told.
class ContactOwner : public VisBaseEntity_cl
{
public:
    void MessageFunction(int iID, intptr_t iParamA, intptr_t iParamB) override
    {
        if (iID != vPhysXModule::MESSAGE_CONTACT)
            return VisBaseEntity_cl::MessageFunction(iID, iParamA, iParamB);
        auto& report = *reinterpret_cast<vPhysXContactReport*>(iParamA);
        m_kinds.push_back(vPhysXModule::GetContactKind(report, m_pObject));
        m_reports.push_back(report);
        if (m_kinds.back() == vPhysXModule::CONTACT_DYNAMIC)
            report.m_iAnswer = m_iAnswer;
    }

    vPhysXObject* m_pObject = nullptr;
    int m_iAnswer = vPhysXContactReport::ANSWER_NONE;
    std::vector<int> m_kinds;
    std::vector<vPhysXContactReport> m_reports;
};

// A box turned about y so that its +x end rises by fDegrees.
VisMatrix3x3 Rise(float fDegrees)
{
    const float a = fDegrees * kPi / 180.0f;
    VisMatrix3x3 m;
    m.m[0][0] = std::cos(a), m.m[0][2] = -std::sin(a);
    m.m[2][0] = std::sin(a), m.m[2][2] = std::cos(a);
    return m;
}

class PhysicsCharacterTest : public PhysicsTestWorld
{
protected:
    vPhysXObject& MakeCharacter(float x, float y, float z, float fGravityFactor = -1.0f)
    {
        VisBaseEntity_cl& owner = MakeOwner(x, y, z);
        return MakeCharacterOf(owner, fGravityFactor);
    }
    vPhysXObject& MakeCharacterOf(VisBaseEntity_cl& owner, float fGravityFactor = -1.0f)
    {
        m_objects.push_back(std::make_unique<vPhysXObject>(&owner, &m_world));
        EXPECT_TRUE(m_objects.back()->InitCapsuleController(kHalfHeight, kRadius, fGravityFactor, kStepHeight,
                                                            kSlopeLimit, kSkin));
        return *m_objects.back();
    }
    // Walks it at fSpeed along (dx, dy) for the seconds, a frame's displacement each frame.
    void Walk(vPhysXObject& character, float dx, float dy, float fSeconds, float fSpeed = kWalk)
    {
        const float fLength = std::sqrt(dx * dx + dy * dy);
        for (int i = 0; i < int(fSeconds / kStep + 0.5f); ++i) {
            const float move[3] = {dx / fLength * fSpeed * kStep, dy / fLength * fSpeed * kStep, 0};
            character.Move(move);
            m_world.Step(kStep);
        }
    }
    static glm::vec3 Foot(const vPhysXObject& character)
    {
        float position[3];
        character.GetActor()->GetGlobalPosition(position);
        return ToVec3(position);
    }
    void AddBox(float x, float y, float z, float hx, float hy, float hz, const VisMatrix3x3& rotation = {})
    {
        const float centre[3] = {x, y, z}, half[3] = {hx, hy, hz};
        EXPECT_NE(m_world.AddStaticBox(centre, half, rotation), 0);
    }
    // A kinematic box whose top is z = 0 in its owner's frame.
    vPhysXObject& MakeFloor(float x, float y, float z)
    {
        m_models.emplace_back(VisModel_cl::LoadModelFile(
            WriteModel(m_dir, "floor" + std::to_string(m_models.size()) + ".model",
                       {BoxMesh("box", glm::vec3(-300, -300, -20), glm::vec3(300, 300, 0))})
                .c_str()));
        m_objects.push_back(std::make_unique<vPhysXObject>(&MakeOwner(x, y, z), &m_world));
        const float scaling[3] = {1, 1, 1};
        EXPECT_TRUE(m_objects.back()->CreateKinematicMesh(*m_models.back(), scaling));
        return *m_objects.back();
    }

    ModelFolder m_dir;
    std::vector<VSmartPtr<VisModel_cl>> m_models;
};

TEST_F(PhysicsCharacterTest, SlidesAlongWallsItWalksInto)
{
    struct Case
    {
        float dx, dy;
        float fEndY; // where it ends along the wall
    };
    // A wall whose face is the plane x = 100 of its stretch of the world.
    for (const Case& c : {Case{1, 0, 0}, Case{1, 1, kWalk * 3}, Case{1, -1, -kWalk * 3}}) {
        const float fX = float(m_objects.size()) * 3000.0f;
        AddBox(fX + 150, 0, 150, 50, 1000, 150);
        vPhysXObject& character = MakeCharacter(fX, 0, 0);
        Walk(character, c.dx, c.dy, 3.0f, kWalk * std::sqrt(c.dx * c.dx + c.dy * c.dy));
        const glm::vec3 foot = Foot(character);
        SCOPED_TRACE(c.dy);
        EXPECT_LE(foot.x - fX, 100.0f - kRadius + 0.5f);
        EXPECT_GE(foot.x - fX, 100.0f - kRadius - 2.0f); // at the wall, not held back before it
        EXPECT_NEAR(foot.y, c.fEndY, 5.0f);
        EXPECT_NEAR(foot.z, 0.0f, 1.0f);
    }
}

TEST_F(PhysicsCharacterTest, StepsUpLedgesUpToItsStepHeight)
{
    struct Case
    {
        float fLedge;
        bool bOnTop;
    };
    for (const Case& c : {Case{15, true}, Case{30, true}, Case{48, true}, Case{53, false}, Case{80, false}}) {
        const float fX = float(m_objects.size()) * 3000.0f;
        AddBox(fX + 600, 0, c.fLedge * 0.5f, 500, 500, c.fLedge * 0.5f); // its near face at x = 100
        vPhysXObject& character = MakeCharacter(fX, 0, 0);
        Walk(character, 1, 0, 2.5f);
        const glm::vec3 foot = Foot(character);
        SCOPED_TRACE(c.fLedge);
        if (c.bOnTop) {
            EXPECT_NEAR(foot.z, c.fLedge, 1.0f);
            EXPECT_NEAR(foot.x - fX, kWalk * 2.5f, 20.0f);
        } else {
            EXPECT_NEAR(foot.z, 0.0f, 1.0f);
            EXPECT_LE(foot.x - fX, 100.0f - kRadius + 0.5f);
        }
        EXPECT_TRUE(character.IsOnGround());
    }
}

TEST_F(PhysicsCharacterTest, WalksUpSlopesUpToItsSlopeLimit)
{
    struct Case
    {
        float fDegrees;
        bool bClimbs;
    };
    for (const Case& c : {Case{20, true}, Case{45, true}, Case{70, true}, Case{80, false}, Case{88, false}}) {
        const float fX = float(m_objects.size()) * 5000.0f;
        const float a = c.fDegrees * kPi / 180.0f;
        // A ramp 2000 long whose top face meets the ground at x = 100.
        AddBox(fX + 100 + 1000 * std::cos(a) + 10 * std::sin(a), 0, 1000 * std::sin(a) - 10 * std::cos(a),
               1000, 500, 10, Rise(c.fDegrees));
        vPhysXObject& character = MakeCharacter(fX, 0, 0);
        Walk(character, 1, 0, 3.0f);
        const glm::vec3 foot = Foot(character);
        SCOPED_TRACE(c.fDegrees);
        if (c.bClimbs) {
            // Up the ramp: as high as the ground it stands on there, and on it.
            EXPECT_GT(foot.z, 50.0f);
            EXPECT_NEAR(foot.z, (foot.x - fX - 100.0f) * std::tan(a), 2.0f + kRadius / std::cos(a));
            EXPECT_TRUE(character.IsOnGround());
        } else {
            EXPECT_LT(foot.z, 5.0f);
            EXPECT_LE(foot.x - fX, 100.0f);
        }
    }
}

TEST_F(PhysicsCharacterTest, FallsUnderItsGravityOntoTheGround)
{
    struct Case
    {
        float fGravityFactor;
        float fSeconds;
        float fZ;
        bool bOnGround;
    };
    // Free fall at 981 cm/s^2 from 300: 30.7 cm after a quarter second, down after one.
    for (const Case& c : {Case{-1, 0.25f, 300 - 30.66f, false}, Case{-1, 1.5f, 0, true},
                          Case{-0.5f, 0.25f, 300 - 15.33f, false}, Case{0, 1.0f, 300, false}}) {
        vPhysXObject& character = MakeCharacter(float(m_objects.size()) * 1000.0f, 0, 300, c.fGravityFactor);
        StepSeconds(c.fSeconds);
        SCOPED_TRACE(c.fGravityFactor);
        SCOPED_TRACE(c.fSeconds);
        EXPECT_NEAR(Foot(character).z, c.fZ, 2.0f);
        EXPECT_EQ(character.IsOnGround(), c.bOnGround);
    }
}

TEST_F(PhysicsCharacterTest, MovingFloorsCarryIt)
{
    struct Case
    {
        float velocity[3]; // the floor's, cm/s
    };
    for (const Case& c : {Case{{100, 0, 0}}, Case{{0, -80, 0}}, Case{{0, 0, 40}}, Case{{0, 0, -40}}}) {
        const float fX = float(m_objects.size()) * 3000.0f;
        vPhysXObject& floor = MakeFloor(fX, 0, 100);
        vPhysXObject& character = MakeCharacter(fX, 0, 101);
        StepSeconds(0.5f); // stands on it
        const glm::vec3 start = Foot(character);
        glm::vec3 at(fX, 0, 100);
        for (int i = 0; i < 60; ++i) {
            at += ToVec3(c.velocity) * kStep;
            floor.GetActor()->MoveGlobalPose(&at[0], VisMatrix3x3());
            m_world.Step(kStep);
        }
        const glm::vec3 moved = Foot(character) - start;
        SCOPED_TRACE(c.velocity[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(moved[i], c.velocity[i], 3.0f);
        EXPECT_TRUE(character.IsOnGround());
    }
}

// An owner that carries its capsule itself (a rider in a vehicle) is not carried again by the
// floor, even over frames of several steps; shifting it keeps its footing and the walk it was given.
TEST_F(PhysicsCharacterTest, ACapsuleItsOwnerCarriesStaysOffItsFloorsRideAndAShiftKeepsItsWalk)
{
    for (int iSteps : {1, 2, 3}) {
        SCOPED_TRACE(iSteps);
        const float fX = float(m_objects.size()) * 3000.0f;
        vPhysXObject& floor = MakeFloor(fX, 0, 100);
        vPhysXObject& character = MakeCharacter(fX, 0, 101);
        StepSeconds(0.5f);
        ASSERT_TRUE(character.IsOnGround());
        character.SetCarriedByGround(false);
        const glm::vec3 start = Foot(character);
        glm::vec3 at(fX, 0, 100);
        for (int i = 0; i < 20; ++i) {
            for (int j = 0; j < iSteps; ++j) {
                at.x += 100.0f * kStep;
                floor.GetActor()->MoveGlobalPose(&at[0], VisMatrix3x3());
            }
            m_world.Step(kStep * float(iSteps));
        }
        EXPECT_NEAR(Foot(character).x, start.x, 0.01f) << "the floor carried it";

        // Shifted along with the floor, it walks on from there the way it was sent, still standing.
        const float walk[3] = {0, 50.0f, 0};
        character.Move(walk);
        glm::vec3 shifted = start + glm::vec3(20.0f * iSteps * 100.0f * kStep, 0, 0);
        character.ShiftPosition(&shifted.x);
        m_world.Step(kStep);
        EXPECT_NEAR(Foot(character).x, shifted.x, 0.01f);
        EXPECT_NEAR(Foot(character).y, 50.0f, 0.01f) << "the shift lost its walk";
        EXPECT_TRUE(character.IsOnGround());
    }
}

TEST_F(PhysicsCharacterTest, PassesWhatItDoesNotMeet)
{
    enum class Make
    {
        Nothing,
        ActorPair,
        ShapePair,
        OtherShapePair,
        NoCollision,
        NoRaycast,
        Character,
        CharacterPassing,
        MaskApart,
        MaskShared
    };
    struct Case
    {
        Make make;
        bool bPasses;
    };
    for (const Case& c :
         {Case{Make::Nothing, false}, Case{Make::ActorPair, true}, Case{Make::ShapePair, true},
          Case{Make::OtherShapePair, false}, Case{Make::NoCollision, true}, Case{Make::NoRaycast, false},
          Case{Make::Character, false}, Case{Make::CharacterPassing, true}, Case{Make::MaskApart, true},
          Case{Make::MaskShared, false}}) {
        const float fX = float(m_objects.size()) * 3000.0f;
        vPhysXObject& character = MakeCharacter(fX, 0, 0);
        vPhysXActor* pWall = nullptr;
        if (c.make == Make::Character || c.make == Make::CharacterPassing) {
            pWall = MakeCharacter(fX + 150, 0, 0).GetActor();
        } else if (c.make == Make::MaskApart || c.make == Make::MaskShared) {
            const std::vector<float> wall = {fX + 150, -500, 0,   fX + 150, 500,  0,
                                             fX + 150, 500,  300, fX + 150, -500, 300};
            const uint32_t iMask = c.make == Make::MaskApart ? 0x1u : 0x2u;
            EXPECT_NE(m_world.AddStaticMesh(wall, {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}, iMask), 0);
            character.SetCollisionBitmask(126); // the player's
        } else {
            const float half[3] = {50, 500, 150};
            pWall = MakeBox(fX + 200, 0, 150, half, 1e6f).GetActor();
            const float centre[3] = {0, 0, 0};
            const int iSecond = pWall->AddBoxShape(centre, half);
            // The second child stands where the first does: what it ignores the first still meets.
            if (c.make == Make::OtherShapePair)
                m_world.SetShapePairIgnored(character.GetActor(), 0, pWall, iSecond, true);
            if (c.make == Make::ShapePair) {
                m_world.SetShapePairIgnored(character.GetActor(), 0, pWall, 0, true);
                m_world.SetShapePairIgnored(pWall, iSecond, character.GetActor(), 0, true);
            }
            for (const int iShape : {0, iSecond}) {
                if (c.make == Make::NoCollision)
                    pWall->SetShapeFlags(iShape, vPhysXActor::SHAPE_DISABLE_COLLISION);
                if (c.make == Make::NoRaycast)
                    pWall->SetShapeFlags(iShape, vPhysXActor::SHAPE_DISABLE_RAYCAST);
            }
            if (c.make == Make::ActorPair)
                m_world.SetActorPairIgnored(character.GetActor(), pWall, true);
        }
        if (c.make == Make::CharacterPassing)
            character.SetCharacterInteraction(vPhysXObject::CHARACTERS_PASS);
        Walk(character, 1, 0, 3.0f);
        SCOPED_TRACE(int(c.make));
        if (c.bPasses)
            EXPECT_NEAR(Foot(character).x - fX, kWalk * 3.0f, 5.0f);
        else
            EXPECT_LT(Foot(character).x - fX, 150.0f);
    }
}

TEST_F(PhysicsCharacterTest, MeetsAHullByItsModelsTrianglesSoItWalksInByTheDoorwayAndStaysInside)
{
    // A bus-sized hull whose model leaves its -x end open, with a door box in that doorway.
    TestMesh open = BoxMesh("bus", glm::vec3(-500, -125, 0), glm::vec3(500, 125, 300));
    open.indices.erase(open.indices.begin() + 24, open.indices.begin() + 30);
    m_models.emplace_back(VisModel_cl::LoadModelFile(WriteModel(m_dir, "bus.model", {open}).c_str()));
    enum class Door
    {
        None,
        Shut,
        Open
    };
    struct Case
    {
        float x, y;   // where it starts, against the bus's middle
        float dx, dy; // where it walks
        Door door;
        float fEndX, fEndY; // where it ends, within 5
    };
    for (const Case& c : {Case{-700, 0, 1, 0, Door::None, -700 + kWalk * 4, 0}, // in by the doorway
                          Case{-700, 0, 1, 0, Door::Shut, -505 - kRadius, 0},   // the door stops it
                          Case{-700, 0, 1, 0, Door::Open, -700 + kWalk * 4, 0}, // an open door does not
                          Case{0, -300, 0, 1, Door::None, 0, -125 - kRadius},   // a side wall from outside
                          Case{0, 0, 0, 1, Door::None, 0, 125 - kRadius},       // and from inside
                          Case{300, 0, 1, 0, Door::None, 500 - kRadius, 0}}) {  // the far end
        const float fX = float(m_objects.size()) * 5000.0f;
        m_objects.push_back(std::make_unique<vPhysXObject>(&MakeOwner(fX, 0, 0), &m_world));
        vPhysXObject& bus = *m_objects.back();
        ASSERT_TRUE(bus.CreateDynamicConvex(*m_models.back(), 12000.0f, -1.0f));
        const float doorCentre[3] = {-500, 0, 150}, doorHalf[3] = {5, 120, 140};
        const int iDoor = bus.GetActor()->AddBoxShape(doorCentre, doorHalf);
        if (c.door == Door::None || c.door == Door::Open)
            bus.GetActor()->SetShapeFlags(iDoor, vPhysXActor::SHAPE_DISABLE_COLLISION);
        vPhysXObject& character = MakeCharacter(fX + c.x, c.y, 1);
        StepSeconds(0.2f);
        Walk(character, c.dx, c.dy, 4.0f);
        const glm::vec3 foot = Foot(character);
        SCOPED_TRACE(c.x + c.y);
        SCOPED_TRACE(int(c.door));
        EXPECT_NEAR(foot.x - fX, c.fEndX, 5.0f);
        EXPECT_NEAR(foot.y, c.fEndY, 5.0f);
        EXPECT_NEAR(foot.z, 0.0f, 3.0f);
    }
}

TEST_F(PhysicsCharacterTest, WheelRaysPassThroughTheCapsuleAndOtherRaysHitIt)
{
    vPhysXObject& character = MakeCharacter(0, 0, 0);
    StepSeconds(0.1f);
    // A wheel whose ray reaches from 230 down to 130, into the capsule's top (164) but not the ground.
    vPhysXObject& car = MakeBox(0, 0, 280);
    car.GetActor()->SetAutoSleep(false);
    vPhysXWheelShapeDesc desc;
    desc.localPosition[2] = -50;
    desc.localRotation.m[0][0] = 0, desc.localRotation.m[0][2] = 1;
    desc.localRotation.m[1][0] = 1, desc.localRotation.m[1][1] = 0;
    desc.localRotation.m[2][1] = 1, desc.localRotation.m[2][2] = 0;
    desc.fRadius = 40;
    desc.fSuspensionTravel = 60;
    desc.fSpring = 1000;
    vPhysXWheelShape* pWheel = car.GetActor()->CreateWheelShape(desc);
    ASSERT_NE(pWheel, nullptr);
    m_world.Step(kStep);
    vPhysXWheelContact contact;
    EXPECT_FALSE(pWheel->GetContact(contact));

    const float from[3] = {0, 0, 200}, to[3] = {0, 0, 100};
    VRayHit hit;
    ASSERT_TRUE(m_world.Raycast(from, to, hit));
    EXPECT_NEAR(hit.m_vPoint[2], 2 * (kHalfHeight + kRadius), 1.0f);
    EXPECT_EQ(hit.m_pUserData, character.GetOwner());
}

TEST_F(PhysicsCharacterTest, ContactsReachItWithAnAnswerThatPushes)
{
    struct Case
    {
        int iAnswer;
        float fMass; // the character's; none pushes nothing
        bool bBoxMoves;
    };
    for (const Case& c :
         {Case{vPhysXContactReport::ANSWER_NONE, 70, false}, Case{vPhysXContactReport::ANSWER_PUSH, 70, true},
          Case{vPhysXContactReport::ANSWER_PUSH, 0, false}}) {
        const float fX = float(m_objects.size()) * 3000.0f;
        vPhysXObject& box = MakeBox(fX + 100, 0, 25, 25.0f, 20.0f);
        m_owners.push_back(std::make_unique<ContactOwner>());
        auto& owner = static_cast<ContactOwner&>(*m_owners.back());
        owner.SetPosition(fX, 0, 0);
        vPhysXObject& character = MakeCharacterOf(owner);
        owner.m_pObject = &character;
        owner.m_iAnswer = c.iAnswer;
        if (c.fMass > 0.0f)
            character.GetActor()->SetMass(c.fMass);
        StepSeconds(0.5f);
        float start[3];
        box.GetActor()->GetGlobalPosition(start);
        Walk(character, 1, 0, 1.0f);
        StepSeconds(1.0f);
        float end[3];
        box.GetActor()->GetGlobalPosition(end);
        SCOPED_TRACE(c.iAnswer);
        if (c.bBoxMoves)
            EXPECT_GT(end[0] - start[0], 10.0f);
        else
            EXPECT_NEAR(end[0], start[0], 1.0f);
        // The ground once, as it stood on it, and the box when it walked into it.
        EXPECT_EQ(std::count(owner.m_kinds.begin(), owner.m_kinds.end(), vPhysXModule::CONTACT_STATIC), 1);
        EXPECT_GE(std::count(owner.m_kinds.begin(), owner.m_kinds.end(), vPhysXModule::CONTACT_DYNAMIC), 1);
        for (const vPhysXContactReport& report : owner.m_reports) {
            const int iOwn = report.m_Colliders[0].m_pObject == &character ? 0 : 1;
            EXPECT_EQ(report.m_Colliders[iOwn].m_pController, &character);
            EXPECT_EQ(report.m_Colliders[1 - iOwn].m_pController, nullptr);
        }
    }
}

TEST_F(PhysicsCharacterTest, ItsOwnerStandsAtItsFootPlusTheAlignmentOffset)
{
    vPhysXObject& character = MakeCharacter(0, 0, 0);
    const float offset[3] = {0, 0, 12};
    character.SetAllignmentOffset(offset);
    const float position[3] = {50, 60, 200};
    character.SetPosition(position);
    EXPECT_NEAR(Foot(character).z, 188.0f, 1e-3f);
    EXPECT_NEAR(character.GetOwner()->GetPosition()[2], 200.0f, 1e-3f);
    const VisMatrix3x3 turned = Rise(30);
    character.SetRotation(turned);
    StepSeconds(2.0f);
    EXPECT_NEAR(Foot(character).z, 0.0f, 1.0f);
    EXPECT_NEAR(character.GetOwner()->GetPosition()[2], 12.0f, 1.0f);
    EXPECT_NEAR(character.GetOwner()->GetPosition()[0], 50.0f, 1e-3f);
    // The owner keeps its turn; the capsule stays upright.
    EXPECT_NEAR(character.GetOwner()->GetRotationMatrix().m[0][2], turned.m[0][2], 1e-5f);
    EXPECT_NEAR(character.GetActor()->GetGlobalOrientation().m[2][2], 1.0f, 1e-5f);
}

TEST_F(PhysicsCharacterTest, BadValuesMakeNoCapsule)
{
    const float kNaN = std::nanf("");
    for (const float f : {0.0f, -1.0f, kNaN}) {
        vPhysXObject object(&MakeOwner(0, 0, 0), &m_world);
        EXPECT_FALSE(object.InitCapsuleController(kHalfHeight, f, -1, kStepHeight, kSlopeLimit, kSkin));
        EXPECT_EQ(object.GetActor(), nullptr);
        EXPECT_FALSE(object.IsCapsuleController());
    }
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "vPhysXObject - capsule without size"), 3);
}

} // namespace
