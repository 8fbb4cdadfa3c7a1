// Entity handles read the entity while it lives and null from its removal on, also when a new
// entity takes the removed one's slot or address.
#include "support/SceneTestSupport.h"

#include "engine/core/VisEntityHandle.h"
#include "engine/core/VisEntityManager.h"

#include <gtest/gtest.h>

namespace {

class EntityHandleTest : public SceneTest
{
protected:
    // The entity is made by class name through the manager, which is what lets a handle find it
    // again.
    static VisBaseEntity_cl* Create()
    {
        const float origin[3] = {0, 0, 0};
        return VisEntityManager::Instance().CreateEntity("SceneTestEntity", origin);
    }
};

TEST_F(EntityHandleTest, AHandleReadsItsEntityUntilTheEntityIsRemoved)
{
    VisBaseEntity_cl* pBus = Create();
    const VisEntityHandle bus(pBus);
    EXPECT_EQ(bus.Get(), pBus);
    EXPECT_TRUE(bus);
    VisEntityManager::Instance().RemoveEntity(pBus);
    EXPECT_EQ(bus.Get(), nullptr);
    EXPECT_FALSE(bus);
    // IsSet tells whether the handle was ever given an entity, not whether that entity still
    // lives, so it stays true after the removal.
    EXPECT_TRUE(bus.IsSet());
}

TEST_F(EntityHandleTest, ARemovalThatWaitsForTheFrameEndReadsNullAtOnce)
{
    VisBaseEntity_cl* pBus = Create();
    const VisEntityHandle bus(pBus);
    // An open frame makes Remove wait: the entity still exists until EndFrame, yet the handle must
    // already read null.
    VisEntityManager::Instance().BeginFrame();
    pBus->Remove();
    EXPECT_EQ(bus.Get(), nullptr) << "being removed counts as gone";
    EXPECT_TRUE(bus.IsFor(pBus)) << "the entity on its way out still finds what refers to it";
    VisEntityManager::Instance().EndFrame();
    EXPECT_EQ(bus.Get(), nullptr);
}

TEST_F(EntityHandleTest, AnEntityTakingTheSlotIsNotTheRemovedOne)
{
    // Several rounds let the same slot be freed and taken repeatedly, so a handle has to tell more
    // than two successive owners apart.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        VisBaseEntity_cl* pOld = Create();
        const VisEntityHandle old(pOld);
        VisEntityManager::Instance().RemoveEntity(pOld);
        // The freed slot (and often the freed memory) goes to the next entity.
        VisBaseEntity_cl* pNew = Create();
        const VisEntityHandle fresh(pNew);
        EXPECT_EQ(old.Get(), nullptr);
        EXPECT_EQ(fresh.Get(), pNew);
        // Handles differ even if pNew has the same address as pOld, so comparing pointers alone
        // would not be enough.
        EXPECT_NE(old, fresh);
        EXPECT_FALSE(old.IsFor(pNew));
        VisEntityManager::Instance().RemoveEntity(pNew);
    }
}

TEST_F(EntityHandleTest, NullAndEntitiesNobodyManagesReadNull)
{
    const VisEntityHandle none;
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_FALSE(none.IsSet());
    // This entity is constructed directly and is unknown to the manager, so a handle made from it
    // has nothing to read.
    VisBaseEntity_cl loose;
    EXPECT_EQ(VisEntityHandle(&loose).Get(), nullptr);
    EXPECT_EQ(VisEntityHandle(nullptr), none);
    // An unset handle does not match a null pointer either, so "refers to nothing" is not taken as
    // a match.
    EXPECT_FALSE(none.IsFor(nullptr));
    EXPECT_FALSE(none.IsFor(&loose));

    VisEntityHandle reset(Create());
    reset.Reset();
    // After Reset the handle equals one that was never set, unlike a handle whose entity was
    // removed, which stays set.
    EXPECT_EQ(reset, none);
}

} // namespace
