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

// The fixture below registers this folder as a data directory, so the tests name their broken
// files by bare relative paths. Tests of single values write a small definition text instead and
// load that. Both kinds judge the outcome in the same two ways: by the field left in the record,
// and by the messages captured during the load.
const std::string FIXTURES = std::string(SOLVARA_FIXTURES) + "/vehicles";

// Compares the loaded record with a second one built on the same path but never loaded, so the
// expected defaults need no spelling out here and follow the constructors when those change. Only
// the base shared by the readers is compared, and each calling test checks its reader's own fields
// afterwards. The failing ASSERT leaves just this helper: the remaining paths are skipped, but the
// caller carries on.
template <class Data> void ExpectDefaultsAndOneMessage(const char* szOwner)
{
    // The last path holds backslashes and folders, and the message has to give it back exactly as
    // passed in.
    for (const char* path : {"Missing.xml", "Truncated.xml", "Malformed.xml", "Buses\\Nothing\\There.xml"}) {
        // A new capture for each path keeps the count of one below a count per file, not a running
        // total.
        MessageCapture messages;
        Data data(path);
        data.Load();
        Data fresh(path);
        ExpectSameBase(data, fresh);
        // The casts pick the equality of the shared base struct, which covers it as a whole beside
        // the helper's own comparison.
        EXPECT_TRUE(static_cast<const VehicleBaseFields&>(data) ==
                    static_cast<const VehicleBaseFields&>(fresh));
        // This must be an ASSERT, because the next two lines index the first message and an empty
        // list would be read out of bounds.
        ASSERT_EQ(messages.All().size(), 1u) << path;
        EXPECT_EQ(messages.All()[0].level, VMessageLevel::System);
        EXPECT_EQ(messages.All()[0].text, std::string(szOwner) + " - cannot open: " + path);
    }
}

class VehicleBadFileDataTest : public ::testing::Test
{
protected:
    void SetUp() override { VFileManager::Instance().AddDataDirectory(FIXTURES); }

    // As a member it is constructed before SetUp adds the directory and destroyed after the test
    // body has finished.
    ScopedDataDirectories m_scope;
};

