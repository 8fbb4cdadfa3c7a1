// The "components" section in all three readers: which names each reader knows and the tag it
// gives them, a door's data and group, counts that run short, and the sounds that need the section.
#include "VehicleDataTestSupport.h"

#include "game/vehicles/data/CableCarData.h"
#include "game/vehicles/data/StreetCarData.h"
#include "game/vehicles/data/VehicleKneelingData.h"
#include "game/vehicles/data/VehicleLiftingData.h"
#include "support/MessageCapture.h"

#include <memory>

namespace {

using Reader = VehicleDefinitionFile::Reader;
using Data = VehicleComponentData;

// The body holds whole sections, which are placed directly under the root element. The result is
// already loaded and comes back as the base type, so a test that needs a reader's own fields has
// to cast it.
std::unique_ptr<VehicleBaseData> LoadFile(Reader reader, const DefinitionFolder& folder,
                                          const std::string& body)
{
    std::unique_ptr<VehicleBaseData> data;
    if (reader == Reader::Road)
        data = std::make_unique<VehicleData>("Components.xml");
    else if (reader == Reader::StreetCar)
        data = std::make_unique<StreetCarData>("Components.xml");
    else
        data = std::make_unique<CableCarData>("Components.xml");
    folder.Write("Components.xml", "<?xml version=\"1.0\" ?><v>" + body + "</v>");
    data->Load();
    return data;
}

// The count of 1 has to be there, because it limits how many entries are read. The second argument
// is the XML inside the component element; left empty, it gives a component without a data
// element.
std::string OneComponent(const std::string& name, const std::string& data = "")
{
    return "<components numComponents=\"1\"><component name=\"" + name + "\">" + data +
           "</component></components>";
}

TEST(VehicleComponentDataTest, EachReaderKnowsItsNamesInAnyCase)
{
    // Zero marks a name the reader does not know. The test then expects no component at all, not
    // one whose tag is zero.
    constexpr uint32_t NONE = 0;
    // Several names appear in odd or repeated spellings, such as "door" and "Door" or "IBIS" and
    // "ibis", to show that case does not matter. A name can be known to one reader and ignored by
    // another: "kneeling" makes a component for the road reader alone.
    const struct
    {
        const char* name;
        uint32_t road, streetCar, cableCar;
    } cases[] = {
        {"bowCollector", Data::TAG_BOW_COLLECTOR, Data::TAG_BOW_COLLECTOR, NONE},
        {"kneeling", Data::TAG_KNEELING, NONE, NONE},
        {"lifting", Data::TAG_LIFTING, NONE, NONE},
        {"door", Data::TAG_DOOR, Data::TAG_DOOR, Data::TAG_DOOR},
        {"Door", Data::TAG_DOOR, Data::TAG_DOOR, Data::TAG_DOOR},
        {"driverwindow", Data::TAG_DRIVER_WINDOW, NONE, NONE},
        {"enginecover", Data::TAG_ENGINE_COVER, NONE, NONE},
        {"matrixdisplay", Data::TAG_MATRIX_DISPLAY, NONE, NONE},
        {"wiper", Data::TAG_WIPER, Data::TAG_WIPER, Data::TAG_WIPER},
        {"mirror", Data::TAG_MIRROR, Data::TAG_MIRROR, Data::TAG_MIRROR},
        {"indicator", Data::TAG_INDICATOR, NONE, NONE},
        {"LIGHT", Data::TAG_LIGHT, Data::TAG_LIGHT, Data::TAG_LIGHT},
        {"hazardLight", Data::TAG_HAZARD_LIGHT, NONE, NONE},
        {"stopsign", Data::TAG_STOP_SIGN, NONE, NONE},
        {"signalLight", Data::TAG_SIGNAL_LIGHT, NONE, NONE},
        {"IBIS", Data::TAG_IBIS, Data::TAG_IBIS, NONE},
        {"ibis", Data::TAG_IBIS, Data::TAG_IBIS, NONE},
        {"fareBox", Data::TAG_FARE_BOX, Data::TAG_FARE_BOX, NONE},
        {"exhaustgas", Data::TAG_EXHAUST_GAS, NONE, NONE},
        {"driverdisplay", Data::TAG_DRIVER_DISPLAY, NONE, NONE},
        {"horn", NONE, NONE, NONE},
        {"", NONE, NONE, NONE},
    };
    for (const auto& c : cases)
        for (Reader reader : {Reader::Road, Reader::StreetCar, Reader::CableCar}) {
            DefinitionFolder folder;
            const auto data = LoadFile(reader, folder, OneComponent(c.name));
            const uint32_t tag = reader == Reader::Road        ? c.road
                                 : reader == Reader::StreetCar ? c.streetCar
                                                               : c.cableCar;
            // An unknown name ends this pass here, since the checks below index the first
            // component and the list is empty.
            if (tag == NONE) {
                EXPECT_TRUE(data->components.empty()) << c.name << " reader " << int(reader);
                continue;
            }
            ASSERT_EQ(data->components.size(), 1u) << c.name << " reader " << int(reader);
            EXPECT_EQ(data->components[0]->tag, tag) << c.name << " reader " << int(reader);
            // Both sides are true or false together: a door entry must be a VehicleDoorData and
            // any other entry must not be one. The static_casts to VehicleDoorData in the tests
            // below rely on this.
            EXPECT_EQ(dynamic_cast<VehicleDoorData*>(data->components[0]) != nullptr, tag == Data::TAG_DOOR);
        }
}

// The letters D, O, O, R are 0x44, 0x4F, 0x4F, 0x52, so the first letter ends up in the top byte.
// A tag's letters need not resemble the name in the file: "signalLight" has the tag WARN.
TEST(VehicleComponentDataTest, TagsAreTheirFourLettersFirstLetterHighest)
{
    EXPECT_EQ(Data::TAG_DOOR, 0x444F4F52u);
    EXPECT_EQ(Data::TAG_SIGNAL_LIGHT, VFourCC("WARN"));
}

TEST(VehicleComponentDataTest, ADoorsGroupDependsOnTheReader)
{
    // Front is 1 and back is 2 for all three readers, in any case. They differ when the group is
    // missing or is another word: the road and streetcar readers give 0, the cable car reader
    // gives 2, the same as back.
    const struct
    {
        const char* attribute;
        int road, streetCar, cableCar;
    } cases[] = {
        {R"(group="front")", 1, 1, 1}, {R"(group="FRONT")", 1, 1, 1},  {R"(group="back")", 2, 2, 2},
        {R"(group="Back")", 2, 2, 2},  {R"(group="middle")", 0, 0, 2}, {"", 0, 0, 2},
    };
    for (const auto& c : cases)
        for (Reader reader : {Reader::Road, Reader::StreetCar, Reader::CableCar}) {
            DefinitionFolder folder;
            const auto data =
                LoadFile(reader, folder, OneComponent("door", std::string("<data ") + c.attribute + " />"));
            const int group = reader == Reader::Road        ? c.road
                              : reader == Reader::StreetCar ? c.streetCar
                                                            : c.cableCar;
            ASSERT_EQ(data->components.size(), 1u);
            EXPECT_EQ(static_cast<VehicleDoorData*>(data->components[0])->group, group)
                << c.attribute << " reader " << int(reader);
        }
}

// The data gives a floorSize but no helperFloor, so the size is ignored: floorSize keeps its
// default of 0 in the first component and 1 in the fourth, instead of taking the 1 from "1,2,3".
TEST(VehicleComponentDataTest, ADoorReadsItsDataAndTheFloorOnlyWithHelperFloor)
{
    DefinitionFolder folder;
    const auto data = LoadFile(Reader::Road, folder, OneComponent("door", R"(<data name="doorFront"
        openingSound="O.wav" closingSound="C.wav" pushingSound="P.wav" minSoundDistance="10"
        maxSoundDistance="20" animscale="1.5,0.5" initialOpen="true" passengersIn="true"
        passengersOut="true" group="front" floorSize="1,2,3" />)"));
    const auto& door = *static_cast<VehicleDoorData*>(data->components[0]);
    EXPECT_EQ(door.name, "doorFront");
    EXPECT_EQ(door.closingSound, "C.wav");
    EXPECT_EQ(door.pushingSound, "P.wav");
    EXPECT_FLOAT_EQ(door.maxSoundDistance, 20.0f);
    // The one animscale attribute carries two speeds, opening first and closing second, so
    // "1.5,0.5" opens at 1.5 and closes at 0.5.
    EXPECT_FLOAT_EQ(door.openSpeed, 1.5f);
    EXPECT_FLOAT_EQ(door.closeSpeed, 0.5f);
    EXPECT_TRUE(door.initialOpen && door.passengersIn && door.passengersOut);
    EXPECT_FALSE(door.helperFloor);
    EXPECT_FLOAT_EQ(door.floorSize[0], 0.0f);
    EXPECT_FLOAT_EQ(door.floorSize[3], 1.0f);
}

TEST(VehicleComponentDataTest, KneelingReadsAnAngleAndLiftingAHeightInOneLayout)
{
    // The first two rows give both kinds the same data with an angle and a height, so the extent
    // shows which attribute was used: -5 from the angle for kneeling, 9 from the height for
    // lifting. The last two show that text which is no number, or no data element at all, leaves
    // zeros and empty sounds.
    const struct
    {
        const char* name;
        const char* data;
        float extent, speed;
        const char* downSound;
    } cases[] = {
        {"kneeling", R"(<data angle="-5" height="9" speed="0.5" downSound="D.wav" upSound="U.wav"
            minSoundDistance="3" maxSoundDistance="30" />)",
         -5.0f, 0.5f, "D.wav"},
        {"lifting", R"(<data angle="-5" height="9" speed="0.5" downSound="D.wav" upSound="U.wav"
            minSoundDistance="3" maxSoundDistance="30" />)",
         9.0f, 0.5f, "D.wav"},
        {"kneeling", R"(<data angle="many" />)", 0.0f, 0.0f, ""},
        {"lifting", "", 0.0f, 0.0f, ""},
    };
    for (const auto& c : cases) {
        DefinitionFolder folder;
        const auto data = LoadFile(Reader::Road, folder, OneComponent(c.name, c.data));
        ASSERT_EQ(data->components.size(), 1u) << c.name << c.data;
        // Both kinds share this base record, so one set of checks serves them; the cast to
        // VehicleKneelingData below then tells them apart.
        const auto* pRecord = dynamic_cast<const VehicleTravelData*>(data->components[0]);
        ASSERT_NE(pRecord, nullptr) << c.name;
        EXPECT_EQ(dynamic_cast<const VehicleKneelingData*>(pRecord) != nullptr,
                  std::string(c.name) == "kneeling");
        EXPECT_FLOAT_EQ(pRecord->extent, c.extent) << c.name << c.data;
        EXPECT_FLOAT_EQ(pRecord->speed, c.speed) << c.name << c.data;
        EXPECT_EQ(pRecord->downSound, c.downSound) << c.name << c.data;
        // Only the rows with full data name a sound. The other two have no up sound or distances
        // to compare and skip this block.
        if (*c.downSound) {
            EXPECT_EQ(pRecord->upSound, "U.wav");
            EXPECT_FLOAT_EQ(pRecord->minSoundDistance, 3.0f);
            EXPECT_FLOAT_EQ(pRecord->maxSoundDistance, 30.0f);
        }
    }
}

