// A goal record: created by its type name, read back as written with the goals it holds and its
// dependencies, and refused when it is of another version, names a kind out of range or is short.
#include "game/gameplay/Goal.h"

#include "engine/base/VArchive.h"
#include "engine/base/VTypeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Writes the goal to an in-memory archive and returns its bytes, which Load reads back and the
// refusal cases damage. The goal is not const because the same Serialize call also reads.
std::string Save(Goal& goal)
{
    VArchive ar;
    ar.OpenForSaving("unused");
    goal.Serialize(ar);
    return ar.GetBytes();
}

// False when the read failed or left bytes over.
bool Load(Goal& goal, std::string bytes)
{
    VArchive ar;
    ar.OpenForLoadingFromMemory(std::move(bytes));
    goal.Serialize(ar);
    return !ar.IsFailed() && ar.GetRemaining() == 0;
}

Goal Sample()
{
    Goal goal;
    goal.m_iID = 12;
    goal.m_bEnabled = true;
    goal.m_szName = "Depot";
    goal.m_iValues[2] = -4;
    goal.m_fValues[1] = 2.5f;
    goal.m_szTexts[0] = "first";
    goal.m_iFlags = 7;
    // The highest accepted type and target go in, so the round trip covers the upper limit of both
    // ranges.
    goal.m_iType = Goal::MAX_TYPE;
    goal.m_iTarget = Goal::MAX_TARGET;
    goal.m_SubGoals.push_back(std::make_unique<Goal>());
    goal.m_SubGoals[0]->m_szName = "inner";
    goal.m_SubGoals[0]->m_Dependencies.push_back({{1, 2, 3}});
    goal.m_Dependencies.push_back({{4, 5, 6}});
    goal.m_Dependencies.push_back({{7, 8, 9}});
    return goal;
}

TEST(GoalTest, IsCreatedByItsTypeName)
{
    std::unique_ptr<VTypedObject> pGoal(VTypeManager::Instance().CreateObject("Goal"));
    ASSERT_NE(pGoal, nullptr);
    EXPECT_TRUE(pGoal->IsOfType(&Goal::s_Type));
}

TEST(GoalTest, ReadsBackAsWrittenWithItsGoalsAndDependencies)
{
    Goal written = Sample();
    const std::string bytes = Save(written);
    Goal read;
    ASSERT_TRUE(Load(read, bytes));
    // Saving the copy again and comparing bytes covers every serialized field, including those
    // with no check of their own below.
    EXPECT_EQ(Save(read), bytes);
    EXPECT_EQ(read.m_szName, "Depot");
    ASSERT_EQ(read.m_SubGoals.size(), 1u);
    EXPECT_EQ(read.m_SubGoals[0]->m_szName, "inner");
    ASSERT_EQ(read.m_Dependencies.size(), 2u);
    EXPECT_EQ(read.m_Dependencies[1].values[2], 9);
}

TEST(GoalTest, RefusesAnotherVersionAKindOutOfRangeAndAShortRecord)
{
    struct Case
    {
        const char* name;
        // Gets the sample goal and its saved bytes. A row either patches the bytes or changes the
        // goal and saves it again. The last row overwrites the dependency count: the record ends
        // with two dependencies of three 4-byte values, 24 bytes, and the 4-byte count stands just
        // before them. It becomes 0x7fffffff, far more entries than the bytes that follow can
        // hold.
        void (*change)(Goal&, std::string&);
    } cases[] = {
        {"version 2", [](Goal&, std::string& b) { b[0] = 2; }},
        {"type 4", [](Goal& g, std::string& b) { g.m_iType = 4, b = Save(g); }},
        {"target -1", [](Goal& g, std::string& b) { g.m_iTarget = -1, b = Save(g); }},
        {"short by one byte", [](Goal&, std::string& b) { b.pop_back(); }},
        {"a count beyond the record",
         [](Goal&, std::string& b) { b.replace(b.size() - 4 - 24, 4, "\xff\xff\xff\x7f", 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a fresh sample, so no damage carries over.
        Goal goal = Sample();
        std::string bytes = Save(goal);
        c.change(goal, bytes);
        Goal read;
        EXPECT_FALSE(Load(read, bytes));
    }
}

} // namespace
