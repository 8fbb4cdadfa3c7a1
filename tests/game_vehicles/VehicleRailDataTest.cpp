// The streetcar and cable-car definition files: bogies, tractions in metres per second, the
// streetcar brake, the cable car's grip lever and the brakes its file names.
#include "VehicleDataTestSupport.h"

#include "game/vehicles/data/CableCarData.h"
#include "game/vehicles/data/StreetCarData.h"

namespace {

// Each value in the text differs from its neighbours within a section, so a field filled from the
// wrong attribute shows up as a wrong number or name.
TEST(VehicleRailDataTest, StreetCarFileFillsEverySection)
{
    DefinitionFolder folder;
    StreetCarData data("Tram.xml");
    LoadText(data, folder, R"(<?xml version="1.0" ?><streetcar>
        <general category="STREETCAR" vehicleNumber="21" />
        <generalData bogieOffset="0,10,20" wagonOffset="0,0,-5" wheelRadius="33" />
        <frontbogie name="bogieF" frontAxisName="axleFF" rearAxisName="axleFR" position="0,500,0"
            frontAxisPos="0,600,0" rearAxisPos="0,400,0" />
        <rearbogie name="bogieR" position="0,-500,0" />
        <transportVehicle value="true" />
        <engine>
            <general maxEngine="90000" maxSpeed="60" automaticTraction="true" motorBrakeMultiplier="0.7" />
            <forwardTractions numTractions="3">
                <traction maxForce="1000" maxSpeed="36" acceleration="0.5" bypass="0.1" />
                <traction maxForce="2000" maxSpeed="72" />
            </forwardTractions>
            <backwardTractions numTractions="1">
                <traction maxForce="500" maxSpeed="18" />
                <traction maxForce="999" />
            </backwardTractions>
        </engine>
        <brake adjustable="true" maxBrakeForce="5000" brakeDelay="0.5" maxBrakeValue="4"
            fullBrakeValue="5" emergencyBrakeValue="6" maxBrakePressure="7" brakePressureRatio="0.8" />
        <mass mass="20000" />
        <passengers maxPassengers="120" />
        <properties controllable="true" />
    </streetcar>)");

    EXPECT_EQ(data.category, "STREETCAR");
    EXPECT_EQ(data.vehicleNumber, 21);
    EXPECT_FLOAT_EQ(data.bogieOffset[2], 20.0f);
    // The file gives wagonOffset three numbers; the fourth component is not read from it and stays
    // 1, as in a homogeneous point.
    EXPECT_FLOAT_EQ(data.wagonOffset[3], 1.0f);
    EXPECT_FLOAT_EQ(data.wheelRadius, 33.0f);
    EXPECT_EQ(data.frontBogie.rearAxisName, "axleFR");
    EXPECT_FLOAT_EQ(data.frontBogie.frontAxisPos[1], 600.0f);
    // This bogie's element gives only a name and a position and leaves out the axis attributes,
    // and both given values still arrive.
    EXPECT_EQ(data.rearBogie.name, "bogieR");
    EXPECT_FLOAT_EQ(data.rearBogie.position[1], -500.0f);
    EXPECT_TRUE(data.transportVehicle && data.controllable && data.automaticTraction && data.adjustable);
    EXPECT_FLOAT_EQ(data.maxEngine, 90000.0f);
    EXPECT_FLOAT_EQ(data.maxSpeed, 60.0f) << "the common top speed stays in km/h";
    EXPECT_FLOAT_EQ(data.motorBrakeMultiplier, 0.7f);
    // numTractions says 3 but only two elements follow, and the list ends at the two that exist.
    // It is not padded with default entries, as the tires of a road vehicle are, so code may not
    // use numTractions as the length of the list.
    ASSERT_EQ(data.forwardTractions.size(), 2u);
    // Tractions are converted from the file's km/h to metres per second: 36 / 3.6 = 10, and 72 /
    // 3.6 = 20 for the next. The division can round, hence a tolerance instead of an exact value.
    EXPECT_NEAR(data.forwardTractions[0].maxSpeed, 10.0f, 1e-5f);
    EXPECT_NEAR(data.forwardTractions[1].maxSpeed, 20.0f, 1e-5f);
    EXPECT_FLOAT_EQ(data.forwardTractions[0].bypass, 0.1f);
    // Here the count is the smaller number: it says 1, so the second element, with maxForce 999,
    // is dropped. The one kept has 18 / 3.6 = 5 metres per second.
    ASSERT_EQ(data.backwardTractions.size(), 1u);
    EXPECT_NEAR(data.backwardTractions[0].maxSpeed, 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(data.brakePressureRatio, 0.8f);
    EXPECT_FLOAT_EQ(data.emergencyBrakeValue, 6.0f);
    EXPECT_FLOAT_EQ(data.mass, 20000.0f);
    EXPECT_EQ(data.maxPassengers, 120);
}

// A brake is chosen by the name of its child element under brake, and each has a fixed slot in the
// brakes array. The text names two, so the test can check filled slots and untouched ones side by
// side.
TEST(VehicleRailDataTest, CableCarFileFillsItsLeverAndTheBrakesItNames)
{
    DefinitionFolder folder;
    CableCarData data("Cable.xml");
    LoadText(data, folder, R"(<?xml version="1.0" ?><cablecar>
        <general category="CABLE_CAR" vehicleNumber="8" />
        <generalData bogieOffset="1,2,3" wheelRadius="25" />
        <gripLever axis="2" angles="-30,0,45" forwardSpeed="60" backwardSpeed="90" />
        <brake>
            <railBrake brakeForce="100" brakeDelay="0.2" leverAxis="1" minLeverAngle="-10"
                maxLeverAngle="20" leverForwardSpeed="30" leverBackwardSpeed="40" />
            <backBrake brakeForce="300" />
        </brake>
        <frontbogie name="ignored" />
        <passengers maxPassengers="60" />
    </cablecar>)");

    EXPECT_EQ(data.category, "CABLE_CAR");
    EXPECT_FLOAT_EQ(data.bogieOffset[1], 2.0f);
    EXPECT_FLOAT_EQ(data.wheelRadius, 25.0f);
    EXPECT_EQ(data.axis, 2);
    EXPECT_FLOAT_EQ(data.angles[2], 45.0f);
    EXPECT_FLOAT_EQ(data.backwardSpeed, 90.0f);
    const CableCarBrake& rail = data.brakes[CableCarData::RAIL_BRAKE];
    EXPECT_TRUE(rail.present);
    EXPECT_EQ(rail.leverAxis, 1);
    EXPECT_FLOAT_EQ(rail.maxLeverAngle, 20.0f);
    EXPECT_FLOAT_EQ(rail.leverBackwardSpeed, 40.0f);
    // The backBrake element gives a force and nothing else. Being named in the file is enough to
    // set present; no lever attributes are needed.
    EXPECT_TRUE(data.brakes[CableCarData::BACK_BRAKE].present);
    EXPECT_FLOAT_EQ(data.brakes[CableCarData::BACK_BRAKE].brakeForce, 300.0f);
    // A brake the file does not name equals a default-constructed record, so nothing from the rail
    // or back brake spills into its slot.
    EXPECT_TRUE(data.brakes[CableCarData::SLOT_BRAKE] == CableCarBrake());
    EXPECT_TRUE(data.brakes[CableCarData::PEDAL_BRAKE] == CableCarBrake());
    // The text does hold a frontbogie with a name, so the empty string here comes from the reader
    // passing over it, not from the element being absent.
    EXPECT_EQ(data.frontBogie.name, "") << "the cable-car reader never reads bogies";
    EXPECT_EQ(data.maxPassengers, 60);
}

// Every type of the reader's table, in any case, fills the slot of its index.
template <class Data> void ExpectSoundTypesFillTheirSlots(std::vector<std::string> expectedTypes)
{
    // The table is compared with a written-out list first, because the rest of this function takes
    // both its input and its expectation from the table and would pass with the entries in another
    // order.
    const std::span<const char* const> types = Data::SoundTypes();
    EXPECT_EQ(std::vector<std::string>(types.begin(), types.end()), expectedTypes);
    std::string sounds;
    // Each sound carries its own table index as its soundname, and its type in lower case. The
    // cable car's leverForward, for example, is written as leverforward with soundname 10 and has
    // to be found in sounds[10].
    for (size_t i = 0; i < types.size(); ++i)
        sounds += "<sound type=\"" + VStringUtil::ToLower(types[i]) + "\" soundname=\"" + std::to_string(i) +
                  "\" />";
    DefinitionFolder folder;
    Data data("Rail.xml");
    // numSounds is fixed at 13, the length of both tables. A longer table needs a higher number
    // here, as sounds past the count are not read.
    LoadText(data, folder,
             "<r><components numComponents=\"0\" /><sounds numSounds=\"13\">" + sounds + "</sounds></r>");
    for (size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(data.sounds[i].soundname, std::to_string(i)) << types[i];
}

TEST(VehicleRailDataTest, SoundTypesFillTheirSlots)
{
    // The slots differ between the two types: roll is slot 9 for a streetcar and slot 1 for a
    // cable car, so an index taken from one table means nothing in the other.
    ExpectSoundTypesFillTheirSlots<StreetCarData>({"dirswitch", "airswitch", "motoron", "motoroff", "stand",
                                                   "compressor", "engine", "accelerate", "deccelerate",
                                                   "roll", "ventilation", "horn", "curve"});
    ExpectSoundTypesFillTheirSlots<CableCarData>({"brake", "roll", "curve", "switch", "departure", "arrival",
                                                  "bell1x", "bell2x", "bell3x", "bell4x", "leverForward",
                                                  "leverBackward", "crossCollision"});
}

} // namespace
