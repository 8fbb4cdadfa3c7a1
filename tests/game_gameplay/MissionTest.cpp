// A side mission's texts, variants and scene names, its start, its task text on the message line,
// and its end: what it removes from the world and what it pays.
#include "MissionTestSupport.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "game/gameplay/InteractiveComponent.h"
#include "game/gameplay/Mission.h"

#include <set>

namespace {

using MissionTest = MissionScene;

// Has the manager create its side missions and returns the one of the given kind. Kinds count from
// 1 and the list from 0, so kind 1 is at index 0; a kind outside the list would index past it. The
// manager holds the mission, so the reference must not be used after Reset. Tests that need new
// missions for each row call Reset first.
Mission& SideMission(int iKind)
{
    ObjectiveManager::Instance().CreateSideMissions();
    return *ObjectiveManager::Instance().m_Missions[iKind - 1];
}

TEST(MissionVariants, EachKindHasItsCountOfVersionsInEachArea)
{
    struct Case
    {
        // Zero is expected both for a kind that has no version in a valid area, such as KIND_SHUNT
        // in area 0, and for areas out of range, here 3 and -1.
        int kind, area, count;
    } cases[] = {{Mission::KIND_SHUNT, 0, 0},
                 {Mission::KIND_SHUNT, 1, 1},
                 {Mission::KIND_GUARD, 2, 3},
                 {Mission::KIND_VBELT, 0, 5},
                 {Mission::KIND_FUEL, 1, 6},
                 {Mission::KIND_GET_CHANGE, 1, 0},
                 {Mission::KIND_SCHEDULE_CHANGE, 2, 2},
                 {Mission::KIND_SCHOOLBUS, 0, 2},
                 {Mission::KIND_SCHOOLBUS, 2, 0},
                 {Mission::KIND_SCHEDULE, 1, 0},
                 {Mission::KIND_VBELT, 3, 0},
                 {Mission::KIND_VBELT, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " area " << c.area);
        // Built directly, without the manager or the fixture: the count depends on nothing but the
        // kind and the area.
        Mission mission(c.kind);
        mission.m_iArea = c.area;
        EXPECT_EQ(mission.GetVariantCount(), c.count);
    }
}

TEST(MissionVariants, SceneObjectsAreNamedByAreaAndVariant)
{
    Mission mission(Mission::KIND_VBELT);
    mission.m_iArea = 0;
    mission.m_iVariant = 3;
    // The area follows _D and the variant _V, both as plain numbers from 0. Scene objects are
    // found by these names, so a change to the format parts the missions from their objects.
    EXPECT_EQ(mission.FormatSpawnName("MissionSpawnVBelt"), "MissionSpawnVBelt_D0_V3");
    mission.m_iArea = 1;
    mission.m_iVariant = 4;
    EXPECT_EQ(mission.FormatSpawnName("MissionSpawnVBelt"), "MissionSpawnVBelt_D1_V4");
    EXPECT_EQ(mission.FormatServiceCarSpawnName(), "MissionSpawnServiceCar_D1") << "the area alone";
}

TEST_F(MissionTest, StartingRunsTheMissionFromStepZeroInOneOfTheAreasVariants)
{
    Mission& mission = SideMission(Mission::KIND_VBELT);
    std::set<int> variants;
    // Start picks the variant, so it is run often enough to see them all. If the five are equally
    // likely, the chance that 200 starts miss a given one is 0.8 to the power 200, about 4e-20.
    for (int i = 0; i < 200; ++i) {
        // A value other than 0 must be there before each start, or the check below would pass even
        // if Start left the step alone.
        Step()->SetInt(4); // left by an earlier mission
        mission.Start(nullptr);
        EXPECT_EQ(mission.m_iState, Mission::STATE_RUNNING);
        EXPECT_EQ(Step()->GetInt(), 0);
        variants.insert(mission.m_iVariant);
    }
    // The five versions that the table above gives KIND_VBELT in area 0, numbered from 0.
    EXPECT_EQ(variants, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(MissionTest, ACatalogueWithoutTheStepVariableLeavesMissionsCountingWithOneWarning)
{
    // Drops the step variable that the fixture added. Step() looks it up by name on each call, so
    // no pointer to the deleted variable is kept.
    State().m_Variables.clear();
    ObjectiveManager::Instance().CreateSideMissions();
    Mission& mission = *ObjectiveManager::Instance().m_Missions[0];
    // Creating the missions has put the variable back, before any mission starts.
    ASSERT_NE(Step(), nullptr);
    Step()->SetInt(3);
    mission.Start(nullptr);
    EXPECT_EQ(Step()->GetInt(), 0);
    EXPECT_EQ(Step()->GetType(), Variable::TYPE_INT);
    // Counted after Start as well, so a second warning from there would fail the test.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning,
                                      "Mission - the game variables have no P_MissionState"),
              1);
}

TEST_F(MissionTest, TheTaskTextTakesTheMessageLineOnlyWhenNoOtherTextIsOnIt)
{
    struct Case
    {
        const char* name;
        const char* text;
        // Together with the duration this says whether the line is taken. A visible text keeps it,
        // both with time left (0.05) and with the staying duration of -1; a text that is no longer
        // visible gives it up, although its words are still stored.
        bool visible;
        float duration;
        const char* shown;
    } cases[] = {
        {"empty line", "", false, 0.0f, "Fit the belt"},
        {"another text on screen", "Press E to talk", true, 0.05f, "Press E to talk"},
        {"another text that stays", "Press E to talk", true, -1.0f, "Press E to talk"},
        {"another text run out", "Press E to talk", false, 0.0f, "Fit the belt"},
        {"its own text in other capitals", "FIT THE BELT", true, 0.05f, "Fit the belt"},
    };
    Mission& mission = SideMission(Mission::KIND_VBELT);
    // One running mission serves all rows. That works because each row sets the line's text,
    // visibility and duration anew before Update.
    mission.Start(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line().m_szText = c.text;
        Line().m_bVisible = c.visible;
        Line().m_fDuration = c.duration;
        mission.Update();
        EXPECT_EQ(Line().m_szText, c.shown);
        // Only the rows in which the mission wrote the line are checked further. In the row with
        // its own text in capitals the duration goes from 0.05 to 0.1 and the spelling changes, so
        // the mission recognises its text ignoring case and renews it instead of waiting for it to
        // run out.
        if (std::string(c.shown) == "Fit the belt") {
            EXPECT_FLOAT_EQ(Line().m_fDuration, 0.1f);
            EXPECT_TRUE(Line().m_iOptions & GUITextContext::OPTION_BOTTOM_BOX);
        }
    }
}

TEST_F(MissionTest, EndingPaysByHowTheMissionEnded)
{
    struct Case
    {
        const char* name;
        int kind, state;
        // The credits expected after End, from a start of 1000 and the amounts in the fixture's
        // two files. A completed V-belt gives 1000 + 120 reward + 45 belt price = 1165. The
        // failure amounts are stored as positive numbers and taken off, so a failed one gives 1000
        // - 40 = 960.
        float credits;
    } cases[] = {
        {"V-belt completed, with the belt's price", Mission::KIND_VBELT, Mission::STATE_COMPLETED,
         1000 + 120 + 45},
        {"fuse completed, with the fuse's price", Mission::KIND_FUSE, Mission::STATE_COMPLETED,
         1000 + 100 + 15},
        {"shunt completed", Mission::KIND_SHUNT, Mission::STATE_COMPLETED, 1000 + 150},
        {"guard failed", Mission::KIND_GUARD, Mission::STATE_FAILED, 1000 - 100},
        {"V-belt failed, no price back", Mission::KIND_VBELT, Mission::STATE_FAILED, 1000 - 40},
        {"shunt aborted while running", Mission::KIND_SHUNT, Mission::STATE_RUNNING, 1000},
        {"fuel completed, no texts", Mission::KIND_FUEL, Mission::STATE_COMPLETED, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the missions of the previous row, so that SideMission builds a new set.
        ObjectiveManager::Instance().Reset();
        Mission& mission = SideMission(c.kind);
        State().m_fCredits = 1000;
        mission.Start(nullptr);
        // The outcome is set by hand, after Start has set the state to running, so End can be
        // tested without playing the mission. The row that stays at STATE_RUNNING is an abort,
        // which neither pays nor costs.
        mission.m_iState = c.state;
        mission.End();
        EXPECT_FLOAT_EQ(State().m_fCredits, c.credits);
        EXPECT_EQ(mission.m_iState, Mission::STATE_NOT_RUNNING);
    }
}

TEST_F(MissionTest, EndingRemovesThePlayersVehiclesTheKindBroughtIn)
{
    struct Case
    {
        int kind;
        // The categories that must remain, in the order in which they were added. The service car
        // goes in every row; which buses go with it depends on the kind, and the pickup stays each
        // time.
        std::vector<std::string> left;
    } cases[] = {
        {Mission::KIND_SHUNT, {"NOVA_BUS", "SCHOOLBUS", "PICKUP"}},
        {Mission::KIND_GUARD, {"ARTICULATED_BUS", "NOVA_BUS", "SCHOOLBUS", "PICKUP"}},
        {Mission::KIND_FUEL, {"ARTICULATED_BUS", "NOVA_BUS", "SCHOOLBUS", "PICKUP"}},
        {Mission::KIND_GET_CHANGE, {"PICKUP"}},
        {Mission::KIND_SCHEDULE_CHANGE, {"BUS", "ARTICULATED_BUS", "NOVA_BUS", "SCHOOLBUS", "PICKUP"}},
        {Mission::KIND_SCHOOLBUS, {"BUS", "ARTICULATED_BUS", "NOVA_BUS", "PICKUP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        ObjectiveManager::Instance().Reset();
        // The records point to vehicles that m_vehicles owns, so the list is emptied before the
        // vehicles are destroyed. The entities go last, so that the count below covers this row
        // alone.
        VehicleManager::Instance().m_PlayerVehicles.clear();
        m_vehicles.clear();
        VisEntityManager::Instance().RemoveAll();
        for (const char* szCategory :
             {"service_car", "BUS", "ARTICULATED_BUS", "NOVA_BUS", "SCHOOLBUS", "PICKUP"})
            AddPlayerVehicle(szCategory);
        Mission& mission = SideMission(c.kind);
        mission.Start(nullptr);
        mission.End();
        EXPECT_EQ(PlayerCategories(), c.left);
        // Each test vehicle creates one entity, so the number of entities left must equal the
        // number of vehicles left.
        EXPECT_EQ(VisEntityManager::Instance().GetEntityCount(), int(c.left.size()))
            << "their entities go too";
    }
}

TEST_F(MissionTest, EndingHidesTheVariantsDriverAndTakesTheFuelDriversActionPoint)
{
    Mission& mission = SideMission(Mission::KIND_FUEL);
    mission.Start(nullptr);
    const float at[3] = {0, 0, 0};
    VisBaseEntity_cl* pDriver = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
    // The name can be formed only after Start, which chooses the variant that End will look for.
    pDriver->SetObjectKey(mission.FormatSpawnName("MissionFuelDriver").c_str());
    VisBaseEntity_cl* pOther = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
    pOther->SetObjectKey("MissionFuelDriver_D9_V9");
    pDriver->AddComponent(new InteractiveComponent());
    mission.End();
    EXPECT_EQ(pDriver->GetVisibleBitmask(), 0u);
    // The driver had one component, the action point added above, so zero means that it was taken
    // off and not just hidden with him.
    EXPECT_EQ(pDriver->GetComponentCount(), 0);
    EXPECT_NE(pOther->GetVisibleBitmask(), 0u) << "another variant's driver stays";
}

TEST_F(MissionTest, EndingTheGuardMissionHidesEveryGuardPointOfItsVariant)
{
    Mission& mission = SideMission(Mission::KIND_GUARD);
    // Set before Start, so that the variant is chosen for area 1 and the names below contain _D1.
    // The third point, named for area 0, must then not match.
    mission.m_iArea = 1;
    mission.Start(nullptr);
    VisSceneElementManager& elements = VisSceneElementManager::Instance();
    std::vector<VisStaticMeshInstance_cl*> points;
    for (const std::string& key :
         {mission.FormatSpawnName("MissionGuardPoint"), mission.FormatSpawnName("MISSIONGUARDPOINT"),
          std::string("MissionGuardPoint_D0_V9")}) {
        points.push_back(elements.Create<VisStaticMeshInstance_cl>(nullptr));
        points.back()->SetObjectKey(key.c_str());
    }
    mission.End();
    EXPECT_EQ(points[0]->GetVisibleBitmask(), 0u);
    EXPECT_EQ(points[1]->GetVisibleBitmask(), 0u) << "keys compared ignoring case";
    EXPECT_NE(points[2]->GetVisibleBitmask(), 0u) << "another variant's point stays";
    // The fixture's destructor clears the entity manager but not the scene elements, so the points
    // have to be removed here or they would stay for later tests.
    for (VisStaticMeshInstance_cl* pPoint : points)
        elements.Remove(pPoint);
}

TEST_F(MissionTest, EndingTheTimetableMissionTakesDownEveryBoardsOldAndNewFace)
{
    Mission& mission = SideMission(Mission::KIND_SCHEDULE_CHANGE);
    mission.Start(nullptr);
    const float at[3] = {0, 0, 0};
    VisEntityManager& entities = VisEntityManager::Instance();
    std::vector<VisBaseEntity_cl*> faces;
    // Two boards of the same variant, the second with its prefix in capitals, show that End
    // handles all matching boards and ignores case.
    for (int i = 0; i < 2; ++i) {
        VisBaseEntity_cl* pBoard = entities.CreateEntity("VisBaseEntity_cl", at);
        pBoard->SetObjectKey(
            mission.FormatSpawnName(i ? "MISSIONSCHEDULECHANGE" : "MissionScheduleChange").c_str());
        pBoard->AddComponent(new InteractiveComponent());
        for (const char* szKey : {"Old", "new", "frame"}) {
            VisBaseEntity_cl* pFace = entities.CreateEntity("VisBaseEntity_cl", at);
            pFace->SetObjectKey(szKey);
            pFace->AttachToParent(pBoard);
            faces.push_back(pFace);
        }
        EXPECT_EQ(pBoard->GetComponentCount(), 1);
    }
    mission.End();
    // The faces were added in threes: Old, new, frame. Indices 0, 1, 3 and 4 must be hidden, while
    // the frames at 2 and 5 stay visible.
    for (size_t i = 0; i < faces.size(); ++i)
        EXPECT_EQ(faces[i]->GetVisibleBitmask() == 0u, i % 3 != 2) << faces[i]->GetObjectKey();
    // Runs over the faces too. They never had a component, so only the two boards can fail here.
    for (VisBaseEntity_cl* pBoard : entities.GetEntities())
        EXPECT_EQ(pBoard->GetComponentCount(), 0);
}

TEST_F(MissionTest, AMissingTruncatedOrMalformedTextFileLeavesEmptyTextsAndNoPay)
{
    struct Case
    {
        const char* name;
        const char* file; // null: none
        // A missing or unparsable file is reported once. The last row is well-formed XML with its
        // keys in the wrong place, so it opens without a message and the lookups simply find
        // nothing.
        int messages;     // the reader's "cannot open"
    } cases[] = {
        {"missing", nullptr, 1},
        {"truncated", "<strings><string MissionVBeltName=\"Be", 1},
        {"not XML", "MissionVBeltName=Belt", 1},
        {"keys outside the string element",
         "<strings MissionVBeltName=\"Belt\"><text MissionVBeltName=\"Belt\" /></strings>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectiveManager::Instance().Reset();
        // Removes the fixture's file or the one from the row before; without this the missing row
        // would still read valid texts.
        std::filesystem::remove(m_dir / "Strings/Missions.xml");
        if (c.file)
            Provide("Missions.xml", c.file);
        // Leaves only this row's messages to be counted.
        m_log.Clear();
        ObjectiveManager::Instance().CreateSideMissions();
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System,
                                          "StringTable - cannot open: Strings\\Missions.xml"),
                  c.messages);
        // The missions are created even when their texts cannot be read.
        ASSERT_EQ(ObjectiveManager::Instance().m_Missions.size(), 8u);
        for (const auto& pMission : ObjectiveManager::Instance().m_Missions) {
            EXPECT_EQ(pMission->GetName(), "");
            EXPECT_EQ(pMission->GetDescription(), "");
            EXPECT_EQ(pMission->m_fCreditsComplete, 0.0f);
            EXPECT_EQ(pMission->m_fCreditsFailed, 0.0f);
        }
        EXPECT_EQ(ObjectiveManager::Instance().m_szCompleteText, "");
    }
}

TEST_F(MissionTest, AKeyThatIsNoNumberPaysNothing)
{
    // Replaces the fixture's texts, and must do so before SideMission, since creating the missions
    // reads the file. The word reads as 0, so the end pays 0 plus the belt price of 45 from the
    // untouched GameValues.xml: 10 + 45 = 55.
    Provide("Missions.xml", "<strings><string MissionVBeltCreditsComplete=\"lots\" /></strings>");
    Mission& mission = SideMission(Mission::KIND_VBELT);
    State().m_fCredits = 10;
    mission.Start(nullptr);
    mission.m_iState = Mission::STATE_COMPLETED;
    mission.End();
    EXPECT_FLOAT_EQ(State().m_fCredits, 10 + 45) << "only the belt's price";
}

} // namespace
