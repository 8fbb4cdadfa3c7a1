/*
 * Checks what identifies an entity or component and how that survives being written to an archive
 * and read back. Entities have a 64-bit unique ID that is assigned on creation and may be replaced
 * by the scene's own. Records are written and read by the same Serialize method, the archive
 * deciding the direction, so each test writes into one archive and opens its bytes in a second
 * one. Component references are stored through the owning entity, so they resolve only while that
 * owner exists.
 */
#include "support/SceneTestSupport.h"

#include "engine/base/VArchive.h"
#include "engine/core/VisComponentReferenceResolver.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisShapeLoader.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const float kOrigin[3] = {0, 0, 0};

VisBaseEntity_cl* Create(const char* szClass = "SceneTestEntity")
{
    return VisEntityManager::Instance().CreateEntity(szClass, kOrigin);
}

// Goes through the shape loader with the ID as property text, so parsing and its warnings are
// tested as well as the result.
VisBaseEntity_cl* CreateShapeWithID(const char* szID)
{
    VisShapeDesc shape;
    shape.m_sClassName = "SceneTestEntity";
    shape.m_properties = {{"UniqueID", szID}};
    return VisShapeLoader::CreateShape(shape, nullptr, "Test.vscene");
}

using EntityRecordTest = SceneTest;

TEST_F(EntityRecordTest, EveryCreatedEntityGetsItsOwnNonZeroUniqueID)
{
    // Equal IDs would fold into one entry, so three entries mean three different IDs.
    std::set<uint64_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.insert(Create()->GetUniqueID());
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.count(0), 0u);
}

TEST_F(EntityRecordTest, TheScenesUniqueIDWinsAndZeroOrBadTextKeepsTheAssignedOne)
{
    // The first row is 2^64 - 1, the largest value 64 bits can hold, and the last is one more and
    // does not fit. Zero is refused without a warning, while text that is not a valid number gives
    // one.
    const struct
    {
        const char* szText;
        bool bTaken;
        int iWarnings;
    } cases[] = {{"18446744073709551615", true, 0},
                 {"42", true, 0},
                 {"0", false, 0},
                 {"-1", false, 1},
                 {"12x", false, 1},
                 {"18446744073709551616", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szText);
        m_log.Clear();
        VisBaseEntity_cl* pEntity = CreateShapeWithID(c.szText);
        ASSERT_NE(pEntity, nullptr);
        if (c.bTaken) {
            EXPECT_EQ(pEntity->GetUniqueID(), std::stoull(c.szText));
        } else {
            EXPECT_NE(pEntity->GetUniqueID(), 0u);
        }
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), c.iWarnings);
        // The search has to follow the ID the entity ended up with, whether it was taken from the
        // scene or kept.
        EXPECT_EQ(VisEntityManager::Instance().FindEntityByUniqueID(pEntity->GetUniqueID()), pEntity);
    }
    // Zero means "no ID", so it finds nothing.
    EXPECT_EQ(VisEntityManager::Instance().FindEntityByUniqueID(0), nullptr);
}

