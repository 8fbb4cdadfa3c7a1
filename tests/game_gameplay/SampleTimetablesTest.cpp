// The timetables of the data set, in the sample city: each reads through the timetable reader
// without a message, runs between two bus stops of the city's network, leaves at times in order
// within the day, and names the other as the one offered next, so that the two chain into a round
// trip.
#include "game/gameplay/ObjectiveFactory.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/Waypoint.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kTimetables[] = {"Strings\\Schedules\\Bus\\Line1_Tour1.sch",
                                   "Strings\\Schedules\\Bus\\Line1_Tour2.sch"};

class SampleTimetablesTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
        StartNewGameFromMenu();
    }

    static std::vector<int> StopsOf(const Schedule& schedule)
    {
        std::vector<int> stops;
        for (const Waypoint* pWaypoint : schedule.m_Waypoints)
            stops.push_back(pWaypoint->m_iWaypoint);
        return stops;
    }
};

TEST_F(SampleTimetablesTest, TheBusTimetablesReadQuietlyAndChainIntoARoundTrip)
{
    const struct
    {
        const char* path;
        int tour;
        std::vector<int> stops;
        const char* next;
    } cases[] = {
        {kTimetables[0], 1, {1000, 1002}, kTimetables[1]},
        {kTimetables[1], 2, {1002, 1000}, kTimetables[0]},
    };
    const std::vector<Schedule*>& loaded = ObjectiveManager::Instance().m_Schedules;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        m_log.Clear();
        Schedule schedule;
        ASSERT_TRUE(ObjectiveFactory::LoadSchedule(c.path, schedule));
        EXPECT_EQ(m_log.All().size(), 0u) << m_log.All().front().text;
        EXPECT_EQ(schedule.m_iVehicle, Schedule::VEHICLE_BUS);
        EXPECT_EQ(schedule.m_iLineNumber, 1);
        EXPECT_EQ(schedule.m_iTourID, c.tour);
        EXPECT_EQ(StopsOf(schedule), c.stops);
        EXPECT_GT(schedule.GetTotalTravelTime(), 0.0f);
        ASSERT_FALSE(schedule.m_StartTimes.empty());
        EXPECT_TRUE(std::is_sorted(schedule.m_StartTimes.begin(), schedule.m_StartTimes.end()));
        EXPECT_GE(schedule.m_StartTimes.front(), 0.0f);
        EXPECT_LT(schedule.m_StartTimes.back() + schedule.GetTotalTravelTime(), 1.0f) << "runs past midnight";

        // The world's own copy offers the other timetable next.
        const auto pLoaded = std::find_if(loaded.begin(), loaded.end(),
                                          [&](const Schedule* p) { return p->m_szName == c.path; });
        ASSERT_NE(pLoaded, loaded.end()) << "the world did not load it";
        const Schedule* pNext = (*pLoaded)->FindNextSchedule();
        ASSERT_NE(pNext, nullptr);
        EXPECT_EQ(pNext->m_szName, c.next);
    }
}

} // namespace
