// Walking a reference-holding collection while the visit itself changes it: members that leave
// are not visited afterwards and are never touched once freed, members that join wait for the
// next walk, and nobody is visited twice, also when a visit walks the same collection again.
#include "engine/base/VRefCounter.h"
#include "engine/core/VRefCountedCollection.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class Member : public VRefCounter
{
public:
    Member(std::string name, std::vector<std::string>& freed) : m_name(std::move(name)), m_freed(freed) {}
    ~Member() override { m_freed.push_back(m_name); }
    const std::string m_name;
    bool m_bAlive = true;

private:
    std::vector<std::string>& m_freed;
};

class CollectionWalk : public ::testing::Test
{
public:
    void SetUp() override
    {
        for (const char* name : {"a", "b", "c", "d"})
            Add(name);
    }
    Member* Add(const char* name)
    {
        auto* p = new Member(name, m_freed);
        m_members.Add(p);
        m_byName[name] = p;
        return p;
    }
    // Removing the collection's reference frees the member at once unless a walk holds it.
    void Remove(const char* name) { m_members.Remove(m_byName.at(name)); }
    std::vector<std::string> Walk(void (*extra)(CollectionWalk&, const Member&) = nullptr)
    {
        std::vector<std::string> visited;
        m_members.ForEach([&](Member& m) {
            visited.push_back(m.m_name);
            if (extra)
                extra(*this, m);
        });
        return visited;
    }

    std::vector<std::string> m_freed;
    std::map<std::string, Member*> m_byName;
    VRefCountedCollection<Member> m_members;
};

using Names = std::vector<std::string>;

TEST_F(CollectionWalk, AMemberThatRemovesItselfAndTheNextIsFreedAfterItsVisitAndTheRestStillComes)
{
    const Names visited = Walk([](CollectionWalk& t, const Member& m) {
        if (m.m_name == "b") {
            t.Remove("b");
            t.Remove("c");
            EXPECT_TRUE(t.m_freed.empty()); // the walk still holds both
        }
    });
    EXPECT_EQ(visited, (Names{"a", "b", "d"}));
    EXPECT_EQ(m_freed, (Names{"b", "c"}));
    EXPECT_EQ(m_members.Count(), 2);
}

TEST_F(CollectionWalk, MembersThatJoinDuringAWalkWaitForTheNextWalk)
{
    const Names visited = Walk([](CollectionWalk& t, const Member& m) {
        if (m.m_name == "a")
            t.Add("e");
    });
    EXPECT_EQ(visited, (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(Walk(), (Names{"a", "b", "c", "d", "e"}));
}

TEST_F(CollectionWalk, AMemberRemovedAndAddedAgainIsVisitedOnce)
{
    const Names visited = Walk([](CollectionWalk& t, const Member& m) {
        if (m.m_name == "a") {
            Member* c = t.m_byName.at("c");
            c->AddRef();
            t.m_members.Remove(c);
            t.m_members.Add(c);
            c->Release();
        }
    });
    EXPECT_EQ(visited, (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(Walk(), (Names{"a", "b", "d", "c"}));
}

TEST_F(CollectionWalk, AWalkNestedInAVisitThatEmptiesTheCollectionEndsTheOuterWalk)
{
    const Names visited = Walk([](CollectionWalk& t, const Member& m) {
        if (m.m_name != "b")
            return;
        // A modal frame run from a visit walks the collection again.
        t.m_members.ForEach([&](Member& n) {
            if (n.m_name == "c")
                t.m_members.Clear();
        });
    });
    EXPECT_EQ(visited, (Names{"a", "b"}));
    EXPECT_EQ(m_freed.size(), 4u);
}

} // namespace
