/*
 * Checks how trigger sources and targets join, and what a trigger box brings along when it is
 * made. A link joins a source with a target, can be asked for from either side and is recorded on
 * both, so undoing it or removing one side clears it on the other. Sources that come with a box
 * are found there by ID, while loose components are held by smart pointers, which lets a test read
 * them after an entity is gone.
 */
#include "SceneElementFixture.h"

#include "engine/core/VisEntityManager.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "engine/effects/VisTriggerTargetComponent_cl.h"

#include <gtest/gtest.h>

namespace {

const float kOrigin[3] = {0, 0, 0};

class TriggerComponentTest : public SceneElementFixture
{
protected:
    // By the type record's name: a static library leaves out a class that no code names.
    static TriggerBoxEntity_cl* MakeBox()
    {
        // The cast is unchecked and passes a null on unchanged, which is why the first test
        // asserts on the result.
        return static_cast<TriggerBoxEntity_cl*>(
            VisEntityManager::Instance().CreateEntity(TriggerBoxEntity_cl::s_Type.m_szName, kOrigin));
    }
};

TEST_F(TriggerComponentTest, ATriggerBoxComesWithItsEnterAndLeaveSources)
{
    TriggerBoxEntity_cl* pBox = MakeBox();
    ASSERT_NE(pBox, nullptr);
    ASSERT_EQ(pBox->GetComponentCount(), 2);
    const char* const ids[] = {"OnObjectEnter", "OnObjectLeave"};
    for (const char* szID : ids) {
        IVObjectComponent* pComponent = pBox->FindComponentByID(szID);
        ASSERT_NE(pComponent, nullptr) << szID;
        EXPECT_TRUE(pComponent->IsOfType(&VisTriggerSourceComponent_cl::s_Type));
    }
    EXPECT_EQ(pBox->GetObserverFlags(), TriggerBoxEntity_cl::OBSERVE_ALL);
    EXPECT_FALSE(pBox->GetDestroyOnTrigger());
}

TEST_F(TriggerComponentTest, ATriggerBoxTellsWhatIsInsideItsWorldBox)
{
    TriggerBoxEntity_cl* pBox = MakeBox();
    const float vMin[3] = {-100, -50, -25}, vMax[3] = {100, 50, 25};
    pBox->SetTriggerBox(VisBoundingBox(vMin, vMax));
    // Bounds count as inside: z 25 lies on the upper face and is in, while y 51 is one past the
    // limit of 50 and is out.
    const float inside[3] = {99, 0, 25}, outside[3] = {0, 51, 0};
    EXPECT_TRUE(pBox->IsPointInside(inside));
    EXPECT_FALSE(pBox->IsPointInside(outside));
}

TEST_F(TriggerComponentTest, OnlyASourceAndATargetLinkAndOnlyOnce)
{
    VSmartPtr<VisTriggerBaseComponent_cl> pSource = new VisTriggerSourceComponent_cl("Enter");
    VSmartPtr<VisTriggerBaseComponent_cl> pOtherSource = new VisTriggerSourceComponent_cl;
    VSmartPtr<VisTriggerBaseComponent_cl> pTarget = new VisTriggerTargetComponent_cl("Door");
    VSmartPtr<VisTriggerBaseComponent_cl> pOtherTarget = new VisTriggerTargetComponent_cl;
    EXPECT_FALSE(pSource->OnLink(pOtherSource.GetPtr()));
    EXPECT_FALSE(pTarget->OnLink(pOtherTarget.GetPtr()));
    EXPECT_FALSE(pSource->OnLink(pSource.GetPtr()));
    EXPECT_FALSE(pSource->OnLink(nullptr));
    EXPECT_TRUE(pSource->OnLink(pTarget.GetPtr()));
    // The link made above is already recorded on both sides, so asking again from the target's
    // side is a duplicate and is refused.
    EXPECT_FALSE(pTarget->OnLink(pSource.GetPtr()));
    EXPECT_TRUE(pOtherTarget->OnLink(pSource.GetPtr()));
    EXPECT_EQ(pSource->GetLinkCount(), 2);
    EXPECT_EQ(pTarget->GetLink(0), pSource.GetPtr());
    EXPECT_EQ(pTarget->GetLink(1), nullptr);
    EXPECT_TRUE(pTarget->OnUnlink(pSource.GetPtr()));
    // The first call removed the link from both sides, so nothing is left to undo.
    EXPECT_FALSE(pTarget->OnUnlink(pSource.GetPtr()));
    EXPECT_FALSE(pSource->IsLinkedTo(pTarget.GetPtr()));
}

TEST_F(TriggerComponentTest, ALinkIsUndoneWhenEitherSideGoes)
{
    TriggerBoxEntity_cl* pBox = MakeBox();
    auto* pEnter = static_cast<VisTriggerBaseComponent_cl*>(pBox->FindComponentByID("OnObjectEnter"));
    VSmartPtr<VisTriggerBaseComponent_cl> pTarget = new VisTriggerTargetComponent_cl("Door");
    VisBaseEntity_cl* pDoor = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", kOrigin);
    pDoor->AddComponent(pTarget.GetPtr());
    ASSERT_TRUE(pEnter->OnLink(pTarget.GetPtr()));
    // pEnter belongs to the box and must not be used after this. pTarget is held by its smart
    // pointer, so its link count can still be read.
    VisEntityManager::Instance().RemoveEntity(pBox);
    EXPECT_EQ(pTarget->GetLinkCount(), 0);

    VSmartPtr<VisTriggerBaseComponent_cl> pSource = new VisTriggerSourceComponent_cl;
    ASSERT_TRUE(pSource->OnLink(pTarget.GetPtr()));
    VisEntityManager::Instance().RemoveEntity(pDoor);
    // Gives up the test's own reference after the door is gone; the source must then count no link
    // to the vanished target.
    pTarget = nullptr;
    EXPECT_EQ(pSource->GetLinkCount(), 0);
}

TEST_F(TriggerComponentTest, AComponentsIDCanBeSetLikeAnyVariable)
{
    VSmartPtr<VisTriggerBaseComponent_cl> pTarget = new VisTriggerTargetComponent_cl;
    EXPECT_TRUE(pTarget->SetVariable("componentid", "Connect [Target]"));
    EXPECT_STREQ(pTarget->GetComponentID(), "Connect [Target]");
    VSmartPtr<IVObjectComponent> pByName = static_cast<IVObjectComponent*>(
        VTypeManager::Instance().CreateObject("VisTriggerSourceComponent_cl"));
    ASSERT_NE(pByName, nullptr);
    // Made by type name, with no ID passed, the component starts with an empty one.
    EXPECT_STREQ(pByName->GetComponentID(), "");
}

} // namespace
