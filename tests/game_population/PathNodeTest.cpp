// The path node entity: its editor properties, its trigger components, the successors its first
// think finds, the pass message and its scene record.
#include "game/population/PathNode.h"
#include "PathTestSupport.h"
#include "engine/base/VArchive.h"
#include "engine/core/VisEntityManager.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "engine/effects/VisTriggerTargetComponent_cl.h"
#include "game/population/PathManager.h"

#include <string>

namespace {

// Creates nodes through the entity manager and checks what they take from property text, trigger
// links, messages and archives. A link runs from a source slot of one node to a target component
// of another, and the first ThinkFunction turns links into successors. For scene records,
// NodeRecord writes the bytes by hand in the order Serialize reads them, and a further test reads
// back what Serialize itself wrote. Nodes with pair numbers also enter two lists in the path
// manager, which is shared, so tests that count them empty the lists first.
class PathNodeTest : public PathTest
{
protected:
    static PathNode* MakeNode(const char* szProperties = nullptr)
    {
        const float position[3] = {0, 0, 0};
        return static_cast<PathNode*>(
            VisEntityManager::Instance().CreateEntity("PathNode", position, nullptr, szProperties));
    }
    static void Link(PathNode* pFrom, PathNode::TriggerSlot eSource, IVObjectComponent* pTarget)
    {
        // A failed ASSERT returns from the enclosing function only, so a refused link ends this
        // helper while the calling test carries on.
        ASSERT_TRUE(pFrom->GetTrigger(eSource)->LinkTo(pTarget));
    }
};

TEST_F(PathNodeTest, PropertiesReadFromTextAsTheEditorWritesThem)
{
    // Without property text the node keeps its defaults, which the next lines pin down.
    PathNode* pDefault = MakeNode();
    EXPECT_EQ(pDefault->m_fMaxAllowedVelocity, 50.0f);
    EXPECT_EQ(pDefault->m_fStopDuration, 10.0f);
    EXPECT_EQ(pDefault->m_bCanBeUsedByCars, 1);
    EXPECT_EQ(pDefault->m_iCableCarLine, 0);

    // Booleans come in both upper and lower case here, and the cable car line by its name, which
    // must become the number 5.
    PathNode* pNode = MakeNode("m_bCanBeUsedByCars=FALSE;m_bCanBeUsedByPedestrians=TRUE;m_bBussesOnly=true;"
                               "m_iCableCarLine=CABLECAR_POWELL_MASON_2;m_iStraightConnectionOut=12;"
                               "m_fMaxAllowedVelocity=30.5");
    EXPECT_EQ(pNode->m_bCanBeUsedByCars, 0);
    EXPECT_EQ(pNode->m_bCanBeUsedByPedestrians, 1);
    EXPECT_EQ(pNode->m_bBussesOnly, 1);
    EXPECT_EQ(pNode->m_iCableCarLine, 5);
    EXPECT_EQ(pNode->m_iStraightConnectionOut, 12);
    EXPECT_EQ(pNode->m_fMaxAllowedVelocity, 30.5f);
    // Reading a variable back gives text again: "true" in lower case, and the line's name rather
    // than its number.
    std::string text;
    ASSERT_TRUE(pNode->GetVariable("m_bBussesOnly", text));
    EXPECT_EQ(text, "true");
    ASSERT_TRUE(pNode->GetVariable("m_iCableCarLine", text));
    EXPECT_EQ(text, "CABLECAR_POWELL_MASON_2");
    // Text that is no boolean is refused, and the field keeps the value it had.
    EXPECT_FALSE(pNode->SetVariable("m_bNoTrucks", "perhaps"));
    EXPECT_EQ(pNode->m_bNoTrucks, 0);
}

TEST_F(PathNodeTest, InitCreatesTheSevenTriggerComponentsByName)
{
    PathNode* pNode = MakeNode();
    // The rows stand in slot order, because the loop index picks both the expected name here and
    // the slot passed to GetTrigger. A reordered TriggerSlot therefore needs the same change in
    // this table.
    const struct
    {
        const char* szID;
        bool bSource;
    } expected[] = {{"Left [Source]", true},        {"Right [Source]", true},  {"Straight [Source]", true},
                    {"Left [Target]", false},       {"Right [Target]", false}, {"Straight [Target]", false},
                    {"ControlPath [Target]", false}};
    ASSERT_EQ(pNode->GetComponentCount(), PathNode::TRIGGER_COUNT);
    for (int i = 0; i < PathNode::TRIGGER_COUNT; ++i) {
        IVObjectComponent* pComponent = pNode->FindComponentByID(expected[i].szID);
        ASSERT_NE(pComponent, nullptr) << expected[i].szID;
        EXPECT_EQ(pComponent, pNode->GetTrigger(PathNode::TriggerSlot(i)));
        EXPECT_EQ(pComponent->IsOfType(&VisTriggerSourceComponent_cl::s_Type), expected[i].bSource);
    }
    EXPECT_TRUE(pNode->GetThinkFunctionStatus());
    // Called directly, so the entity itself lives on and can still be asked for its component
    // count.
    pNode->DeInitFunction();
    EXPECT_EQ(pNode->GetComponentCount(), 0);
}

TEST_F(PathNodeTest, TheFirstThinkTakesTheOwnerOfEachSourcesFirstTargetAndHidesTheNode)
{
    PathNode* pNode = MakeNode();
    PathNode* pFirst = MakeNode();
    PathNode* pSecond = MakeNode();
    const float position[3] = {0, 0, 0};
    VisBaseEntity_cl* pOther = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", position);
    // The foreign component bears the same ID as a node's straight target, so only the type of its
    // owner can rule it out.
    auto* pForeignTarget = new VisTriggerTargetComponent_cl("Straight [Target]");
    pOther->AddComponent(pForeignTarget);

    // The left source gets two targets and the one linked first wins. It arrives at a right
    // target, which shows that the slot it hits does not matter, only whose component it is.
    Link(pNode, PathNode::LEFT_SOURCE, pFirst->GetTrigger(PathNode::RIGHT_TARGET));
    Link(pNode, PathNode::LEFT_SOURCE, pSecond->GetTrigger(PathNode::LEFT_TARGET));
    Link(pNode, PathNode::RIGHT_SOURCE, pSecond->GetTrigger(PathNode::CONTROL_PATH_TARGET));
    Link(pNode, PathNode::STRAIGHT_SOURCE, pForeignTarget);
    pNode->ThinkFunction();
    EXPECT_EQ(pNode->GetLeft(), pFirst);
    EXPECT_EQ(pNode->GetRight(), pSecond);
    EXPECT_EQ(pNode->GetStraight(), nullptr); // a target on something that is no node
    EXPECT_EQ(pNode->GetVisibleBitmask(), 0u);
    EXPECT_TRUE(pNode->IsThinkDone());

    // Later thinks leave the successors as the first one found them.
    pNode->GetTrigger(PathNode::LEFT_SOURCE)->OnUnlink(pFirst->GetTrigger(PathNode::RIGHT_TARGET));
    // The left source now has only pSecond's target, so a think that looked again would change the
    // successor.
    pNode->ThinkFunction();
    EXPECT_EQ(pNode->GetLeft(), pFirst);
    // A successor that is removed reads as none.
    VisEntityManager::Instance().RemoveEntity(pFirst);
    // No think comes between the removal and this check, so the getter itself must notice that the
    // entity is gone.
    EXPECT_EQ(pNode->GetLeft(), nullptr);
}

TEST_F(PathNodeTest, MessageOneOpensAllFourWaysWhenAnyOfTheLowThreeBitsIsSet)
{
    PathNode* pNode = MakeNode();
    // The values 8 and 0xF0 have bits only above the lowest three, so they close the ways: 8 & 7
    // is 0. As 8 follows an opening 4, it must actively close them and not just leave them alone.
    const struct
    {
        intptr_t iParam;
        bool bOpen;
    } cases[] = {{0, false}, {1, true}, {2, true}, {4, true}, {8, false}, {0xF0, false}, {7, true}};
    for (const auto& c : cases) {
        pNode->MessageFunction(PathNode::MESSAGE_SET_PASS, c.iParam, 0);
        EXPECT_EQ(pNode->m_bPassGeneral, c.bOpen) << c.iParam;
        EXPECT_EQ(pNode->m_bPassLeft, c.bOpen) << c.iParam;
        EXPECT_EQ(pNode->m_bPassRight, c.bOpen) << c.iParam;
        EXPECT_EQ(pNode->m_bPassStraight, c.bOpen) << c.iParam;
    }
    // The last case left the ways open, so a message 2 wrongly taken for a pass message would
    // close them with its parameter 0.
    pNode->MessageFunction(2, 0, 0); // someone else's message changes nothing
    EXPECT_TRUE(pNode->m_bPassGeneral);
}

// A node record of the given version, as an older writer would have written it.
std::string NodeRecord(PathNode& base, uint8_t version)
{
    VArchive ar;
    ar.OpenForSaving(nullptr);
    // The qualified call bypasses the virtual override and writes the base part alone; a plain
    // Serialize would add the node's own record in its current version.
    base.VisBaseEntity_cl::Serialize(ar);
    ar << version;
    // Each slot needs its reference even when it is null, or the fields that follow would be read
    // from the wrong place.
    for (int i = 0; i < PathNode::TRIGGER_COUNT; ++i)
        ar.WriteObjectReference(nullptr);
    ar << false << true << false << true; // pass left, right, straight, general
    ar << int32_t(17) << 80.0f;
    // The loop variable is int32_t, so each flag goes into the archive with that type's width.
    for (int32_t flag : {0, 1, 1, 0, 0, 1}) // cars, pedestrians, passengers, trams, trolleys, cable cars
        ar << flag;
    ar << int32_t(0) << int32_t(1) << int32_t(0) << int32_t(1) << 25.0f; // spawn, access, exit, stop
    // Later versions only append: a version 3 record carries the additions of 1, 2 and 3 and stops
    // before the last two integers. New fields must therefore go at the end, under a higher
    // version.
    if (version >= 1)
        ar << int32_t(1) << int32_t(1); // buses only, no trucks
    if (version >= 2)
        ar << int32_t(1); // critical
    if (version >= 3)
        ar << uint32_t(21) << uint32_t(22);
    if (version >= 4)
        ar << int32_t(1) << int32_t(3);
    return ar.GetBytes();
}

TEST_F(PathNodeTest, TheSceneRecordReadsTheFieldsOfItsVersionAndAlwaysMakesASpawnPoint)
{
    // Where a version lacks a field, the row expects the 0 of a new node; version 2, for instance,
    // has the critical flag but no pair numbers.
    const struct
    {
        uint8_t version;
        int bBussesOnly, bCritical, iPairOut, iPairIn, bStop, iLine;
    } cases[] = {{0, 0, 0, 0, 0, 0, 0},
                 {1, 1, 0, 0, 0, 0, 0},
                 {2, 1, 1, 0, 0, 0, 0},
                 {3, 1, 1, 21, 22, 0, 0},
                 {4, 1, 1, 21, 22, 1, 3}};
    for (const auto& c : cases) {
        // The lists outlive each pass; without this, version 4 would find two nodes listed, its
        // own and that of version 3.
        PathManager::Instance().ConnectStraightPairs(); // empties the pair lists
        PathNode* pNode = MakeNode();
        VArchive ar;
        ar.OpenForLoadingFromMemory(NodeRecord(*pNode, c.version));
        pNode->Serialize(ar);
        ASSERT_FALSE(ar.IsFailed()) << int(c.version);
        // A reader that skipped a field would not fail the archive but would leave bytes over,
        // which this check catches.
        EXPECT_EQ(ar.GetRemaining(), 0u) << int(c.version);
        EXPECT_EQ(pNode->GetNodeID(), 17);
        EXPECT_EQ(pNode->GetNodeIDText(), "17");
        EXPECT_EQ(pNode->m_fMaxAllowedVelocity, 80.0f);
        EXPECT_EQ(pNode->m_bCanBeUsedByPedestrians, 1);
        EXPECT_EQ(pNode->m_bCanBeUsedByCableCars, 1);
        EXPECT_EQ(pNode->m_bIsBusAccessPoint, 1);
        EXPECT_EQ(pNode->m_fStopDuration, 25.0f);
        EXPECT_EQ(pNode->m_bIsSpawnPoint, 1); // stored as 0
        EXPECT_FALSE(pNode->m_bPassLeft);
        EXPECT_TRUE(pNode->m_bPassGeneral);
        EXPECT_EQ(pNode->m_bBussesOnly, c.bBussesOnly) << int(c.version);
        EXPECT_EQ(pNode->m_bCriticalPoint, c.bCritical) << int(c.version);
        EXPECT_EQ(pNode->m_iStraightConnectionOut, c.iPairOut) << int(c.version);
        EXPECT_EQ(pNode->m_iStraightConnectionIn, c.iPairIn) << int(c.version);
        EXPECT_EQ(pNode->m_bIsBusStopPoint, c.bStop) << int(c.version);
        EXPECT_EQ(pNode->m_iCableCarLine, c.iLine) << int(c.version);
        // Pair numbers start with version 3, so versions 0 to 2 must leave both lists empty.
        const size_t iPaired = c.iPairOut ? 1 : 0;
        EXPECT_EQ(PathManager::Instance().GetPairOutNodes().size(), iPaired) << int(c.version);
        EXPECT_EQ(PathManager::Instance().GetPairInNodes().size(), iPaired) << int(c.version);
    }
}

TEST_F(PathNodeTest, ARecordWrittenIsReadBackAndANodeJoinsThePairListsOnce)
{
    PathManager::Instance().ConnectStraightPairs();
    PathNode* pWritten =
        MakeNode("m_iStraightConnectionOut=4;m_iStraightConnectionIn=5;m_bIsSpawnPoint=FALSE;"
                 "m_bCriticalPoint=TRUE;m_iCableCarLine=2;m_fStopDuration=3");
    pWritten->SetNodeID(9);
    pWritten->m_bPassRight = false;
    VArchive saving;
    saving.OpenForSaving(nullptr);
    pWritten->Serialize(saving);

    PathNode* pRead = MakeNode();
    VArchive loading;
    loading.OpenForLoadingFromMemory(saving.GetBytes());
    pRead->Serialize(loading);
    ASSERT_FALSE(loading.IsFailed());
    EXPECT_EQ(loading.GetRemaining(), 0u);
    EXPECT_EQ(pRead->GetNodeID(), 9);
    EXPECT_EQ(pRead->m_iStraightConnectionOut, 4);
    EXPECT_EQ(pRead->m_iStraightConnectionIn, 5);
    EXPECT_EQ(pRead->m_bCriticalPoint, 1);
    EXPECT_EQ(pRead->m_iCableCarLine, 2);
    EXPECT_EQ(pRead->m_fStopDuration, 3.0f);
    EXPECT_FALSE(pRead->m_bPassRight);
    // The written node was created with FALSE, so this 1 is not a copy of its setting.
    EXPECT_EQ(pRead->m_bIsSpawnPoint, 1);

    // The first archive stands at its end, so a second one over the same bytes is needed to read
    // the record again.
    VArchive again;
    again.OpenForLoadingFromMemory(saving.GetBytes());
    pRead->Serialize(again);
    // The written node joined at its creation, the read one at its first record only.
    EXPECT_EQ(PathManager::Instance().GetPairOutNodes(), (std::vector<PathNode*>{pWritten, pRead}));
    EXPECT_EQ(PathManager::Instance().GetPairInNodes(), (std::vector<PathNode*>{pWritten, pRead}));
    // A node that goes leaves the lists.
    VisEntityManager::Instance().RemoveEntity(pWritten);
    // Comparing whole vectors checks the order too: the remaining node keeps its place and nothing
    // else is left behind.
    EXPECT_EQ(PathManager::Instance().GetPairOutNodes(), std::vector<PathNode*>{pRead});
}

TEST_F(PathNodeTest, ATruncatedSceneRecordFailsTheArchive)
{
    PathNode* pNode = MakeNode();
    std::string bytes = NodeRecord(*pNode, 4);
    // The version 4 record ends with an int32_t, so losing three bytes cuts into its last value
    // instead of dropping whole fields.
    bytes.resize(bytes.size() - 3);
    VArchive ar;
    ar.OpenForLoadingFromMemory(bytes);
    pNode->Serialize(ar);
    EXPECT_TRUE(ar.IsFailed());
}

} // namespace
