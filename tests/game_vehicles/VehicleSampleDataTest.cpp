// The sample data set's definition files: each reads with its reader without a message, has the
// sections its vehicle kind needs, and reads the same after a reload.
#include "VehicleDataTestSupport.h"
#include "game_ui/IBISTestSupport.h"

#include "game/vehicles/data/CableCarData.h"
#include "game/vehicles/data/StreetCarData.h"
#include "game/vehicles/data/VehicleDriverDisplayData.h"
#include "game/vehicles/data/VehicleIBISData.h"
#include "game/vehicles/data/VehicleMatrixDisplayData.h"
#include "game/vehicles/data/VehicleTrailerData.h"
#include "support/MessageCapture.h"

#include <tinyxml.h>

#include <algorithm>
#include <set>

namespace {

// Runs the real readers over the sample files and compares the records they fill with the values
// the samples are known to hold. The fixture adds the sample data directory before each test and
// holds one message capture for the whole test. Nothing here empties that capture between files,
// so a message from an early file in a loop also fails the checks of the later ones. The helpers
// below the class count components by tag and list door groups, for road vehicles, streetcar and
// cable car alike.
class VehicleSampleDataTest : public ::testing::Test
{
protected:
    void SetUp() override { VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR); }

    // Loads the record itself, so callers hand over a fresh one and must not load it first. It is
    // a template because the road vehicle, streetcar and cable car records are separate types with
    // the same fields.
    template <class Data> void ExpectReadsQuietly(Data& data)
    {
        data.Load();
        // The streamed text is evaluated only when the check fails, that is when there is at least
        // one message, so front() is not reached on an empty list.
        EXPECT_EQ(m_messages.All().size(), 0u) << data.GetPath() << ": " << m_messages.All().front().text;
        EXPECT_FALSE(data.category.empty()) << data.GetPath();
        // Asserted, not expected, because the next check reads through the pointer.
        ASSERT_NE(data.cameraSettings, nullptr) << data.GetPath();
        EXPECT_FALSE(data.cameraSettings->slots[0].name.empty()) << data.GetPath();
        EXPECT_FALSE(data.components.empty()) << data.GetPath();
        // One named sound is enough; entries without a file are allowed.
        EXPECT_TRUE(std::any_of(data.sounds.begin(), data.sounds.end(), [](const VehicleSoundData& s) {
            return !s.soundname.empty();
        })) << data.GetPath();
    }

    ScopedDataDirectories m_scope;
    MessageCapture m_messages;
};

// Compares the tag stored in the record, not its C++ type, and reads through each pointer, so the
// list must hold no null entries.
int CountTag(const VehicleBaseData& data, uint32_t tag)
{
    return int(std::count_if(data.components.begin(), data.components.end(),
                             [tag](const VehicleComponentData* c) { return c->tag == tag; }));
}

// Gives one entry per door in the order of the file, duplicates kept. Comparing with {1, 2}
// therefore fixes the number of doors, their groups and their order: a further door in group 2
// would give {1, 2, 2} and fail.
std::vector<int> DoorGroups(const VehicleBaseData& data)
{
    std::vector<int> groups;
    for (const VehicleComponentData* c : data.components)
        if (const auto* door = dynamic_cast<const VehicleDoorData*>(c))
            groups.push_back(door->group);
    return groups;
}

