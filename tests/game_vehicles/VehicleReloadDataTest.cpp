// Unloading and loading a type's data again, as the console's reload does while the type's
// vehicles live: the record comes back as a fresh load would make it, and every record a vehicle
// points at (components, trailer, cameras) stays where it is and readable.
#include "VehicleDataTestSupport.h"

#include "game/vehicles/data/CableCarData.h"
#include "game/vehicles/data/StreetCarData.h"
#include "game/vehicles/data/VehicleTrailerData.h"

namespace {

const std::string FIXTURES = std::string(SOLVARA_FIXTURES) + "/vehicles";

// GoogleTest makes a new fixture object for each test, so the data directories and the records of
// one test are not shared with the next through its members.
class VehicleReloadDataTest : public ::testing::Test
{
protected:
    // Members are constructed before SetUp runs, so m_scope already exists when the directory is
    // added.
    void SetUp() override { VFileManager::Instance().AddDataDirectory(FIXTURES); }

    ScopedDataDirectories m_scope;
};

// One body serves both rail readers: the engine's tractions are for the streetcar, the grip lever
// and the railBrake child for the cable car, and the brake element carries something for each. It
// has no root element; the tests wrap it in one.
const char* const RAIL_BODY = R"(<general category="STREETCAR" vehicleNumber="3" />
    <generalData wheelRadius="30" /><frontbogie name="f" /><mass mass="20000" />
    <engine><general maxSpeed="50" /><forwardTractions numTractions="2"><traction maxSpeed="36" />
        <traction maxSpeed="72" /></forwardTractions></engine>
    <gripLever axis="1" /><brake adjustable="true"><railBrake brakeForce="5" /></brake>
    <cameras minDistance="1"><camera type="cockpit" name="c" /><camera type="chassis" name="a" /></cameras>
    <components numComponents="2"><component name="door"><data group="front" /></component>
        <component name="light" /></components>
    <sounds numSounds="1"><sound type="roll" soundname="Roll.wav" /></sounds>)";

TEST_F(VehicleReloadDataTest, UnloadThenLoadEqualsAFreshLoad)
{
    ExpectReloadReadsAsFresh<VehicleData>("Buses\\FullBus.xml", 3);
    DefinitionFolder folder;
    folder.Write("Rail.xml", std::string("<r>") + RAIL_BODY + "</r>");
    ExpectReloadReadsAsFresh<StreetCarData>("Rail.xml", 2);
    ExpectReloadReadsAsFresh<CableCarData>("Rail.xml", 2);
    // Two records that both stayed empty would also compare equal. Loading the tram once more and
    // counting its two tractions shows that the text really fills something.
    StreetCarData tram("Rail.xml");
    tram.Load();
    EXPECT_EQ(tram.forwardTractions.size(), 2u) << "the reload test reads what it means to";
}

// A field that Unload forgets could keep its old value when the changed file no longer sets it, so
// each type is compared with its state at construction.
TEST_F(VehicleReloadDataTest, UnloadReturnsEveryFieldToItsConstructionValue)
{
    ExpectUnloadGivesConstructionValues<VehicleData>("Buses\\FullBus.xml");
    DefinitionFolder folder;
    folder.Write("Rail.xml", std::string("<r>") + RAIL_BODY + "</r>");
    ExpectUnloadGivesConstructionValues<StreetCarData>("Rail.xml");
    ExpectUnloadGivesConstructionValues<CableCarData>("Rail.xml");
}

TEST_F(VehicleReloadDataTest, AReloadKeepsEveryRecordAtItsAddress)
{
    VehicleData data("Buses\\FullBus.xml");
    data.Load();
    // These are copies of the pointer lists, not references to them, so they still hold the old
    // addresses after the reload has rebuilt the lists in data.
    const std::vector<VehicleComponentData*> components = data.components;
    const std::vector<VehicleComponentData*> trailerComponents = data.trailer->components;
    VehicleTrailerData* trailerData = data.trailerData;
    VehicleData* trailer = data.trailer;
    VehicleCameraSettings* cameras = data.cameraSettings;

    data.Unload();
    data.Load();

    // Comparing the vectors compares pointers, so this checks the number, the order and the
    // addresses of the records, not what is in them.
    EXPECT_EQ(data.components, components);
    EXPECT_EQ(data.trailer, trailer);
    EXPECT_EQ(data.trailerData, trailerData);
    EXPECT_EQ(data.cameraSettings, cameras);
    EXPECT_EQ(data.trailer->components, trailerComponents);
    // Read through the pointer taken before the reload: the record at the old address holds loaded
    // values again.
    EXPECT_EQ(static_cast<VehicleDoorData*>(components[0])->name, "doorFront");
}