TEST_F(EntityRecordTest, AnEntityRecordComesBackWholeAndATruncatedOneChangesNothing)
{
    VisBaseEntity_cl* pSource = Create();
    pSource->SetObjectKey("bus7");
    pSource->SetPosition(100, -200, 5);
    pSource->SetOrientation(90, 0, 0);
    pSource->SetVisibleBitmask(4);
    pSource->SetModelFile("Models\\Bus.model");
    VArchive out;
    pSource->Serialize(out);

    VArchive in;
    in.OpenForLoadingFromMemory(out.GetBytes());
    VisBaseEntity_cl* pCopy = Create();
    pCopy->Serialize(in);
    EXPECT_FALSE(in.IsFailed());
    // The record carries the ID as well, so the copy gives up the one it was assigned and shares
    // its source's.
    EXPECT_EQ(pCopy->GetUniqueID(), pSource->GetUniqueID());
    EXPECT_STREQ(pCopy->GetObjectKey(), "bus7");
    EXPECT_FLOAT_EQ(pCopy->GetPosition()[1], -200);
    float euler[3];
    pCopy->GetOrientation(euler);
    // The angles are rebuilt from the stored orientation, so a small rounding error is allowed.
    EXPECT_NEAR(euler[0], 90, 1e-3);
    EXPECT_EQ(pCopy->GetVisibleBitmask(), 4u);
    EXPECT_STREQ(pCopy->GetModelFile(), "Models\\Bus.model");

    VArchive cut;
    // Only the last byte is missing, so the fields before it could still be read. That none of
    // them shows up on the entity means a record is applied only once it has been read whole.
    cut.OpenForLoadingFromMemory(out.GetBytes().substr(0, out.GetBytes().size() - 1));
    VisBaseEntity_cl* pUntouched = Create();
    pUntouched->Serialize(cut);
    EXPECT_TRUE(cut.IsFailed());
    EXPECT_STREQ(pUntouched->GetObjectKey(), "");
    EXPECT_FLOAT_EQ(pUntouched->GetPosition()[1], 0);
    EXPECT_FALSE(pUntouched->HasModel());
}

TEST_F(EntityRecordTest, ComponentReferencesResolveByOwnerAndPlace)
{
    VisBaseEntity_cl* pOwner = Create();
    VSmartPtr<SceneTestComponent> pFirst = new SceneTestComponent("first");
    VSmartPtr<SceneTestComponent> pSecond = new SceneTestComponent("second");
    pOwner->AddComponent(pFirst.GetPtr());
    pOwner->AddComponent(pSecond.GetPtr());
    VSmartPtr<SceneTestComponent> pLoose = new SceneTestComponent("loose");

    VArchive out;
    // Five references are written and each is read back once, in this order. The first component
    // goes in twice, for one read as the wrong type and one after its owner has been removed.
    out.WriteObjectReference(pSecond.GetPtr());
    out.WriteObjectReference(nullptr);
    out.WriteObjectReference(pLoose.GetPtr()); // no owner: written as null
    out.WriteObjectReference(pFirst.GetPtr());
    out.WriteObjectReference(pFirst.GetPtr());

    VArchive in;
    in.OpenForLoadingFromMemory(out.GetBytes());
    EXPECT_EQ(ReadComponentReference<SceneTestComponent>(in), pSecond.GetPtr());
    EXPECT_EQ(ReadComponentReference<SceneTestComponent>(in), nullptr);
    EXPECT_EQ(ReadComponentReference<SceneTestComponent>(in), nullptr);
    // The fourth reference does resolve, but to a component that is not a SceneTestFussyComponent.
    // It is used up all the same, so the next read gets the fifth.
    EXPECT_EQ(ReadComponentReference<SceneTestFussyComponent>(in), nullptr); // of another type
    // pFirst still holds the component itself, so the null below comes from the missing owner and
    // not from a destroyed component.
    pOwner->Remove();
    EXPECT_EQ(in.ReadObjectReference(), nullptr); // its owner is gone
    // A reference that leads nowhere is an ordinary result and does not mark the archive as
    // failed.
    EXPECT_FALSE(in.IsFailed());
}

TEST_F(EntityRecordTest, AComponentRecordCarriesItsID)
{
    VSmartPtr<SceneTestComponent> pSource = new SceneTestComponent("Connect [Source]");
    VArchive out;
    pSource->Serialize(out);
    VArchive in;
    in.OpenForLoadingFromMemory(out.GetBytes());
    // The copy starts without this ID, so the text compared below can only have come from the
    // record. Its space and brackets must come through unchanged.
    VSmartPtr<SceneTestComponent> pCopy = new SceneTestComponent;
    pCopy->Serialize(in);
    EXPECT_STREQ(pCopy->GetComponentID(), "Connect [Source]");
}

} // namespace