TEST_F(VehicleSampleDataTest, RoadVehicles)
{
    const struct
    {
        const char* path;
        const char* category;
        bool bTransport;
        bool bControllable; // the player's
        int bowCollectors;
    } samples[] = {
        {"Prefabs\\Vehicles\\Cars\\CityBus.xml", "BUS", true, true, 0},
        {"Prefabs\\Vehicles\\Cars\\ArticulatedBus.xml", "ARTICULATED_BUS", true, true, 0},
        {"Prefabs\\Vehicles\\Cars\\TrolleyBus.xml", "TROLLEY_BUS", true, true, 1},
        {"Prefabs\\AI_Vehicles\\Cars\\Sedan.xml", "CAR", false, false, 0},
        {"Prefabs\\Vehicles\\Cars\\Pickup.xml", "PICKUP", false, true, 0},
    };
    for (const auto& sample : samples) {
        VehicleData data(sample.path);
        // Either branch loads the record exactly once. The cars and the pickup skip the camera,
        // component and sound checks, which are asked of the transport vehicles only.
        if (sample.bTransport)
            ExpectReadsQuietly(data);
        else
            data.Load();
        EXPECT_EQ(m_messages.All().size(), 0u) << sample.path;
        EXPECT_EQ(data.category, sample.category);
        EXPECT_EQ(data.transportVehicle, sample.bTransport);
        EXPECT_EQ(data.controllable, sample.bControllable) << sample.path;
        // The articulated bus counts four here as well, since the two tires of its trailer stand
        // in the trailer's own record.
        EXPECT_EQ(data.numTires, 4) << sample.path;
        EXPECT_GT(data.numForwardGears, 0) << sample.path;
        // One shift-up limit for each forward gear. The check above that there is a gear at all
        // keeps two empty counts from passing as equal.
        EXPECT_EQ(data.maxRpmToGearUp.size(), size_t(data.numForwardGears));
        EXPECT_GT(data.maxSpeed, 0.0f);
        EXPECT_EQ(CountTag(data, VehicleComponentData::TAG_BOW_COLLECTOR), sample.bowCollectors)
            << sample.path;
        if (sample.bTransport) {
            EXPECT_EQ(DoorGroups(data), (std::vector<int>{1, 2})) << sample.path;
            EXPECT_GT(data.minDoorPressure, 0.0f);
        }
    }
}

// Each bus has its three destination displays and its driver display, with fonts and pictures
// that are in the data set.
TEST_F(VehicleSampleDataTest, TheBusesDisplaysNameFontsAndPicturesOfTheDataSet)
{
    for (const char* path :
         {"Prefabs\\Vehicles\\Cars\\CityBus.xml", "Prefabs\\Vehicles\\Cars\\ArticulatedBus.xml",
          "Prefabs\\Vehicles\\Cars\\TrolleyBus.xml"}) {
        VehicleData data(path);
        data.Load();
        // Collected in file order, so the comparison after the loop demands exactly three
        // displays, listed front, side, back.
        std::vector<std::string> surfaces;
        for (const VehicleComponentData* c : data.components) {
            if (const auto* pMatrix = dynamic_cast<const VehicleMatrixDisplayData*>(c)) {
                surfaces.push_back(pMatrix->name);
                EXPECT_TRUE(VFileManager::Instance().DataFileExists(pMatrix->font))
                    << path << ": " << pMatrix->font;
            }
            // The table pairs each texture's name with a pointer to its member, so a texture added
            // to the table is checked here without a change to the test.
            if (const auto* pDriver = dynamic_cast<const VehicleDriverDisplayData*>(c))
                for (const auto& texture : VehicleDriverDisplayData::TEXTURES)
                    EXPECT_TRUE(VFileManager::Instance().DataFileExists(pDriver->*texture.field))
                        << path << ": " << texture.name << " " << pDriver->*texture.field;
        }
        EXPECT_EQ(surfaces, (std::vector<std::string>{"matrix_front", "matrix_side", "matrix_back"})) << path;
        // Needed besides the loop, which would check nothing and pass if a bus had no driver
        // display.
        EXPECT_EQ(CountTag(data, VehicleComponentData::TAG_DRIVER_DISPLAY), 1) << path;
        EXPECT_EQ(m_messages.All().size(), 0u) << path;
    }
}

