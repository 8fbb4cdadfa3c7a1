// Which observers a trigger box finds inside it, noted once per frame after the movement.
#include "SceneElementFixture.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The box's bounds are world coordinates, not offsets from its entity: MakeBox places the entity
// at x 10, yet a point at x -100 counts as inside in the last test. So kInside lies within the
// bounds and kOutside, at x 500, beyond them.
const float kInside[3] = {10, 0, 0};
const float kOutside[3] = {500, 0, 0};
const float kBoxMin[3] = {-100, -100, -100}, kBoxMax[3] = {100, 100, 100};

class TriggerBoxInsideTest : public SceneElementFixture
{
protected:
    void TearDown() override
    {
        // The main camera's position outlasts a test, so it is moved out before the base class
        // clears up.
        PlaceCamera(kOutside);
        SceneElementFixture::TearDown();
    }

    static TriggerBoxEntity_cl* MakeBox(const float position[3] = kInside)
    {
        auto* pBox = static_cast<TriggerBoxEntity_cl*>(
            VisEntityManager::Instance().CreateEntity(TriggerBoxEntity_cl::s_Type.m_szName, position));
        pBox->SetTriggerBox(VisBoundingBox(kBoxMin, kBoxMax));
        return pBox;
    }
    static VisBaseEntity_cl* MakeEntity(const float position[3])
    {
        return VisEntityManager::Instance().CreateEntity("SceneTestEntity", position);
    }
    static void PlaceCamera(const float position[3])
    {
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(position);
    }
};

TEST_F(TriggerBoxInsideTest, EachObserverTheFlagsNameIsInsideWhileItsPositionIs)
{
    using Box = TriggerBoxEntity_cl;
    const struct
    {
        int iFlags;
        bool bCameraIn, bEntityIn;
        bool bCameraSeen, bEntitySeen;
    } cases[] = {
        {Box::OBSERVE_ALL, true, true, true, true},
        {Box::OBSERVE_ALL, false, true, false, true},
        {Box::OBSERVE_ALL, true, false, true, false},
        {Box::OBSERVE_ALL, false, false, false, false},
        {Box::OBSERVE_MAIN_CAMERA, true, true, true, false},
        {Box::OBSERVE_MAIN_CAMERA, false, true, false, false},
        {Box::OBSERVE_ENTITIES, true, true, false, true},
        {Box::OBSERVE_ENTITIES, true, false, false, false},
        {Box::OBSERVE_NONE, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "flags " << c.iFlags << " camera " << c.bCameraIn << " entity " << c.bEntityIn);
        TriggerBoxEntity_cl* pBox = MakeBox();
        pBox->SetObserverFlags(c.iFlags);
        VisBaseEntity_cl* pEntity = MakeEntity(c.bEntityIn ? kInside : kOutside);
        PlaceCamera(c.bCameraIn ? kInside : kOutside);
        // The queries below answer from what this call notes, so it comes after the flags, the
        // entity and the camera are in place.
        pBox->UpdateInsideState();
        EXPECT_EQ(pBox->IsMainCameraInside(), c.bCameraSeen);
        EXPECT_EQ(pBox->IsEntityInside(pEntity), c.bEntitySeen);
        EXPECT_EQ(pBox->GetEntitiesInsideCount(), c.bEntitySeen ? 1 : 0);
        EXPECT_EQ(pBox->IsInside(), c.bCameraSeen || c.bEntitySeen);
        // Removes this round's box and entity, so that the next box finds at most its own entity
        // and the expected count stays 0 or 1.
        VisEntityManager::Instance().RemoveAll();
    }
}

TEST_F(TriggerBoxInsideTest, OtherTriggerBoxesAreNoObservers)
{
    TriggerBoxEntity_cl* pBox = MakeBox();
    // Stands at kInside, within pBox's bounds, so being a trigger box is all that can keep it out.
    TriggerBoxEntity_cl* pOther = MakeBox();
    PlaceCamera(kOutside);
    pBox->SetObserverFlags(TriggerBoxEntity_cl::OBSERVE_ENTITIES);
    pBox->UpdateInsideState();
    EXPECT_FALSE(pBox->IsEntityInside(pOther));
    EXPECT_FALSE(pBox->IsInside());
    EXPECT_FALSE(pBox->IsEntityInside(nullptr));
}

TEST_F(TriggerBoxInsideTest, AnObserverLeavesWithItsRemovalOrWhenTheFlagsNoLongerNameIt)
{
    TriggerBoxEntity_cl* pBox = MakeBox();
    VisBaseEntity_cl* pItem = MakeEntity(kInside);
    VisBaseEntity_cl* pOtherItem = MakeEntity(kInside);
    PlaceCamera(kInside);
    pBox->UpdateInsideState();
    ASSERT_EQ(pBox->GetEntitiesInsideCount(), 2);

    VisEntityManager::Instance().RemoveEntity(pItem);
    // No update runs between the removal and this count: the removal itself takes the entity out
    // of the box's record.
    EXPECT_EQ(pBox->GetEntitiesInsideCount(), 1);
    EXPECT_TRUE(pBox->IsEntityInside(pOtherItem));

    pBox->SetObserverFlags(TriggerBoxEntity_cl::OBSERVE_MAIN_CAMERA);
    // Narrower flags drop the entities at once, again without an update.
    EXPECT_EQ(pBox->GetEntitiesInsideCount(), 0);
    EXPECT_TRUE(pBox->IsMainCameraInside());
    pBox->SetObserverFlags(TriggerBoxEntity_cl::OBSERVE_ENTITIES);
    // The camera is dropped, while pOtherItem, though still standing in the box and named by the
    // flags again, is not noted before another update runs.
    EXPECT_FALSE(pBox->IsInside());
}

