// Passenger points and seats: the named waypoints, the seats below "seats", reserving and
// releasing them, and the passengers a player's vehicle counts for the running schedule.
#include "VehicleBaseTestSupport.h"

#include "engine/base/VRandom.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"

#include <set>

namespace {

// Checks how a vehicle turns its nodes into one list of passenger points and hands them out.
// InitPassengerPoints puts the named waypoints first and the seats after them, and m_pSeatReserved
// runs parallel to that list, so one index serves both. TakeSeat reserves a point and writes its
// index through the caller's pointer, while ReleaseSeat frees it and sets the index back to -1. A
// seat taken in a player's vehicle also raises the count of the running mission's schedule. The
// order of the names below is the order the list must have.
constexpr const char* kWaypoints[] = {"wp_door_front", "wp_door_middle",     "wp_door_back",    "wp_driver",
                                      "wp_seat_in",    "wp_seat_out_middle", "wp_seat_out_back"};

// Adds to the vehicle scene the nodes, missions and reservations these tests need. Missions are
// put into the shared objective manager and point at this fixture's schedule, so the destructor
// removes them before the schedule goes.
class VehicleBaseSeats : public VehicleBaseTest
{
protected:
    ~VehicleBaseSeats() override { ObjectiveManager::Instance().m_Missions.clear(); }

    // The named waypoints (in reverse, to show the list keeps its own order) and n seats.
    void Build(int iSeats, bool bWaypoints = true)
    {
        if (bWaypoints)
            for (int i = 6; i >= 0; --i)
                AddNode(m_vehicle, kWaypoints[i]);
        VisObject3D_cl& body = AddNode(m_vehicle, "body");
        VisObject3D_cl& seats = AddNode(body, "seats");
        for (int i = 0; i < iSeats; ++i)
            AddNode(seats, "seat");
        AddNode(seats, "Seat"); // not a seat: the name must match exactly
        // The points are collected from the nodes that exist at this moment. Nodes added later are
        // only seen after another call.
        m_vehicle.InitPassengerPoints();
    }
    // Puts a running mission with the fixture's schedule into the manager. The manager owns the
    // mission, but the mission only borrows the schedule.
    Schedule& RunSchedule()
    {
        auto pMission = std::make_unique<Mission>();
        pMission->m_iState = Mission::STATE_RUNNING;
        pMission->m_pSchedule = &m_schedule;
        ObjectiveManager::Instance().m_Missions.push_back(std::move(pMission));
        return m_schedule;
    }
    // Gives the place of a point in the list, or -1 when it isn't there, which also covers a null
    // point.
    int IndexOf(const VisObject3D_cl* pPoint) const
    {
        for (size_t i = 0; i < m_vehicle.m_PassengerPoints.size(); ++i)
            if (m_vehicle.m_PassengerPoints[i] == pPoint)
                return static_cast<int>(i);
        return -1;
    }
    // Reserves from the first seat on and leaves the last iFree seats open. With seven waypoints,
    // eight seats and iFree 6, it marks indexes 7 and 8 and leaves 9 to 14. It only sets marks, so
    // seats reserved earlier stay reserved.
    void ReserveAllSeatsBut(int iFree)
    {
        const int iPoints = static_cast<int>(m_vehicle.m_PassengerPoints.size());
        for (int i = m_vehicle.m_iFirstSeat; i < iPoints - iFree; ++i)
            m_vehicle.m_pSeatReserved[i] = 1;
    }