// The component counts and is created even though its element is empty, and it equals a door
// record that no file has touched.
TEST(VehicleComponentDataTest, AComponentWithoutDataExistsWithItsDefaults)
{
    DefinitionFolder folder;
    const auto data = LoadFile(Reader::Road, folder, OneComponent("door"));
    ASSERT_EQ(data->components.size(), 1u);
    const auto& door = *static_cast<VehicleDoorData*>(data->components[0]);
    VehicleDoorData defaults;
    // The casts choose the comparison of VehicleDoorFields, so the check covers the fields in that
    // part and leaves out whatever else the record holds.
    EXPECT_TRUE(static_cast<const VehicleDoorFields&>(door) ==
                static_cast<const VehicleDoorFields&>(defaults));
}

// The count caps the entries looked at, not the components made. "mystery" is the third entry and
// makes nothing but still uses up a place, so a count of 3 gives two components and the wiper
// needs a count of 4.
TEST(VehicleComponentDataTest, TheCountLimitsTheEntriesAndUnknownNamesTakeTheirPlace)
{
    const std::string four =
        R"(<component name="door" /><component name="light" /><component name="mystery" />
        <component name="wiper" />)";
    // A count above the four entries, such as 40, stops at the end of the list, and 0 or a
    // negative count reads none.
    const struct
    {
        const char* count;
        std::vector<uint32_t> tags;
    } cases[] = {
        {"2", {Data::TAG_DOOR, Data::TAG_LIGHT}},
        {"3", {Data::TAG_DOOR, Data::TAG_LIGHT}},
        {"4", {Data::TAG_DOOR, Data::TAG_LIGHT, Data::TAG_WIPER}},
        {"40", {Data::TAG_DOOR, Data::TAG_LIGHT, Data::TAG_WIPER}},
        {"0", {}},
        {"-1", {}},
    };
    for (const auto& c : cases) {
        DefinitionFolder folder;
        const auto data =
            LoadFile(Reader::Road, folder,
                     std::string("<components numComponents=\"") + c.count + "\">" + four + "</components>");
        std::vector<uint32_t> tags;
        for (const VehicleComponentData* component : data->components)
            tags.push_back(component->tag);
        EXPECT_EQ(tags, c.tags) << c.count;
    }
}

