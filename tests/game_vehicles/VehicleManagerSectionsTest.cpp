// The walk over the passenger-carrying sections of the live list, on plain vehicles: which
// sections the matrix cache writes and which one the passengers' ground test returns.
#include "game/vehicles/TransportSections.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TestVehicle
{
    bool bTransport = true;
    TestVehicle* pTrailer = nullptr; // coupled
    float minX = 0, maxX = 0;        // the box along x
    bool bMatrixCached = false;
};

bool CarriesPassengers(const TestVehicle& v)
{
    return v.bTransport;
}
TestVehicle* CoupledTrailer(const TestVehicle& v)
{
    return v.pTrailer;
}
bool ContainsPoint(const TestVehicle& v, const glm::vec3& p)
{
    return p.x >= v.minX && p.x <= v.maxX;
}
void CacheWorldMatrix(TestVehicle& v)
{
    v.bMatrixCached = true;
}

TEST(VehicleManagerSectionsTest, APointIsFoundInTheFirstSectionInListOrder)
{
    // An articulated bus from 0 to 10 with its trailer from 10 to 20, a car that carries nobody
    // over all of it, and a second bus from 15 to 30.
    TestVehicle trailer{true, nullptr, 10, 20};
    TestVehicle car{false, nullptr, -100, 100};
    TestVehicle bus{true, &trailer, 0, 10};
    TestVehicle second{true, nullptr, 15, 30};
    const std::vector<TestVehicle*> live = {&car, nullptr, &bus, &second};

    const struct
    {
        float x;
        TestVehicle* expected;
    } cases[] = {{5, &bus}, {10, &bus}, {12, &trailer}, {17, &trailer}, {25, &second}, {-50, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(FindSectionContaining(live, glm::vec3(c.x, 0, 0)), c.expected) << c.x;
}

TEST(VehicleManagerSectionsTest, TheCacheWritesPassengerCarryingSectionsOnly)
{
    TestVehicle trailer;
    TestVehicle bus{true, &trailer};
    TestVehicle car{false};
    TestVehicle carTrailer;
    car.pTrailer = &carTrailer;
    CacheSectionMatrices(std::vector<TestVehicle*>{&car, &bus, nullptr});
    EXPECT_TRUE(bus.bMatrixCached);
    EXPECT_TRUE(trailer.bMatrixCached);
    EXPECT_FALSE(car.bMatrixCached);
    EXPECT_FALSE(carTrailer.bMatrixCached);
}

} // namespace