// The buses' and the streetcar's IBIS device names its node, that node's screen surface, the
// camera that looks at it and a layout of the data set that is an IBIS screen with every field
// and key.
TEST_F(VehicleSampleDataTest, TheIBISDevicesNameTheirNodeScreenCameraAndALayoutOfTheDataSet)
{
    VehicleData cityBus("Prefabs\\Vehicles\\Cars\\CityBus.xml");
    VehicleData articulatedBus("Prefabs\\Vehicles\\Cars\\ArticulatedBus.xml");
    VehicleData trolleyBus("Prefabs\\Vehicles\\Cars\\TrolleyBus.xml");
    StreetCarData streetCar("Prefabs\\Vehicles\\StreetCars\\StreetCar.xml");
    // The list type is spelled out because the addresses of a VehicleData and a StreetCarData have
    // different types, from which the compiler can't deduce a common one.
    for (VehicleBaseData* pData :
         std::initializer_list<VehicleBaseData*>{&cityBus, &articulatedBus, &trolleyBus, &streetCar}) {
        pData->Load();
        const std::string path = pData->GetPath();
        // With exactly one tagged component, it doesn't matter that the search below keeps the
        // last match.
        ASSERT_EQ(CountTag(*pData, VehicleComponentData::TAG_IBIS), 1) << path;
        const VehicleIBISData* pIBIS = nullptr;
        for (const VehicleComponentData* c : pData->components)
            if (const auto* p = dynamic_cast<const VehicleIBISData*>(c))
                pIBIS = p;
        // Catches a component that carries the tag but was not made as the IBIS record class.
        ASSERT_NE(pIBIS, nullptr) << path;
        EXPECT_EQ(pIBIS->name, "ibis") << path;
        EXPECT_EQ(pIBIS->surface, "screen") << path;
        EXPECT_EQ(pIBIS->camera, "camIBIS") << path;
        std::string layout;
        // Stops the test when the layout can't be read, as the checks below would have no text to
        // parse.
        ASSERT_TRUE(VFileManager::Instance().ReadFile(pIBIS->dialog, layout))
            << path << ": " << pIBIS->dialog;
        TiXmlDocument document;
        document.Parse(layout.c_str());
        const TiXmlElement* pDialog = document.RootElement();
        // The result of Parse isn't asked for; text without a root element shows here as a null
        // pointer.
        ASSERT_NE(pDialog, nullptr) << pIBIS->dialog;
        // EXPECT_STREQ accepts a null pointer, so a missing attribute fails the check and doesn't
        // crash.
        EXPECT_STREQ(pDialog->Attribute("class"), "IBISDialog");
        EXPECT_STREQ(pDialog->Attribute("size"), "1024,512");
        std::set<std::string> controls;
        // Visits only the direct children of the dialog. A control without a name goes in as an
        // empty string, because a std::string can't be built from a null pointer.
        for (const TiXmlElement* e = pDialog->FirstChildElement("control"); e;
             e = e->NextSiblingElement("control"))
            controls.insert(e->Attribute("name") ? e->Attribute("name") : "");
        // A set counts 0 or 1, so 1 means that the control is there.
        for (const char* szName :
             {"DISPLAY_TEXT", "DISPLAY_LINE", "DISPLAY_TOUR", "DISPLAY_ZONE", "DISPLAY_CODE"})
            EXPECT_EQ(controls.count(szName), 1u) << szName;
        for (const char* szKey : kIBISKeys)
            EXPECT_EQ(controls.count(szKey), 1u) << szKey;
        EXPECT_EQ(m_messages.All().size(), 0u) << path;
    }
}

TEST_F(VehicleSampleDataTest, TheTrolleyBusNamesItsWireNetwork)
{
    VehicleData data("Prefabs\\Vehicles\\Cars\\TrolleyBus.xml");
    data.Load();
    EXPECT_EQ(data.trolleyRoute, "Routes\\TrolleyBus\\TrolleyBus.xml");
    // Sounds are found by position; the label tells which one index 33 is when the check fails.
    EXPECT_FALSE(data.sounds[33].soundname.empty()) << "bowLost";
}

