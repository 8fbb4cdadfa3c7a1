// A physics world of its own for one test: a ground box whose top is the plane z = 0, owner
// entities that are not in the scene, and stepping by whole fixed steps.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class PhysicsTestWorld : public ::testing::Test
{
protected:
    // Bullet's contact slop and box margins: a body rests within this of where it should (cm).
    static constexpr float kRestTolerance = 2.0f;
    static constexpr float kStep = 1.0f / 60.0f;

    PhysicsTestWorld()
    {
        const float centre[3] = {0, 0, -50}, half[3] = {100000, 100000, 50};
        m_iGround = m_world.AddStaticBox(centre, half, VisMatrix3x3(), &m_ground);
    }

    // An owner at the position and a dynamic box body on it (half extents, kg).
    vPhysXObject& MakeBox(float x, float y, float z, float fHalf = 50.0f, float fMass = 100.0f)
    {
        const float half[3] = {fHalf, fHalf, fHalf};
        return MakeBox(x, y, z, half, fMass);
    }
    vPhysXObject& MakeBox(float x, float y, float z, const float half[3], float fMass)
    {
        VisBaseEntity_cl& owner = MakeOwner(x, y, z);
        m_objects.push_back(std::make_unique<vPhysXObject>(&owner, &m_world));
        const float centre[3] = {0, 0, 0};
        EXPECT_TRUE(m_objects.back()->CreateDynamicBox(centre, half, fMass, -1.0f));
        return *m_objects.back();
    }
    VisBaseEntity_cl& MakeOwner(float x, float y, float z)
    {
        m_owners.push_back(std::make_unique<VisBaseEntity_cl>());
        m_owners.back()->SetPosition(x, y, z);
        return *m_owners.back();
    }
    void StepSeconds(float fSeconds)
    {
        for (int i = 0; i < int(fSeconds / kStep + 0.5f); ++i)
            m_world.Step(kStep);
    }
    static float Z(const vPhysXObject& object)
    {
        float position[3];
        object.GetActor()->GetGlobalPosition(position);
        return position[2];
    }

    MessageCapture m_log;
    int m_ground = 0; // the ground's user data
    vPhysXModule m_world;
    int m_iGround = 0;
    // Objects go before their owners.
    std::vector<std::unique_ptr<VisBaseEntity_cl>> m_owners;
    std::vector<std::unique_ptr<vPhysXObject>> m_objects;
};