    Schedule m_schedule;
};

TEST_F(VehicleBaseSeats, SevenWaypointsComeFirstInTheirOwnOrderThenTheSeats)
{
    Build(10);
    EXPECT_EQ(m_vehicle.m_iFirstSeat, 7);
    EXPECT_EQ(m_vehicle.m_iSeatCount, 10);
    EXPECT_EQ(m_vehicle.GetFreeSeatCount(), 10);
    // Seven waypoints and ten seats make 17 entries. The free seat count above leaves the
    // waypoints out, although they have reservation marks as well.
    ASSERT_EQ(m_vehicle.m_PassengerPoints.size(), 17u);
    ASSERT_EQ(m_vehicle.m_pSeatReserved.size(), 17u);
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(m_vehicle.m_PassengerPoints[i]->GetObjectKey(), kWaypoints[i]);
    EXPECT_EQ(m_vehicle.FindPassengerPoint("wp_driver"), m_vehicle.m_PassengerPoints[3]);
    EXPECT_EQ(m_vehicle.FindPassengerPoint("WP_DRIVER"), nullptr);
}

TEST_F(VehicleBaseSeats, AVehicleWithoutSeatsHasNone)
{
    AddNode(m_vehicle, "wp_driver");
    m_vehicle.InitPassengerPoints();
    // Waypoints the model lacks take no place in the list. With only "wp_driver" present, seats
    // would start at index 1, not 7.
    EXPECT_EQ(m_vehicle.m_iFirstSeat, 1);
    EXPECT_EQ(m_vehicle.m_iSeatCount, 0);
    EXPECT_EQ(m_vehicle.GetFreeSeatCount(), 0);
    int index = -1;
    EXPECT_EQ(m_vehicle.TakeSeat("seat", &index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(VehicleBaseSeats, ATrailersSeatsFollowWhenTheTypeHasATrailer)
{
    Build(3, false);
    VisObject3D_cl& trailer = AddNode(m_vehicle, "trailer");
    VisObject3D_cl& seats = AddNode(trailer, "seats");
    AddNode(seats, "seat");
    AddNode(seats, "seat");
    // The list is built anew, not extended: the count stays at 3 after this second call. The
    // trailer's seats are ignored until the data says the type has a trailer, then 3 + 2 = 5.
    m_vehicle.InitPassengerPoints();
    EXPECT_EQ(m_vehicle.m_iSeatCount, 3);
    m_data.hasTrailer = true;
    m_vehicle.InitPassengerPoints();
    EXPECT_EQ(m_vehicle.m_iSeatCount, 5);
    EXPECT_EQ(m_vehicle.m_PassengerPoints.back()->GetParent(), &seats);
}

TEST_F(VehicleBaseSeats, WithFourOrFewerFreeSeatsTheFirstFreeOneIsTaken)
{
    Build(6);
    // Reserving the first and third of six seats leaves exactly four free, the largest number at
    // which the choice is fixed. The second seat is then the first free one.
    m_vehicle.m_pSeatReserved[m_vehicle.m_iFirstSeat] = 1;
    m_vehicle.m_pSeatReserved[m_vehicle.m_iFirstSeat + 2] = 1;
    ASSERT_EQ(m_vehicle.GetFreeSeatCount(), 4);
    int index = -1;
    const VisObject3D_cl* pSeat = m_vehicle.TakeSeat("seat", &index);
    EXPECT_EQ(index, m_vehicle.m_iFirstSeat + 1);
    EXPECT_EQ(IndexOf(pSeat), index);
    EXPECT_EQ(m_vehicle.m_pSeatReserved[index], 1);
}

TEST_F(VehicleBaseSeats, WithMoreThanFourFreeSeatsTheLastFreeOneIsNeverChosen)
{
    Build(6);
    // A fixed seed makes the 200 draws the same in each run.
    VRandom::Seed(7);
    const int iLast = static_cast<int>(m_vehicle.m_PassengerPoints.size()) - 1;
    std::set<int> chosen;
    for (int i = 0; i < 200; ++i) {
        int index = -1;
        ASSERT_NE(m_vehicle.TakeSeat("seat", &index), nullptr);
        chosen.insert(index);
        // Releasing the seat after each draw brings the free count back to six. Without it the
        // count would fall to four and the fixed choice would take over.
        m_vehicle.ReleaseSeat(&index);
        EXPECT_EQ(index, -1);
    }
    // The seats have indexes 7 to 12. Index 12 must never come up, and the other five must all
    // appear.
    EXPECT_EQ(chosen.count(iLast), 0u);
    EXPECT_EQ(chosen.size(), 5u) << "every other free seat comes up";
}

TEST_F(VehicleBaseSeats, AFullVehicleGivesNoSeatAndChangesNothing)
{
    Build(3);
    ReserveAllSeatsBut(0);
    const std::vector<int> before = m_vehicle.m_pSeatReserved;
    int index = -1;
    EXPECT_EQ(m_vehicle.TakeSeat("seat", &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(m_vehicle.m_pSeatReserved, before);
}

TEST_F(VehicleBaseSeats, ANamedPointIsReservedOnceAndReleasedByItsIndex)
{
    Build(2);
    int index = -1;
    EXPECT_EQ(m_vehicle.TakeSeat("wp_driver", &index), m_vehicle.m_PassengerPoints[3]);
    EXPECT_EQ(index, 3);
    int other = -1;
    EXPECT_EQ(m_vehicle.TakeSeat("wp_driver", &other), nullptr) << "already reserved";
    // Both failures, a reserved point and an unknown name, leave the caller's index at -1.
    EXPECT_EQ(m_vehicle.TakeSeat("wp_nowhere", &other), nullptr);
    EXPECT_EQ(other, -1);
    m_vehicle.ReleaseSeat(&index);
    EXPECT_EQ(m_vehicle.m_pSeatReserved[3], 0);
    EXPECT_EQ(index, -1);
}

TEST_F(VehicleBaseSeats, AnIndexAtOrBeyondThePointsGetsNothing)
{
    Build(2);
    // The first index past the end, 9 with seven waypoints and two seats. The request is refused
    // for a seat and for a named point alike, and reserves nothing.
    int index = static_cast<int>(m_vehicle.m_PassengerPoints.size());
    EXPECT_EQ(m_vehicle.TakeSeat("seat", &index), nullptr);
    EXPECT_EQ(m_vehicle.TakeSeat("wp_driver", &index), nullptr);
    EXPECT_EQ(m_vehicle.m_pSeatReserved[3], 0);
}

TEST_F(VehicleBaseSeats, ReleasingTheLastPointFreesIt)
{
    Build(3);
    // The highest valid index, so a range check in ReleaseSeat that stops one too early would
    // leave this seat reserved.
    int index = static_cast<int>(m_vehicle.m_PassengerPoints.size()) - 1;
    m_vehicle.m_pSeatReserved[index] = 1;
    m_vehicle.ReleaseSeat(&index);
    EXPECT_EQ(m_vehicle.m_pSeatReserved.back(), 0);
    EXPECT_EQ(index, -1);
}

// A passenger walking from the door to his seat asks with the index of the point he holds: he
// gets the new point and his old one is free again, and a request that fails leaves him holding it.
TEST_F(VehicleBaseSeats, AMoveToANewPointGivesTheCallersOldPointBack)
{
    // Three seats keep the free count at four or below, so the seat chosen is the first free one
    // and its index can be checked exactly.
    Build(3);
    int index = -1;
    ASSERT_NE(m_vehicle.TakeSeat("wp_door_front", &index), nullptr);
    ASSERT_EQ(index, 0);
    ASSERT_NE(m_vehicle.TakeSeat("seat", &index), nullptr);
    EXPECT_EQ(index, m_vehicle.m_iFirstSeat);
    EXPECT_EQ(m_vehicle.m_pSeatReserved[0], 0) << "the door point is free again";
    EXPECT_EQ(m_vehicle.GetFreeSeatCount(), 2);

    ASSERT_NE(m_vehicle.TakeSeat("wp_seat_out_back", &index), nullptr);
    EXPECT_EQ(m_vehicle.GetFreeSeatCount(), 3) << "no seat stays reserved for nobody";

    const int held = index;
    EXPECT_EQ(m_vehicle.TakeSeat("wp_nowhere", &index), nullptr);
    // The caller already holds this very point. Asking for it again fails like any reserved point,
    // and must not release it on the way.
    EXPECT_EQ(m_vehicle.TakeSeat("wp_seat_out_back", &index), nullptr);
    EXPECT_EQ(index, held);
    EXPECT_EQ(m_vehicle.m_pSeatReserved[held], 1) << "a failed request keeps what he held";
}

TEST_F(VehicleBaseSeats, EverySeatTakenInThePlayersVehicleCountsForTheRunningSchedule)
{
    // Free counts of 6 and 4 go through both ways of choosing a seat, since each has to count the
    // passenger. The other rows take away one condition at a time: the player's ownership, the
    // mission, or its schedule.
    struct Case
    {
        const char* name;
        int freeSeats;
        bool playerOwned;
        bool mission;
        bool schedule;
        int counted;
    } cases[] = {
        {"spread out", 6, true, true, true, 1},    {"first free", 4, true, true, true, 1},
        {"AI vehicle", 6, false, true, true, 0},   {"no mission", 6, true, false, false, 0},
        {"side mission", 4, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_vehicle.m_bPlayerOwned = c.playerOwned;
        m_schedule.m_iTakenPassengers = 0;
        ObjectiveManager::Instance().m_Missions.clear();
        if (c.mission)
            RunSchedule();
        if (c.mission && !c.schedule)
            ObjectiveManager::Instance().m_Missions.back()->m_pSchedule = nullptr;
        // The nodes are built once for all rows, because a second Build would add another set
        // below the same vehicle.
        if (m_vehicle.m_PassengerPoints.empty())
            Build(8);
        // The marks of the last row are cleared first, since ReserveAllSeatsBut only adds to them.
        std::fill(m_vehicle.m_pSeatReserved.begin(), m_vehicle.m_pSeatReserved.end(), 0);
        ReserveAllSeatsBut(c.freeSeats);
        int index = -1;
        ASSERT_NE(m_vehicle.TakeSeat("seat", &index), nullptr);
        EXPECT_EQ(m_schedule.m_iTakenPassengers, c.counted);
    }
}

TEST_F(VehicleBaseSeats, ANamedPointIsNoSeatAndCountsNoPassenger)
{
    Build(2);
    // Ownership and a running schedule are both in place, so the count can only stay at zero
    // because the point is no seat.
    m_vehicle.m_bPlayerOwned = true;
    RunSchedule();
    int index = -1;
    ASSERT_NE(m_vehicle.TakeSeat("wp_door_front", &index), nullptr);
    EXPECT_EQ(m_schedule.m_iTakenPassengers, 0);
}

} // namespace