TEST_F(TriggerBoxInsideTest, EveryFrameNotesWhereTheThinkFunctionsLeftTheObservers)
{
    TriggerBoxEntity_cl* pBox = MakeBox();
    auto* pWalker = static_cast<SceneTestEntity*>(MakeEntity(kOutside));
    // Odd think calls step in and even ones out, so three frames give in, out, in. A box that
    // looked before the think functions ran would lag a frame behind and report out, in, out.
    pWalker->m_onThink = [](SceneTestEntity& walker) {
        walker.SetPosition(walker.m_iThinkCalls % 2 ? kInside : kOutside);
    };
    PlaceCamera(kOutside);
    VTimer::Instance().Reset();
    VisionApp_cl app;
    ASSERT_TRUE(app.InitEngine());

    const bool inside[] = {true, false, true};
    for (bool bInside : inside) {
        app.Run();
        EXPECT_EQ(pBox->IsEntityInside(pWalker), bInside) << "think " << pWalker->m_iThinkCalls;
        EXPECT_EQ(pBox->IsInside(), bInside);
    }
    // The fourth think call takes the walker out again, which leaves the camera as the observer
    // inside.
    PlaceCamera(kInside);
    app.Run();
    EXPECT_TRUE(pBox->IsMainCameraInside());
    app.DeInitEngine();
}

// The frame finds each box's observers among the entities near it: it must find exactly those a
// box's own walk over every entity finds, in the same order, wherever the boxes lie.
TEST_F(TriggerBoxInsideTest, TheFramesPassFindsWhatEachBoxsOwnWalkFinds)
{
    const struct
    {
        const char* szName;
        float lo[3], hi[3];
    } boxes[] = {
        {"within one cell", {-100, -100, -100}, {100, 100, 100}},
        {"across four cells", {1900, 1900, 0}, {2100, 2100, 300}},
        {"far out and negative", {-81000, -43000, -100}, {-79000, -41000, 100}},
        {"a zone's, too wide for cells", {-60000, -60000, -1000}, {60000, 60000, 1000}},
        {"on a cell's edge", {2000, -2000, 0}, {2000, 2000, 0}},
        {"empty", {1, 1, 1}, {-1, -1, -1}},
    };
    std::vector<TriggerBoxEntity_cl*> made;
    for (const auto& b : boxes) {
        made.push_back(MakeBox());
        made.back()->SetTriggerBox(VisBoundingBox(b.lo, b.hi));
    }
    // Two of the places lie on this flat box, (2000, 0, 0) and (2000, -2000, 0), but its flags
    // name no entities, so both passes must leave them out.
    made[4]->SetObserverFlags(TriggerBoxEntity_cl::OBSERVE_MAIN_CAMERA);
    // Some points sit exactly on a bound. The last three hold NaN, infinity or 1e30, which cannot
    // be turned into an integer cell number, and must still give the same answer in both passes.
    const float places[][3] = {{0, 0, 0},           {2000, 2000, 100}, {2000, 0, 0},     {1999, 2001, 300},
                               {-80000, -42000, 0}, {59999, 0, 0},     {61000, 0, 0},    {-100, 100, -100},
                               {2000, -2000, 0},    {NAN, 0, 0},       {0, INFINITY, 0}, {1e30f, -1e30f, 0}};
    for (const auto& place : places)
        MakeEntity(place);
    PlaceCamera(kInside);

    // Runs this one stage instead of a whole frame, so no think function moves an entity between
    // the two passes.
    VisFrameHooks::Run(VisFrameHooks::Stage::AfterPhysicsStep, 0.0f);
    std::vector<std::vector<bool>> framed;
    std::vector<int> counts;
    // A copy of the whole list, trigger boxes included, so each box is also asked about itself and
    // the other boxes.
    const std::vector<VisBaseEntity_cl*> all = VisEntityManager::Instance().GetEntities();
    for (TriggerBoxEntity_cl* pBox : made) {
        framed.emplace_back();
        for (VisBaseEntity_cl* pEntity : all)
            framed.back().push_back(pBox->IsEntityInside(pEntity));
        counts.push_back(pBox->GetEntitiesInsideCount());
    }
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(boxes[i].szName);
        const bool bCamera = made[i]->IsMainCameraInside();
        // Overwrites what the frame's pass noted, which is why the camera state, the answers per
        // entity and the counts were saved first.
        made[i]->UpdateInsideState();
        EXPECT_EQ(made[i]->IsMainCameraInside(), bCamera);
        EXPECT_EQ(made[i]->GetEntitiesInsideCount(), counts[i]);
        for (size_t j = 0; j < all.size(); ++j)
            EXPECT_EQ(made[i]->IsEntityInside(all[j]), framed[i][j]) << "entity " << j;
    }
    // Fixed counts catch the case where both passes are wrong in the same way. Bounds count as
    // inside, so (0, 0, 0) and (-100, 100, -100) are both found.
    EXPECT_EQ(counts[0], 2) << "the origin and the corner";
    // Of the twelve places five are out: those at x -80000 and x 61000, and the three with NaN,
    // infinity or 1e30.
    EXPECT_EQ(counts[3], 7) << "all within 600 m of the origin";
}

} // namespace
