// Every definition reader on a file that is missing, cut short or not XML at all: its "cannot open"
// message naming the path, the record at its construction values, and no crash.
#include "VehicleDataTestSupport.h"

#include "game/vehicles/data/CableCarData.h"
#include "game/vehicles/data/StreetCarData.h"
#include "support/MessageCapture.h"

#include <memory>

namespace {

const std::string FIXTURES = std::string(SOLVARA_FIXTURES) + "/vehicles";

template <class Data> void ExpectDefaultsAndOneMessage(const char* szOwner)
{
    for (const char* path : {"Missing.xml", "Truncated.xml", "Malformed.xml", "Buses\\Nothing\\There.xml"}) {
        MessageCapture messages;
        Data data(path);
        data.Load();
        Data fresh(path);
        ExpectSameBase(data, fresh);
        EXPECT_TRUE(static_cast<const VehicleBaseFields&>(data) ==
                    static_cast<const VehicleBaseFields&>(fresh));
        ASSERT_EQ(messages.All().size(), 1u) << path;
        EXPECT_EQ(messages.All()[0].level, VMessageLevel::System);
        EXPECT_EQ(messages.All()[0].text, std::string(szOwner) + " - cannot open: " + path);
    }
}

class VehicleBadFileDataTest : public ::testing::Test
{
protected:
    void SetUp() override { VFileManager::Instance().AddDataDirectory(FIXTURES); }

    ScopedDataDirectories m_scope;
};

TEST_F(VehicleBadFileDataTest, RoadVehicleReader)
{
    ExpectDefaultsAndOneMessage<VehicleData>("VehicleData");
    VehicleData data("Truncated.xml");
    data.Load();
    EXPECT_TRUE(static_cast<const VehicleDataFields&>(data) == VehicleDataFields());
}

TEST_F(VehicleBadFileDataTest, StreetCarReader)
{
    ExpectDefaultsAndOneMessage<StreetCarData>("StreetCarData");
    StreetCarData data("Malformed.xml");
    data.Load();
    EXPECT_TRUE(static_cast<const StreetCarDataFields&>(data) == StreetCarDataFields());
}

TEST_F(VehicleBadFileDataTest, CableCarReader)
{
    ExpectDefaultsAndOneMessage<CableCarData>("CableCarData");
    CableCarData data("Missing.xml");
    data.Load();
    EXPECT_TRUE(static_cast<const CableCarDataFields&>(data) == CableCarDataFields());
}

TEST_F(VehicleBadFileDataTest, ValuesThatAreNotNumbersKeepTheirDefaults)
{
    DefinitionFolder folder;
    VehicleData data("Bad.xml");
    LoadText(data, folder, R"(<v><general vehicleNumber="twelve" /><mass mass="nan" massCenterOffset="1,2" />
        <engine><general maxSpeed="inf" /><gears numForwardGears="2" forwardGears="1,x" /></engine>
        <tires numTires="1"><tire radius="1,5" canBrake="maybe" /></tires></v>)");
    EXPECT_EQ(data.vehicleNumber, 0);
    EXPECT_FLOAT_EQ(data.mass, 0.0f);
    EXPECT_FLOAT_EQ(data.massCenterOffset[0], 0.0f);
    EXPECT_FLOAT_EQ(data.maxSpeed, 0.0f);
    EXPECT_EQ(data.forwardGears, std::vector<float>(2, 0.0f));
    ASSERT_EQ(data.tires.size(), 1u);
    EXPECT_TRUE(data.tires[0] == VehicleTireData());
}

} // namespace