TEST_F(VehicleBadFileDataTest, RoadVehicleReader)
{
    ExpectDefaultsAndOneMessage<VehicleData>("VehicleData");
    VehicleData data("Truncated.xml");
    data.Load();
    // The helper saw only the base fields. This compares the road vehicle's own part with a
    // value-initialised struct, so a reader that filled some fields before giving up on the
    // truncated file would fail here.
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

// These values cannot be read as what their field needs: a word, nan, inf, two numbers for a
// vector of at least three, a list with a letter in it, a decimal comma and an unknown boolean.
// Each must leave its field as constructed, although the XML around it is well formed.
TEST_F(VehicleBadFileDataTest, ValuesThatAreNotNumbersKeepTheirDefaults)
{
    DefinitionFolder folder;
    VehicleData data("Bad.xml");
    LoadText(data, folder, R"(<v><general vehicleNumber="twelve" /><mass mass="nan" massCenterOffset="1,2" />
        <engine><general maxSpeed="inf" /><gears numForwardGears="2" forwardGears="1,x" /></engine>
        <tires numTires="1"><tire radius="1,5" canBrake="maybe" /></tires></v>)");
    // Never loaded, so it holds the construction values that the fields are compared with.
    const VehicleData defaults("Defaults.xml");
    EXPECT_EQ(data.vehicleNumber, defaults.vehicleNumber);
    EXPECT_EQ(data.mass, defaults.mass);
    EXPECT_EQ(data.massCenterOffset[0], defaults.massCenterOffset[0]);
    EXPECT_EQ(data.maxSpeed, defaults.maxSpeed);
    // The two gears the count asks for, each 0: the list did not read.
    EXPECT_EQ(data.forwardGears, std::vector<float>(2, 0.0f));
    // The count alone creates the tire, even though neither of its attributes can be read. The
    // ASSERT guards the index in the next line.
    ASSERT_EQ(data.tires.size(), 1u);
    EXPECT_TRUE(data.tires[0] == VehicleTireData());
}

// A bus's definition with real values, and one of them given as the case says.
std::string BusWith(const std::string& attribute, const std::string& value)
{
    // Each key is an attribute name that occurs once in the text built below. To cover another
    // attribute, add it both here and in the returned string.
    std::map<std::string, std::string> values = {
        {"mass", "12500"},     {"massCenterOffset", "-90,0,95"}, {"radius", "52"},
        {"suspension", "15"},  {"springRestitution", "76000"},   {"springDamping", "5100"},
        {"maxTorque", "5000"}, {"forwardGears", "3.4,1.0"},      {"backwardGears", "-3.8"},
        {"maxRpm", "2300"},    {"differentialRatio", "4.7"},     {"torqueCurve1", "1200,4000"},
    };
    // A name that is not in the table would be inserted here without ever reaching the text, and
    // its case would then load the unchanged bus.
    values[attribute] = value;
    // Gives one attribute with a leading space, for example ` mass="12500"`, so that the pieces
    // can follow an element name or each other directly. A misspelt name yields an empty value
    // rather than an error, because operator[] inserts the missing key.
    auto a = [&](const char* szName) { return std::string(" ") + szName + "=\"" + values[szName] + "\""; };
    // The gear counts are fixed at two forward and one backward, so a case that replaces a gear
    // list has to keep to that number of entries.
    return "<v><general category=\"BUS\" /><mass" + a("mass") + a("massCenterOffset") +
           " /><tires numTires=\"1\"><tire name=\"w\"" + a("radius") + a("suspension") +
           a("springRestitution") + a("springDamping") + " /></tires><engine><general" + a("maxTorque") +
           " /><gears numForwardGears=\"2\" numBackwardGears=\"1\"" + a("forwardGears") + a("backwardGears") +
           " /><motor" + a("maxRpm") + a("differentialRatio") + a("torqueCurve1") + " /></engine></v>";
}

// Changes one attribute of an otherwise plausible bus per case and checks the field, the number of
// warnings and the start of the warning's text. The accepted rows show that the check does not
// simply refuse everything: a radius of 52 loads, while 0 and 1e30 do not.
TEST_F(VehicleBadFileDataTest, AValueNoRealVehicleHasKeepsItsDefaultWithOneWarningNamingTheFile)
{
    using Field = std::function<float(const VehicleData&)>;
    // The accessors use at(), which throws when the tire or gear is missing, where plain indexing
    // would read outside the vector.
    const Field tireRadius = [](const VehicleData& d) { return d.tires.at(0).radius; };
    const Field mass = [](const VehicleData& d) { return d.mass; };
    // Looks at the first gear while its case spoils the second: with "3.4,0" the valid 3.4 must
    // not survive either, so the result is 0.
    const Field firstGear = [](const VehicleData& d) { return d.forwardGears.at(0); };
    // A reverse ratio has to be negative: "-3.8" is the bus's normal value, and the same number
    // without its sign is refused.
    const Field reverse = [](const VehicleData& d) { return d.backwardGears.at(0); };
    const Field centreHeight = [](const VehicleData& d) { return d.massCenterOffset[2]; };
    // Reads the second number of the pair. In "1e38,4000" that number is acceptable by itself, yet
    // 0 is expected, because a bad first number refuses the whole pair.
    const Field curveTorque = [](const VehicleData& d) { return d.torqueCurve1[1]; };
    const struct
    {
        const char* szAttribute;
        const char* szValue;
        Field field;
        // Refused rows all expect 0 here, so a default that is changed to something else has to be
        // changed in these rows too.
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
    // Folder, capture and record are new for each case, so neither a value nor a warning carries
    // over from the one before.
    for (const auto& c : cases) {
        DefinitionFolder folder;
        MessageCapture messages;
        VehicleData data("Bus.xml");
        LoadText(data, folder, BusWith(c.szAttribute, c.szValue));
        const std::string label = std::string(c.szAttribute) + "=" + c.szValue;
        // Exact comparison is fine here, since 0, 52, 1000 and 100000 are all represented exactly
        // as floats.
        EXPECT_EQ(c.field(data), c.fLoaded) << label;
        // Accepted values must stay silent. A wrong count ends the whole test, which also keeps
        // back() below from being called on an empty list.
        ASSERT_EQ(messages.Count(VMessageLevel::Warning), c.bRefused ? 1 : 0) << label;
        if (c.bRefused) {
            // Takes the last message captured, so the warning has to be the final thing the load
            // reports.
            const std::string& text = messages.All().back().text;
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix: for the radius it is "VehicleData - radius".
            EXPECT_EQ(text.rfind("VehicleData - " + std::string(c.szAttribute), 0), 0u) << text;
            EXPECT_NE(text.find("Bus.xml"), std::string::npos) << text;
        }
        // The rest of the file stands.
        if (std::string(c.szAttribute) != "differentialRatio") {
            // The ratio stands in the last element of the text, so finding 4.7 shows that a
            // refused value did not stop the rest from being read. The case that replaces the
            // ratio itself is left out.
            EXPECT_EQ(data.differentialRatio, 4.7f) << label;
        }
    }
}

// Zero, a negative and an absurdly large mass are refused by both rail readers. The two loads
// share one capture, so the expected count of two means one warning from each.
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

// The definition of one reader whose only value is the attribute in the element the pattern gives
// ("%" stands for it), and the field it lands in.
using Loaded = std::function<float(const std::string& text)>;
// Hides the reader's type behind a plain function from text to number, which lets one table hold
// cases for all three readers. Template deduction cannot see through a lambda to the std::function
// parameter, so callers have to name Data themselves.
template <class Data> Loaded Loading(std::function<float(const Data&)> field)
{
    // The accessor is captured by value because the returned function outlives this call. Each run
    // builds its own record and returns a copied number, so nothing refers to the record
    // afterwards.
    return [field](const std::string& text) {
        DefinitionFolder folder;
        // The loop at the end of the file looks for this name in the warnings, so the two must
        // stay the same.
        Data data("Ranged.xml");
        LoadText(data, folder, text);
        return field(data);
    };
}

const char* const BRAKE = "<brake %/>";
// The count of one is needed for a tire to exist at all; without it the accessors' at(0) would
// throw.
const char* const TIRE = "<tires numTires=\"1\"><tire %/></tires>";
// The trailer accessors dereference trailerData without a check, so the pattern has to declare a
// trailer whatever attribute is being tried.
const char* const TRAILER = "<articulated hasTrailer=\"true\" %/>";
const char* const RAIL_WHEELS = "<generalData %/>";
const char* const RAIL_BRAKE = "<brake><railBrake %/></brake>";

// Works like the bus test, but with a text that holds nothing except the element and attribute
// under test. A field's result therefore cannot depend on other values in the definition.
TEST_F(VehicleBadFileDataTest, BrakesFrictionTrailersAndRailWheelsOutsideARealVehiclesRangeKeepTheirDefaults)
{
    const Loaded maxBrake = Loading<VehicleData>([](const VehicleData& d) { return d.maxBrake; });
    const Loaded handBrake = Loading<VehicleData>([](const VehicleData& d) { return d.maxHandBrake; });
    const Loaded retarder = Loading<VehicleData>([](const VehicleData& d) { return d.retarderBrake; });
    // Only the third speed is read, and the refused rows put their bad number there: "1,2,-3"
    // gives 0 and "1,2,3" gives 3.
    const Loaded brakeSpeed = Loading<VehicleData>([](const VehicleData& d) { return d.brakeSpeed[2]; });
    const Loaded frontFriction =
        Loading<VehicleData>([](const VehicleData& d) { return d.tires.at(0).frontFriction; });
    const Loaded sideFriction =
        Loading<VehicleData>([](const VehicleData& d) { return d.tires.at(0).sideFriction; });
    const Loaded tireBrake =
        Loading<VehicleData>([](const VehicleData& d) { return d.tires.at(0).maxBrakeForce; });
    // Takes a pointer to the member, so each trailer row can name its field directly instead of
    // needing an accessor of its own.
    auto trailer = [](float VehicleTrailerData::*field) {
        return Loading<VehicleData>([field](const VehicleData& d) { return d.trailerData->*field; });
    };
    // The same for the vector members, of which only the first component is returned. Rows using
    // it must therefore put the telling number first, as "-620,0,95" does to give -620.
    auto trailerPoint = [](float(VehicleTrailerData::*point)[4]) {
        return Loading<VehicleData>([point](const VehicleData& d) { return (d.trailerData->*point)[0]; });
    };
    const Loaded streetCarWheel =
        Loading<StreetCarData>([](const StreetCarData& d) { return d.wheelRadius; });
    const Loaded cableCarWheel = Loading<CableCarData>([](const CableCarData& d) { return d.wheelRadius; });
    auto streetCarBrake = [](float StreetCarDataFields::*field) {
        return Loading<StreetCarData>([field](const StreetCarData& d) { return d.*field; });
    };
    // Reads the first brake, which is where the single railBrake element of the pattern lands.
    auto cableCarBrake = [](float CableCarBrake::*field) {
        return Loading<CableCarData>([field](const CableCarData& d) { return d.brakes[0].*field; });
    };
    const struct
    {
        const char* szOwner;
        const char* szPattern;
        const char* szAttribute;
        const char* szValue;
        Loaded loaded;
        float fLoaded; // the default when refused
        // Kept apart from the expected number because a default can also remain without a warning:
        // "nan" for maxHandBrake is not read as a number, so it leaves 0 silently, while 1e38 is
        // read, found out of range and reported.
        bool bRefused;
    } cases[] = {
        {"VehicleData", BRAKE, "maxBrake", "1e38", maxBrake, 0, true},
        {"VehicleData", BRAKE, "maxBrake", "-15000", maxBrake, 0, true},
        {"VehicleData", BRAKE, "maxBrake", "15000", maxBrake, 15000, false},
        {"VehicleData", BRAKE, "maxHandBrake", "1e38", handBrake, 0, true},
        {"VehicleData", BRAKE, "maxHandBrake", "nan", handBrake, 0, false}, // not a number: not read
        {"VehicleData", BRAKE, "maxHandBrake", "30000", handBrake, 30000, false},
        {"VehicleData", BRAKE, "retarderBrake", "-1", retarder, 0, true},
        {"VehicleData", BRAKE, "retarderBrake", "8000", retarder, 8000, false},
        {"VehicleData", BRAKE, "brakeSpeed", "0.5,1,1e38", brakeSpeed, 0, true},
        {"VehicleData", BRAKE, "brakeSpeed", "1,2,-3", brakeSpeed, 0, true},
        {"VehicleData", BRAKE, "brakeSpeed", "1,2,3", brakeSpeed, 3, false},
        {"VehicleData", TIRE, "frontFriction", "1e38", frontFriction, 0, true},
        {"VehicleData", TIRE, "frontFriction", "-1", frontFriction, 0, true},
        {"VehicleData", TIRE, "frontFriction", "1.1", frontFriction, 1.1f, false},
        {"VehicleData", TIRE, "sideFriction", "-0.5", sideFriction, 0, true},
        {"VehicleData", TIRE, "sideFriction", "1.2", sideFriction, 1.2f, false},
        {"VehicleData", TIRE, "maxBrakeForce", "1e38", tireBrake, 0, true},
        {"VehicleData", TIRE, "maxBrakeForce", "-1", tireBrake, 0, true},
        {"VehicleData", TIRE, "maxBrakeForce", "1", tireBrake, 1, false},
        {"VehicleData", TRAILER, "trailerMass", "-6500", trailer(&VehicleTrailerData::trailerMass), 0, true},
        {"VehicleData", TRAILER, "trailerMass", "1e38", trailer(&VehicleTrailerData::trailerMass), 0, true},
        {"VehicleData", TRAILER, "trailerMass", "6500", trailer(&VehicleTrailerData::trailerMass), 6500,
         false},
        {"VehicleData", TRAILER, "massCenterOffset", "1e30,0,95",
         trailerPoint(&VehicleTrailerData::massCenterOffset), 0, true},
        {"VehicleData", TRAILER, "anchor", "-1e30,0,95", trailerPoint(&VehicleTrailerData::anchor), 0, true},
        {"VehicleData", TRAILER, "anchor", "-620,0,95", trailerPoint(&VehicleTrailerData::anchor), -620,
         false},
        {"VehicleData", TRAILER, "axis", "1e38,0,1", trailerPoint(&VehicleTrailerData::axis), 0, true},
        {"VehicleData", TRAILER, "swingAxis", "-2,0,0", trailerPoint(&VehicleTrailerData::swingAxis), 0,
         true},
        {"VehicleData", TRAILER, "swingAxis", "-1,0,0", trailerPoint(&VehicleTrailerData::swingAxis), -1,
         false},
        {"VehicleData", TRAILER, "minTwistAngle", "-1e38", trailer(&VehicleTrailerData::minTwistAngle), 0,
         true},
        {"VehicleData", TRAILER, "minTwistAngle", "-45", trailer(&VehicleTrailerData::minTwistAngle), -45,
         false},
        {"VehicleData", TRAILER, "maxTwistAngle", "400", trailer(&VehicleTrailerData::maxTwistAngle), 0,
         true},
        {"VehicleData", TRAILER, "maxSwingAngle", "-6", trailer(&VehicleTrailerData::maxSwingAngle), 0, true},
        {"VehicleData", TRAILER, "maxSwingAngle", "6", trailer(&VehicleTrailerData::maxSwingAngle), 6, false},
        {"VehicleData", TRAILER, "swingSpring", "-20000", trailer(&VehicleTrailerData::swingSpring), 0, true},
        {"VehicleData", TRAILER, "swingSpring", "20000", trailer(&VehicleTrailerData::swingSpring), 20000,
         false},
        {"VehicleData", TRAILER, "swingDamper", "1e38", trailer(&VehicleTrailerData::swingDamper), 0, true},
        {"StreetCarData", RAIL_WHEELS, "wheelRadius", "0", streetCarWheel, 0, true},
        {"StreetCarData", RAIL_WHEELS, "wheelRadius", "1e38", streetCarWheel, 0, true},
        {"StreetCarData", RAIL_WHEELS, "wheelRadius", "34", streetCarWheel, 34, false},
        {"CableCarData", RAIL_WHEELS, "wheelRadius", "-25", cableCarWheel, 0, true},
        {"CableCarData", RAIL_WHEELS, "wheelRadius", "25", cableCarWheel, 25, false},
        {"StreetCarData", BRAKE, "maxBrakeForce", "1e38", streetCarBrake(&StreetCarDataFields::maxBrakeForce),
         0, true},
        {"StreetCarData", BRAKE, "maxBrakeForce", "90000",
         streetCarBrake(&StreetCarDataFields::maxBrakeForce), 90000, false},
        {"StreetCarData", BRAKE, "brakeDelay", "-0.4", streetCarBrake(&StreetCarDataFields::brakeDelay), 0,
         true},
        {"StreetCarData", BRAKE, "maxBrakeValue", "1e38", streetCarBrake(&StreetCarDataFields::maxBrakeValue),
         0, true},
        {"StreetCarData", BRAKE, "fullBrakeValue", "-6", streetCarBrake(&StreetCarDataFields::fullBrakeValue),
         0, true},
        {"StreetCarData", BRAKE, "emergencyBrakeValue", "7",
         streetCarBrake(&StreetCarDataFields::emergencyBrakeValue), 7, false},
        {"StreetCarData", BRAKE, "maxBrakePressure", "1e38",
         streetCarBrake(&StreetCarDataFields::maxBrakePressure), 0, true},
        {"StreetCarData", BRAKE, "brakePressureRatio", "-0.5",
         streetCarBrake(&StreetCarDataFields::brakePressureRatio), 0, true},
        {"StreetCarData", BRAKE, "brakePressureRatio", "0.5",
         streetCarBrake(&StreetCarDataFields::brakePressureRatio), 0.5f, false},
        {"CableCarData", RAIL_BRAKE, "brakeForce", "1e38", cableCarBrake(&CableCarBrake::brakeForce), 0,
         true},
        {"CableCarData", RAIL_BRAKE, "brakeForce", "30000", cableCarBrake(&CableCarBrake::brakeForce), 30000,
         false},
        {"CableCarData", RAIL_BRAKE, "brakeDelay", "-1", cableCarBrake(&CableCarBrake::brakeDelay), 0, true},
        {"CableCarData", RAIL_BRAKE, "minLeverAngle", "-1e38", cableCarBrake(&CableCarBrake::minLeverAngle),
         0, true},
        {"CableCarData", RAIL_BRAKE, "maxLeverAngle", "25", cableCarBrake(&CableCarBrake::maxLeverAngle), 25,
         false},
        {"CableCarData", RAIL_BRAKE, "leverForwardSpeed", "-50",
         cableCarBrake(&CableCarBrake::leverForwardSpeed), 0, true},
        {"CableCarData", RAIL_BRAKE, "leverBackwardSpeed", "1e38",
         cableCarBrake(&CableCarBrake::leverBackwardSpeed), 0, true},
    };
    for (const auto& c : cases) {
        std::string text = c.szPattern;
        // Puts the attribute in place of the mark: "<brake %/>" becomes `<brake maxBrake="15000"
        // />`. Every pattern needs its mark, since replace throws when find comes back with npos.
        text.replace(text.find('%'), 1, std::string(c.szAttribute) + "=\"" + c.szValue + "\" ");
        const std::string label = std::string(c.szOwner) + " " + c.szAttribute + "=" + c.szValue;
        // Has to exist before the next line, because the load happens inside that check.
        MessageCapture messages;
        EXPECT_EQ(c.loaded("<v>" + text + "</v>"), c.fLoaded) << label;
        EXPECT_EQ(messages.Count(VMessageLevel::Warning), c.bRefused ? 1 : 0) << label;
        // Goes through all messages and skips other levels, so the wording is checked on every
        // warning even when the count above was wrong.
        for (const auto& message : messages.All()) {
            if (message.level != VMessageLevel::Warning)
                continue;
            EXPECT_EQ(message.text.rfind(std::string(c.szOwner) + " - " + c.szAttribute, 0), 0u)
                << message.text;
            // The warning has to state the accepted range as "... to ...", besides naming the
            // attribute and the file.
            EXPECT_NE(message.text.find(" to "), std::string::npos) << message.text;
            EXPECT_NE(message.text.find("Ranged.xml"), std::string::npos) << message.text;
        }
    }
}

} // namespace