// Run under AddressSanitizer, a record freed by the reload is a failure where it is read.
TEST_F(VehicleReloadDataTest, RecordsOfAChangedFileStayReadableForTheVehiclesThatHoldThem)
{
    DefinitionFolder folder;
    const std::string before = R"(<v><general category="ARTICULATED_BUS" />
        <articulated hasTrailer="true" configName="Trailer.xml" trailerName="first" />
        <cameras><camera type="cockpit" name="driver" /></cameras>
        <components numComponents="3"><component name="light" /><component name="door"><data name="d1" /></component>
            <component name="wiper" /></components></v>)";
    // The second text drops the trailer, the cameras, the light and the wiper, and has two doors
    // where there was one, so records have to be reused, set aside and added in a single reload.
    const std::string after = R"(<v><general category="BUS" />
        <components numComponents="2"><component name="door"><data name="d2" /></component>
            <component name="door"><data name="d3" /></component></components></v>)";
    folder.Write("Trailer.xml",
                 R"(<t><components numComponents="1"><component name="mirror" /></components></t>)");
    folder.Write("Bus.xml", before);
    VehicleData data("Bus.xml");
    data.Load();
    const std::vector<VehicleComponentData*> held = data.components;
    VehicleComponentData* heldTrailerMirror = data.trailer->components.at(0);
    VehicleTrailerData* heldTrailerData = data.trailerData;
    VehicleData* heldTrailer = data.trailer;
    VehicleCameraSettings* heldCameras = data.cameraSettings;

    folder.Write("Bus.xml", after);
    data.Unload();
    data.Load();

    ASSERT_EQ(data.components.size(), 2u);
    // Records are matched by their kind, not by their position: the only door was at index 1 and
    // now serves as the first door at index 0. The second door finds no record left over and gets
    // another one, which is why d2 and d3 can be read side by side.
    EXPECT_EQ(data.components[0], held[1]) << "the door record is refilled in place";
    EXPECT_EQ(static_cast<VehicleDoorData*>(held[1])->name, "d2");
    EXPECT_EQ(static_cast<VehicleDoorData*>(data.components[1])->name, "d3");
    // The light and the wiper have no place in the new file, yet their records remain and keep
    // their tags, so a vehicle still holding one can tell what kind it is.
    EXPECT_EQ(held[0]->tag, VehicleComponentData::TAG_LIGHT);
    EXPECT_EQ(held[2]->tag, VehicleComponentData::TAG_WIPER);
    EXPECT_EQ(heldTrailerMirror->tag, VehicleComponentData::TAG_MIRROR);
    // A record set aside is emptied rather than left with its old values: the name was first and
    // is now empty.
    EXPECT_EQ(heldTrailerData->trailerName, "");
    EXPECT_EQ(heldTrailer->category, "");
    EXPECT_TRUE(heldTrailer->components.empty());
    EXPECT_EQ(heldCameras->slots[0].name, "");
    // The pointers in data are null although the records behind them still exist, so code asking
    // whether the type has a trailer or cameras must look at these pointers and not at one it
    // kept.
    EXPECT_EQ(data.trailer, nullptr);
    EXPECT_EQ(data.trailerData, nullptr);
    EXPECT_EQ(data.cameraSettings, nullptr);

    // With the first text back, the records set aside are taken up again instead of new ones being
    // made.
    folder.Write("Bus.xml", before);
    data.Unload();
    data.Load();
    EXPECT_EQ(data.trailer, heldTrailer);
    EXPECT_EQ(data.trailerData, heldTrailerData);
    EXPECT_EQ(heldTrailerData->trailerName, "first");
    EXPECT_EQ(data.trailer->components.at(0), heldTrailerMirror);
    EXPECT_EQ(data.cameraSettings, heldCameras);
    EXPECT_EQ(heldCameras->slots[0].name, "driver");
    // The light, door and wiper are back at their old places with their old addresses, though by
    // now there are two door records to choose from: the earlier one is taken first.
    EXPECT_EQ(data.components, held);
}

// The trailer keeps its address while its path follows the file. Had it kept the path it was made
// with, it would read First.xml again and give vehicle number 1 instead of 2.
TEST_F(VehicleReloadDataTest, AReloadedTrailerCanNameAnotherFile)
{
    DefinitionFolder folder;
    folder.Write("First.xml", R"(<t><general vehicleNumber="1" /></t>)");
    folder.Write("Second.xml", R"(<t><general vehicleNumber="2" /></t>)");
    folder.Write("Bus.xml", R"(<v><articulated hasTrailer="true" configName="First.xml" /></v>)");
    VehicleData data("Bus.xml");
    data.Load();
    VehicleData* trailer = data.trailer;
    folder.Write("Bus.xml", R"(<v><articulated hasTrailer="true" configName="Second.xml" /></v>)");
    data.Unload();
    data.Load();
    EXPECT_EQ(data.trailer, trailer);
    EXPECT_EQ(data.trailer->GetPath(), "Second.xml");
    EXPECT_EQ(data.trailer->vehicleNumber, 2);
}

} // namespace