TEST_F(VehicleSampleDataTest, TheArticulatedBusReadsItsTrailersFile)
{
    VehicleData data("Prefabs\\Vehicles\\Cars\\ArticulatedBus.xml");
    data.Load();
    EXPECT_EQ(m_messages.All().size(), 0u);
    // The bus's record holds two things: trailerData, which names the trailer's file, and trailer,
    // the record read from that file. Both are checked before use.
    ASSERT_NE(data.trailerData, nullptr);
    EXPECT_EQ(data.trailerData->configName, "Prefabs\\Vehicles\\Cars\\ArticulatedBus_Trailer.xml");
    ASSERT_NE(data.trailer, nullptr);
    EXPECT_EQ(data.trailer->category, "ARTICULATED_BUS");
    EXPECT_EQ(data.trailer->numTires, 2);
    // The trailer has a door in group 2 only, while the bus's own record lists groups 1 and 2, so
    // group 2 occurs in both parts.
    EXPECT_EQ(DoorGroups(*data.trailer), std::vector<int>{2});
    // The chain ends after one trailer.
    EXPECT_EQ(data.trailer->trailer, nullptr);
}

TEST_F(VehicleSampleDataTest, StreetCar)
{
    StreetCarData data("Prefabs\\Vehicles\\StreetCars\\StreetCar.xml");
    ExpectReadsQuietly(data);
    EXPECT_EQ(data.category, "STREETCAR");
    EXPECT_FALSE(data.frontBogie.name.empty());
    EXPECT_FALSE(data.rearBogie.name.empty());
    EXPECT_FALSE(data.forwardTractions.empty());
    EXPECT_FALSE(data.backwardTractions.empty());
    // The same door layout as the buses: one door in group 1, then one in group 2.
    EXPECT_EQ(DoorGroups(data), (std::vector<int>{1, 2}));
    EXPECT_EQ(CountTag(data, VehicleComponentData::TAG_BOW_COLLECTOR), 1);
    EXPECT_EQ(CountTag(data, VehicleComponentData::TAG_IBIS), 1);
}

TEST_F(VehicleSampleDataTest, CableCar)
{
    CableCarData data("Prefabs\\Vehicles\\CableCars\\CableCar_California.xml");
    ExpectReadsQuietly(data);
    EXPECT_EQ(data.category, "CABLE_CAR");
    // Every brake in the record must be given by the file; one left out would fail.
    for (const CableCarBrake& brake : data.brakes)
        EXPECT_TRUE(brake.present);
    // The helper looks only at the first camera slot, so the brakeman's is checked here.
    EXPECT_FALSE(data.cameraSettings->slots[7].name.empty()) << "brakeman";
    EXPECT_EQ(DoorGroups(data), (std::vector<int>{1, 2}));
}

TEST_F(VehicleSampleDataTest, EverySampleReadsTheSameAfterAReload)
{
    for (const char* path :
         {"Prefabs\\Vehicles\\Cars\\CityBus.xml", "Prefabs\\Vehicles\\Cars\\ArticulatedBus.xml",
          "Prefabs\\Vehicles\\Cars\\TrolleyBus.xml", "Prefabs\\AI_Vehicles\\Cars\\Sedan.xml"})
        ExpectReloadReadsAsFresh<VehicleData>(path);
    // The path doesn't tell the record type, so each kind of vehicle names its own reader.
    ExpectReloadReadsAsFresh<StreetCarData>("Prefabs\\Vehicles\\StreetCars\\StreetCar.xml");
    ExpectReloadReadsAsFresh<CableCarData>("Prefabs\\Vehicles\\CableCars\\CableCar_California.xml");
    // Checked once at the end, which covers the loads of all the files above.
    EXPECT_EQ(m_messages.All().size(), 0u);
}

} // namespace
