// The path manager's queries over one sector: the next point by the random draw, the front door
// ahead, the nearest points and a random point.
#include "PathTestSupport.h"
#include "engine/base/VRandom.h"
#include "game/population/Sector.h"

#include <map>

namespace {

// Builds small networks by hand and checks which point the path manager's static queries return.
// The grid has two sectors in a row: the tests' points lie in sector 0, sector 1 stays empty, and
// other numbers fall outside. Searches by sector need PlaceAll after the points are added, because
// it files them; queries that follow successor pointers work without it. Random choices come from
// the shared VRandom generator, which is seeded before it is relied on.
class PathQueryTest : public PathTest
{
protected:
    void SetUp() override
    {
        PathTest::SetUp();
        BuildGrid(2, 1);
    }
    // Seeds the generator so that its next draw r = rand() / 32767 lies in [fLow, fHigh).
    static void SeedForDraw(float fLow, float fHigh)
    {
        // Searching for a seed keeps the tests independent of the sequence that the library's
        // rand() produces.
        for (unsigned seed = 1; seed < 100000; ++seed) {
            VRandom::Seed(seed);
            const float r = VRandom::RandFloat();
            if (r >= fLow && r < fHigh) {
                // The trial used up the wanted number, so seeding again makes it the next one
                // drawn.
                VRandom::Seed(seed);
                return;
            }
        }
        FAIL() << "no seed draws in [" << fLow << ", " << fHigh << ")";
    }
    // A passenger path of n points along x, each leading straight to the next.
    static std::vector<PathPoint*> PassengerChain(int n)
    {
        std::vector<PathPoint*> chain;
        for (int i = 0; i < n; ++i) {
            PathPoint* pPoint = AddPoint(i, 100.0f * float(i), 0, false);
            // Cars are switched off for these points, so the chain is open to passengers alone.
            pPoint->m_bCanBeUsedByPassengers = 1;
            if (!chain.empty())
                chain.back()->m_pStraight = pPoint;
            chain.push_back(pPoint);
        }
        return chain;
    }
};

TEST_F(PathQueryTest, TheNextPointIsTheFirstQualifyingSuccessorInTheOrderTheDrawPicks)
{
    const float kLow[] = {0.0f, 0.33f, 0.66f};
    // The top is 1.01 because the draw reaches exactly 1.0 when rand() gives 32767, and the upper
    // bound is exclusive.
    const float kHigh[] = {0.33f, 0.66f, 1.01f};
    // Together the rows fix one order of trial for each third: straight, right, left below 0.33;
    // left, right, straight below 0.66; right, straight, left above that. A successor that is
    // missing or closed to the kind is passed over.
    const struct
    {
        const char* szName;
        int iThird;         // 0: r < 0.33, 1: below 0.66, 2: the rest
        const char* szHas;  // which successors exist: "LRS"
        const char* szCars; // which of them cars may use
        int iKind;
        char cExpected; // 'L', 'R', 'S' or '-' for none
    } cases[] = {
        {"all, first third", 0, "LRS", "LRS", PathPoint::KIND_CAR, 'S'},
        {"only left, first third", 0, "L", "L", PathPoint::KIND_CAR, 'L'},
        {"straight unusable, first third", 0, "LRS", "LR", PathPoint::KIND_CAR, 'R'},
        {"all, second third", 1, "LRS", "LRS", PathPoint::KIND_CAR, 'L'},
        {"none usable, second third", 1, "LRS", "", PathPoint::KIND_CAR, '-'},
        {"none usable but any kind", 1, "RS", "", PathPoint::KIND_ANY, 'R'},
        {"all, last third", 2, "LRS", "LRS", PathPoint::KIND_CAR, 'R'},
        {"no right, last third", 2, "LS", "LS", PathPoint::KIND_CAR, 'S'},
        {"none at all", 2, "", "", PathPoint::KIND_ANY, '-'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // Fresh points for each row, on the stack and outside the manager's list, so no links or
        // flags carry over.
        PathPoint from, left, right, straight;
        std::map<char, PathPoint*> byName = {{'L', &left}, {'R', &right}, {'S', &straight}};
        for (const char* p = c.szHas; *p; ++p)
            (*p == 'L' ? from.m_pLeft : *p == 'R' ? from.m_pRight : from.m_pStraight) = byName[*p];
        for (const char* p = c.szCars; *p; ++p)
            byName[*p]->m_bCanBeUsedByCars = 1;
        SeedForDraw(kLow[c.iThird], kHigh[c.iThird]);
        PathPoint* pNext = PathManager::ChooseNextPoint(&from, c.iKind);
        EXPECT_EQ(pNext, c.cExpected == '-' ? nullptr : byName[c.cExpected]);
    }
    EXPECT_EQ(PathManager::ChooseNextPoint(nullptr, PathPoint::KIND_ANY), nullptr);
}

TEST_F(PathQueryTest, TheFrontDoorSearchGivesUpAtTheTenthPointAhead)
{
    // Twelve points leave one beyond the limit, so chain[10] is the result of giving up after ten
    // steps and not of reaching the end of the path.
    std::vector<PathPoint*> chain = PassengerChain(12);
    EXPECT_EQ(PathManager::FindBusAccessPoint(chain[0]), chain[10]);

    chain[4]->m_bIsBusAccessPoint = 1;
    EXPECT_EQ(PathManager::FindBusAccessPoint(chain[0]), chain[4]);
    // The starting point counts too: standing at a door finds that door.
    EXPECT_EQ(PathManager::FindBusAccessPoint(chain[4]), chain[4]);
    // A path that ends within the limit gives null, unlike the search that gives up and returns
    // the point it reached.
    chain[2]->m_pStraight = nullptr; // a dead end before the door
    EXPECT_EQ(PathManager::FindBusAccessPoint(chain[0]), nullptr);
    EXPECT_EQ(PathManager::FindBusAccessPoint(nullptr), nullptr);
}

TEST_F(PathQueryTest, TheNearestPointIsTheEarlierOfTwoAtTheSameDistance)
{
    // Seen from (1000, 1000), the walkers' point is 10 units away, the west and east points 100
    // each, and the far one about 5657. West is added before east and so wins the tie.
    PathPoint* pFarCar = AddPoint(0, 5000, 5000);
    PathPoint* pWestTie = AddPoint(1, 900, 1000);
    PathPoint* pEastTie = AddPoint(2, 1100, 1000);
    PathPoint* pWalker = AddPoint(3, 1000, 1010, false);
    pWalker->m_bCanBeUsedByPedestrians = 1;
    pEastTie->m_bIsBusStopPoint = 1;
    pWestTie->m_bIsBusStopPoint = 1;
    pFarCar->m_bIsBusExitPoint = 1;
    PlaceAll();
    const float here[3] = {1000, 1000, 0};
    EXPECT_EQ(PathManager::FindNearestPoint(0, PathPoint::KIND_CAR, here), pWestTie);
    EXPECT_EQ(PathManager::FindNearestPoint(0, PathPoint::KIND_ANY, here), pWalker);
    EXPECT_EQ(PathManager::FindNearestPoint(0, PathPoint::KIND_PEDESTRIAN, here), pWalker);
    EXPECT_EQ(PathManager::FindNearestPoint(0, PathPoint::KIND_STREETCAR, here), nullptr);
    EXPECT_EQ(PathManager::FindNearestPoint(1, PathPoint::KIND_ANY, here), nullptr); // an empty sector
    EXPECT_EQ(PathManager::FindNearestPoint(2, PathPoint::KIND_ANY, here), nullptr); // outside the grid
    EXPECT_EQ(PathManager::FindNearestPoint(-1, PathPoint::KIND_ANY, here), nullptr);
    // Stops and rear doors are found whoever may use them.
    EXPECT_EQ(PathManager::FindNearestBusStopPoint(here, 0), pWestTie);
    // The only rear door is the farthest point, so distance does not limit the search within the
    // sector.
    EXPECT_EQ(PathManager::FindNearestBusExitPoint(here, 0), pFarCar);
    EXPECT_EQ(PathManager::FindNearestBusExitPoint(here, 1), nullptr);
    EXPECT_EQ(PathManager::FindNearestBusStopPoint(here, 7), nullptr);
}

TEST_F(PathQueryTest, ARandomPointIsDrawnEvenlyFromTheUsableOnesAndNoneIsNull)
{
    std::vector<PathPoint*> usable;
    for (int i = 0; i < 10; ++i) {
        // Of the numbers 0 to 9, those divisible by 3 are usable: 0, 3, 6 and 9, four points.
        PathPoint* pPoint = AddPoint(i, 100.0f * float(i), 0, i % 3 == 0);
        if (i % 3 == 0)
            usable.push_back(pPoint);
    }
    PlaceAll();
    VRandom::Seed(7);
    std::map<PathPoint*, int> drawn;
    const int kDraws = 4000;
    // Trucks are drawn from points marked for cars only. A null or unusable result would add a key
    // to the map and fail the size check below. With four points, 4000 draws expect 1000 each,
    // give or take 200.
    for (int i = 0; i < kDraws; ++i)
        ++drawn[PathManager::GetRandomPoint(PathPoint::KIND_TRUCK, 0)];
    ASSERT_EQ(drawn.size(), usable.size());
    for (PathPoint* pPoint : usable)
        EXPECT_NEAR(drawn[pPoint], kDraws / 4, kDraws / 20) << pPoint->m_iID;

    EXPECT_EQ(PathManager::GetRandomPoint(PathPoint::KIND_PEDESTRIAN, 0), nullptr); // none may walk
    EXPECT_EQ(PathManager::GetRandomPoint(PathPoint::KIND_CAR, 1), nullptr);        // an empty sector
    EXPECT_EQ(PathManager::GetRandomPoint(PathPoint::KIND_CAR, 9), nullptr);        // outside the grid
    EXPECT_NE(PathManager::GetRandomPoint(PathPoint::KIND_ANY, 0), nullptr);
}

} // namespace
