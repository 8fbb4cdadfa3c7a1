// Every definition reader on a file that is missing, cut short or not XML at all: its "cannot open"
// message naming the path, the record at its construction values, and no crash.
#include "VehicleDataTestSupport.h"

#include "game/vehicles/data/CableCarData.h"
#include "game/vehicles/data/StreetCarData.h"
#include "support/MessageCapture.h"

#include <functional>
#include <map>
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
    const VehicleData defaults("Defaults.xml");
    EXPECT_EQ(data.vehicleNumber, defaults.vehicleNumber);
    EXPECT_EQ(data.mass, defaults.mass);
    EXPECT_EQ(data.massCenterOffset[0], defaults.massCenterOffset[0]);
    EXPECT_EQ(data.maxSpeed, defaults.maxSpeed);
    // The two gears the count asks for, each 0: the list did not read.
    EXPECT_EQ(data.forwardGears, std::vector<float>(2, 0.0f));
    ASSERT_EQ(data.tires.size(), 1u);
    EXPECT_TRUE(data.tires[0] == VehicleTireData());
}

// A bus's definition with real values, and one of them given as the case says.
std::string BusWith(const std::string& attribute, const std::string& value)
{
    std::map<std::string, std::string> values = {
        {"mass", "12500"},     {"massCenterOffset", "-90,0,95"}, {"radius", "52"},
        {"suspension", "15"},  {"springRestitution", "76000"},   {"springDamping", "5100"},
        {"maxTorque", "5000"}, {"forwardGears", "3.4,1.0"},      {"backwardGears", "-3.8"},
        {"maxRpm", "2300"},    {"differentialRatio", "4.7"},     {"torqueCurve1", "1200,4000"},
    };
    values[attribute] = value;
    auto a = [&](const char* szName) { return std::string(" ") + szName + "=\"" + values[szName] + "\""; };
    return "<v><general category=\"BUS\" /><mass" + a("mass") + a("massCenterOffset") +
           " /><tires numTires=\"1\"><tire name=\"w\"" + a("radius") + a("suspension") +
           a("springRestitution") + a("springDamping") + " /></tires><engine><general" + a("maxTorque") +
           " /><gears numForwardGears=\"2\" numBackwardGears=\"1\"" + a("forwardGears") + a("backwardGears") +
           " /><motor" + a("maxRpm") + a("differentialRatio") + a("torqueCurve1") + " /></engine></v>";
}

TEST_F(VehicleBadFileDataTest, AValueNoRealVehicleHasKeepsItsDefaultWithOneWarningNamingTheFile)
{
    using Field = std::function<float(const VehicleData&)>;
    const Field tireRadius = [](const VehicleData& d) { return d.tires.at(0).radius; };
    const Field mass = [](const VehicleData& d) { return d.mass; };
    const Field firstGear = [](const VehicleData& d) { return d.forwardGears.at(0); };
    const Field reverse = [](const VehicleData& d) { return d.backwardGears.at(0); };
    const Field centreHeight = [](const VehicleData& d) { return d.massCenterOffset[2]; };
    const Field curveTorque = [](const VehicleData& d) { return d.torqueCurve1[1]; };
    const struct
    {
        const char* szAttribute;
        const char* szValue;
        Field field;
        float fLoaded; // the default when refused
        bool bRefused;
    } cases[] = {
        {"radius", "0", tireRadius, 0, true},
        {"radius", "1e30", tireRadius, 0, true},
        {"radius", "52", tireRadius, 52, false},
        {"mass", "0", mass, 0, true},
        {"mass", "-1", mass, 0, true},
        {"mass", "100000", mass, 100000, false},
        {"forwardGears", "3.4,0", firstGear, 0, true}, // the list, whole
        {"backwardGears", "0", reverse, 0, true},
        {"backwardGears", "3.8", reverse, 0, true},
        {"differentialRatio", "0", [](const VehicleData& d) { return d.differentialRatio; }, 0, true},
        {"maxRpm", "0", [](const VehicleData& d) { return d.maxRpm; }, 0, true},
        {"suspension", "-15", [](const VehicleData& d) { return d.tires.at(0).suspension; }, 0, true},
        {"springRestitution", "-1", [](const VehicleData& d) { return d.tires.at(0).springRestitution; }, 0,
         true},
        {"springDamping", "-5100", [](const VehicleData& d) { return d.tires.at(0).springDamping; }, 0, true},
        {"massCenterOffset", "0,0,1e30", centreHeight, 0, true},
        {"massCenterOffset", "-1000,0,1000", centreHeight, 1000, false},
        {"maxTorque", "1e38", [](const VehicleData& d) { return d.maxTorque; }, 0, true},
        {"torqueCurve1", "1200,1e38", curveTorque, 0, true},
        {"torqueCurve1", "1e38,4000", curveTorque, 0, true},
    };
    for (const auto& c : cases) {
        DefinitionFolder folder;
        MessageCapture messages;
        VehicleData data("Bus.xml");
        LoadText(data, folder, BusWith(c.szAttribute, c.szValue));
        const std::string label = std::string(c.szAttribute) + "=" + c.szValue;
        EXPECT_EQ(c.field(data), c.fLoaded) << label;
        ASSERT_EQ(messages.Count(VMessageLevel::Warning), c.bRefused ? 1 : 0) << label;
        if (c.bRefused) {
            const std::string& text = messages.All().back().text;
            EXPECT_EQ(text.rfind("VehicleData - " + std::string(c.szAttribute), 0), 0u) << text;
            EXPECT_NE(text.find("Bus.xml"), std::string::npos) << text;
        }
        // The rest of the file stands.
        if (std::string(c.szAttribute) != "differentialRatio") {
            EXPECT_EQ(data.differentialRatio, 4.7f) << label;
        }
    }
}

TEST_F(VehicleBadFileDataTest, StreetCarsAndCableCarsRefuseAMassNoneHasToo)
{
    for (const char* szMass : {"0", "-1", "1e30"}) {
        DefinitionFolder folder;
        MessageCapture messages;
        StreetCarData streetCar("StreetCar.xml");
        CableCarData cableCar("CableCar.xml");
        LoadText(streetCar, folder, std::string("<v><mass mass=\"") + szMass + "\" /></v>");
        LoadText(cableCar, folder, std::string("<v><mass mass=\"") + szMass + "\" /></v>");
        EXPECT_EQ(streetCar.mass, 0.0f) << szMass;
        EXPECT_EQ(cableCar.mass, 0.0f) << szMass;
        EXPECT_EQ(messages.Count(VMessageLevel::Warning), 2) << szMass;
    }
}

} // namespace