// The sounds section is skipped when the file has no components section. An empty components
// section with a count of 0 is enough to have the sounds read.
TEST(VehicleComponentDataTest, SoundsAreReadOnlyWhenTheFileHasComponents)
{
    const std::string sounds = R"(<sounds numSounds="1"><sound type="roll" soundname="Roll.wav" /></sounds>)";
    // The same sound type goes to a different slot by reader: "roll" is slot 9 for the road and
    // streetcar readers and slot 1 for the cable car reader.
    const struct
    {
        Reader reader;
        int rollSlot;
    } readers[] = {{Reader::Road, 9}, {Reader::StreetCar, 9}, {Reader::CableCar, 1}};
    for (const auto& r : readers) {
        DefinitionFolder folder;
        for (const bool bComponents : {false, true}) {
            const auto data = LoadFile(r.reader, folder,
                                       (bComponents ? "<components numComponents=\"0\" />" : "") + sounds);
            // The three classes share no common access to their sounds here, so the span gives the
            // check below one view of them. It owns nothing, and the data it points into must stay
            // alive, which it does until the end of this pass.
            std::span<const VehicleSoundData> slots;
            if (auto* road = dynamic_cast<VehicleData*>(data.get()))
                slots = road->sounds;
            else if (auto* street = dynamic_cast<StreetCarData*>(data.get()))
                slots = street->sounds;
            else
                slots = static_cast<CableCarData*>(data.get())->sounds;
            for (size_t i = 0; i < slots.size(); ++i) {
                // Without a components section no slot may be filled. With one, just the roll slot
                // may be, so every slot is compared and a sound in the wrong place fails too.
                const bool filled = bComponents && int(i) == r.rollSlot;
                EXPECT_EQ(slots[i].soundname, filled ? "Roll.wav" : "")
                    << "reader " << int(r.reader) << " slot " << i;
            }
        }
    }
}

} // namespace
