#include "support/SceneTestSupport.h"

#include "engine/core/VisEntityManager.h"
#include "engine/core/VisSceneLoader.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "engine/effects/VisTriggerTargetComponent_cl.h"

#include <gtest/gtest.h>

namespace {

using SceneLinkTest = SceneTest;

// The file's first link joins; one names a shape the file lacks, one a missing component, and
// the last links a target to a source the wrong way round: those join nothing.
TEST_F(SceneLinkTest, LinksJoinTriggerComponentsOfShapesByUniqueID)
{
    VisSceneLoader loader("Links.vscene");
    ASSERT_TRUE(loader.Read());
    loader.CreateShapes([] {});
    VisEntityManager& entities = VisEntityManager::Instance();
    VisBaseEntity_cl* pLight = entities.FindEntityByKey("light");
    VisBaseEntity_cl* pNode = entities.FindEntityByKey("node");
    ASSERT_TRUE(pLight && pNode);
    auto* pSource = pLight->FindComponent<VisTriggerSourceComponent_cl>();
    auto* pTarget = pNode->FindComponent<VisTriggerTargetComponent_cl>();
    ASSERT_TRUE(pSource && pTarget);
    EXPECT_EQ(pSource->GetLinkCount(), 1);
    EXPECT_TRUE(pSource->IsLinkedTo(pTarget));
    EXPECT_EQ(pTarget->GetLink(0)->GetOwner(), pLight);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

} // namespace
