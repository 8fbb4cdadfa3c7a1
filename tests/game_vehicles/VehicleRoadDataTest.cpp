// The road-vehicle definition file, section by section: what each value becomes, the counted
// lists that run short, the trailer's own file, and the reading rules the other readers share.
#include "VehicleDataTestSupport.h"

#include "game/vehicles/data/VehicleTrailerData.h"
#include "support/MessageCapture.h"

namespace {

const std::string FIXTURES = std::string(SOLVARA_FIXTURES) + "/vehicles";

class VehicleRoadDataTest : public ::testing::Test
{
protected:
    void SetUp() override { VFileManager::Instance().AddDataDirectory(FIXTURES); }

    ScopedDataDirectories m_scope;
    // Captures what the reader reports, so tests can check the number, level and wording of
    // messages as well as the values.
    MessageCapture m_messages;
};

// Puts sections inside a root element. The name vehicle is only a choice, since the reader does
// not look at the root's name.
std::string Wrapped(const std::string& sections)
{
    return "<?xml version=\"1.0\" ?>\n<vehicle>\n" + sections + "\n</vehicle>\n";
}

TEST_F(VehicleRoadDataTest, FullFileFillsEverySection)
{
    VehicleData data("Buses\\FullBus.xml");
    data.Load();

    // A complete file loads without a single message, of whatever level. Any new warning in the
    // reader that this fixture sets off fails here.
    EXPECT_EQ(m_messages.All().size(), 0u);
    EXPECT_EQ(data.category, "ARTICULATED_BUS");
    EXPECT_EQ(data.vehicleNumber, 4711);
    EXPECT_EQ(data.trolleyRoute, "Routes\\Wire\\Wire.xml");
    EXPECT_TRUE(data.transportVehicle);
    EXPECT_TRUE(data.controllable);
    EXPECT_FLOAT_EQ(data.maxSpeed, 70.0f);
    EXPECT_FLOAT_EQ(data.mass, 12000.0f);
    EXPECT_FLOAT_EQ(data.massCenterOffset[2], -30.0f);
    // The fourth component of an offset is 1, as it is for the offsets of the rail vehicles.
    EXPECT_FLOAT_EQ(data.massCenterOffset[3], 1.0f);
    // The second pair of parentheses is needed: the preprocessor does not treat braces as
    // grouping, so the commas inside them would split this into several macro arguments.
    EXPECT_TRUE((data.resistance == VehicleResistanceData{0.009f, 0.65f, 7.2f}));
    EXPECT_EQ(data.steeringWheelName, "steeringWheel");
    EXPECT_EQ(data.maxPassengers, 60);
    EXPECT_TRUE(data.busStopBrake);
    EXPECT_FLOAT_EQ(data.brakeSpeed[2], 3.0f);
    EXPECT_FLOAT_EQ(data.maxReverseSteerAngle, 10.0f);
    EXPECT_FLOAT_EQ(data.fuel.drive, 0.5f);
    EXPECT_FLOAT_EQ(data.battery.refill, 0.5f);
    EXPECT_FLOAT_EQ(data.minDoorPressure, 5.0f);
    EXPECT_FLOAT_EQ(data.minBrakeReleasePressure, 11.0f);

    ASSERT_EQ(data.numTires, 2);
    // ASSERT rather than EXPECT, because the lines below index into the list and would read past
    // its end if it were shorter.
    ASSERT_EQ(data.tires.size(), 2u);
    EXPECT_EQ(data.tires[0].name, "wheelFL");
    EXPECT_EQ(data.tires[0].approximation, 2);
    EXPECT_FLOAT_EQ(data.tires[0].inverseMass, 0.1f);
    EXPECT_FLOAT_EQ(data.tires[0].longitudalForceStiffnessFactor, 10.0f);
    EXPECT_FLOAT_EQ(data.tires[0].lateralForceAsymptoteSlip, 4.0f);

    ASSERT_NE(data.trailerData, nullptr);
    EXPECT_EQ(data.trailerData->collarName, "collar");
    EXPECT_EQ(data.trailerData->boneCount, 8);
    EXPECT_FLOAT_EQ(data.trailerData->anchor[1], -600.0f);
    EXPECT_FLOAT_EQ(data.trailerData->swingDamper, 300.0f);
    // The trailer is a whole VehicleData of its own, with its own path and components, while
    // trailerData holds how it is joined to the bus.
    ASSERT_NE(data.trailer, nullptr);
    EXPECT_EQ(data.trailer->GetPath(), "Buses\\FullBus_Trailer.xml");
    ASSERT_EQ(data.trailer->components.size(), 1u);
    // The trailer's door belongs to the back group and the bus's first door to the front one, so
    // the two component lists cannot have been mixed up unnoticed.
    EXPECT_EQ(static_cast<VehicleDoorData*>(data.trailer->components[0])->group, VehicleDoorData::GROUP_BACK);

    ASSERT_EQ(data.components.size(), 3u);
    // The dynamic_cast gives null if the first component is of another kind, so the assertion
    // after it proves the type before any door field is read.
    const auto* door = dynamic_cast<const VehicleDoorData*>(data.components[0]);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name, "doorFront");
    EXPECT_EQ(door->group, VehicleDoorData::GROUP_FRONT);
    EXPECT_FLOAT_EQ(door->openSpeed, 1.5f);
    EXPECT_FLOAT_EQ(door->closeSpeed, 2.0f);
    EXPECT_FLOAT_EQ(door->floorRotation[2], 90.0f);
    EXPECT_EQ(data.components[1]->tag, VehicleComponentData::TAG_LIGHT);
    EXPECT_EQ(data.components[2]->tag, VehicleComponentData::TAG_KNEELING);

    // Sounds are stored by type and not in file order: the index is the type's place in
    // SoundTypes(), where 23 is the horn.
    EXPECT_EQ(data.sounds[3].soundname, "Motor.wav");
    EXPECT_TRUE(data.sounds[3].looping);
    EXPECT_EQ(data.sounds[3].positionNode, "engineNode");
    EXPECT_EQ(data.sounds[23].soundname, "Horn.wav");
}

TEST_F(VehicleRoadDataTest, GearsAndMotorListsFollowTheForwardGearCount)
{
    VehicleData data("Buses\\FullBus.xml");
    data.Load();

    EXPECT_TRUE(data.automatic);
    EXPECT_EQ(data.numForwardGears, 3);
    // The lists are compared exactly, without a tolerance, which works because the text and the
    // literal round to the same float.
    EXPECT_EQ(data.forwardGears, (std::vector<float>{3.4f, 2.0f, 1.4f}));
    EXPECT_EQ(data.pitchRange, (std::vector<float>{0.3f, 0.4f, 0.5f}));
    // The motor element comes first in the file and is still read against the gears.
    EXPECT_EQ(data.minRpmToGearDown, (std::vector<float>{800, 900, 1000}));
    EXPECT_EQ(data.maxRpmToGearUp, (std::vector<float>{1800, 1900, 2000}));
    EXPECT_EQ(data.numBackwardGears, 1);
    // Backward gears are a list of their own with its own count, and the ratio keeps the negative
    // sign.
    EXPECT_EQ(data.backwardGears, (std::vector<float>{-4.0f}));
    EXPECT_FLOAT_EQ(data.torqueCurve2[1], 4.0f);
}

// The count is missing, zero or negative in turn, and each is read as no gears. The motor lists
// take their length from that count, so the values 1,2 and 3,4 of the first text are dropped.
TEST_F(VehicleRoadDataTest, WithoutForwardGearsTheMotorListsAreEmpty)
{
    const std::string variants[] = {
        R"(<engine><gears /><motor minRpmToGearDown="1,2" maxRpmToGearUp="3,4" minRpm="600" /></engine>)",
        R"(<engine><gears numForwardGears="0" /><motor minRpmToGearDown="1" minRpm="600" /></engine>)",
        R"(<engine><gears numForwardGears="-2" /><motor minRpm="600" /></engine>)",
    };
    for (const std::string& engine : variants) {
        DefinitionFolder folder;
        VehicleData data("Test.xml");
        LoadText(data, folder, Wrapped(engine));
        EXPECT_EQ(data.numForwardGears, 0) << engine;
        EXPECT_TRUE(data.forwardGears.empty()) << engine;
        EXPECT_TRUE(data.minRpmToGearDown.empty()) << engine;
        EXPECT_TRUE(data.maxRpmToGearUp.empty()) << engine;
        // minRpm is still read, so it is only the per-gear lists that depend on the gears, not the
        // whole motor element.
        EXPECT_FLOAT_EQ(data.minRpm, 600.0f) << engine;
    }
}

// The lists are sized by the gear count even when nothing fills them: four gears give four zeros,
// so code that looks up an rpm limit by gear index finds an entry for each gear.
TEST_F(VehicleRoadDataTest, MotorListsHaveAnEntryPerGearEvenWithoutAMotorElement)
{
    DefinitionFolder folder;
    VehicleData data("Test.xml");
    LoadText(data, folder, Wrapped(R"(<engine><gears numForwardGears="4" /></engine>)"));
    EXPECT_EQ(data.forwardGears, std::vector<float>(4, 0.0f));
    EXPECT_EQ(data.minRpmToGearDown, std::vector<float>(4, 0.0f));
    EXPECT_EQ(data.maxRpmToGearUp, std::vector<float>(4, 0.0f));
}

TEST_F(VehicleRoadDataTest, TireFlagsAddTheirBitWhenTrue)
{
    // Each flag adds one bit: brake 1, steer 2, torque 4, reverse steer 8. Torque with steer is 4
    // + 2 = 6, and all four make 15, or 0xF, in whatever order the attributes stand. The words
    // true, in any case, and 1 switch a flag on; yes does not count as true and leaves the bit
    // clear.
    const struct
    {
        const char* attributes;
        int flags;
    } cases[] = {
        {"", 0},
        {R"(canBrake="true")", 0x1},
        {R"(canSteer="TRUE")", 0x2},
        {R"(canTorque="1")", 0x4},
        {R"(canReverseSteer="true")", 0x8},
        {R"(canTorque="true" canSteer="true")", 0x6},
        {R"(canTorque="true" canBrake="true" canSteer="true" canReverseSteer="true")", 0xF},
        {R"(canTorque="false" canBrake="0" canSteer="yes")", 0},
    };
    for (const auto& c : cases) {
        DefinitionFolder folder;
        VehicleData data("Test.xml");
        LoadText(
            data, folder,
            Wrapped(std::string(R"(<tires numTires="1"><tire name="w" )") + c.attributes + " /></tires>"));
        // A failed ASSERT returns from the whole test, so the cases after it are not run; the
        // attributes are printed to show which one it was.
        ASSERT_EQ(data.tires.size(), 1u) << c.attributes;
        EXPECT_EQ(data.tires[0].flags, c.flags) << c.attributes;
    }
}

TEST_F(VehicleRoadDataTest, CountedListsReadAtMostTheirCount)
{
    const std::string threeTires = R"(<tire name="a" radius="1" /><tire name="b" /><tire name="c" />)";
    DefinitionFolder folder;

    // Four tires are announced and three are given. The list still gets four entries, and the last
    // one equals a default tire, so tires.size() follows the count and not the number of elements.
    VehicleData fourOfThree("Four.xml");
    LoadText(fourOfThree, folder, Wrapped(R"(<tires numTires="4">)" + threeTires + "</tires>"));
    ASSERT_EQ(fourOfThree.tires.size(), 4u);
    EXPECT_EQ(fourOfThree.tires[2].name, "c");
    EXPECT_TRUE(fourOfThree.tires[3] == VehicleTireData());

    // With a count of 2 the third tire is passed over, though it is in the file.
    VehicleData twoOfThree("Two.xml");
    LoadText(twoOfThree, folder, Wrapped(R"(<tires numTires="2">)" + threeTires + "</tires>"));
    ASSERT_EQ(twoOfThree.tires.size(), 2u);
    EXPECT_EQ(twoOfThree.tires[1].name, "b");

    // Zero, a negative number and a word that is no number all give an empty list, even with three
    // tires in the file.
    for (const char* count : {"0", "-3", "many"}) {
        VehicleData none("None.xml");
        LoadText(none, folder,
                 Wrapped(std::string(R"(<tires numTires=")") + count + "\">" + threeTires + "</tires>"));
        EXPECT_TRUE(none.tires.empty()) << count;
    }
}

// The count sets the size of a list before the elements are read, so a number like 2000000000
// would ask for an enormous allocation. Counts above 64 are cut to 64.
TEST_F(VehicleRoadDataTest, ACountNoVehicleCanHaveIsReadAsTheLargestThatMakesSense)
{
    DefinitionFolder folder;
    VehicleData data("Test.xml");
    LoadText(
        data, folder,
        Wrapped(R"(<tires numTires="2000000000"><tire name="a" /></tires>)"
                R"(<engine><gears numForwardGears="2147483647" numBackwardGears="100000000" /></engine>)"));

    EXPECT_EQ(data.numTires, 64);
    EXPECT_EQ(data.tires.size(), 64u);
    // Only the count is corrected; the tire that is really there is still read into the first
    // entry.
    EXPECT_EQ(data.tires[0].name, "a");
    EXPECT_EQ(data.numForwardGears, 64);
    // The per-gear lists use the corrected count as well, so they stay as long as the list of
    // gears.
    EXPECT_EQ(data.minRpmToGearDown.size(), 64u);
    EXPECT_EQ(data.numBackwardGears, 64);
    // The warning quotes the number found in the file, not the 64 used in its place, so the entry
    // can be found and corrected.
    EXPECT_EQ(m_messages.CountStartingWith(VMessageLevel::Warning, "VehicleData - numTires 2000000000"), 1);
    // One warning for each count that was cut: tires, forward gears and backward gears.
    EXPECT_EQ(m_messages.Count(VMessageLevel::Warning), 3);
}

// Rolling resistance and drag: a real vehicle's figures of the kind where the file gives none or
// one that cannot be (negative, not a number), which warns; 0 is a figure like any other.
TEST_F(VehicleRoadDataTest, ResistanceTakesItsKindsFiguresWhereTheFileGivesNone)
{
    // Figures are filled in one at a time: the trolley bus keeps its own drag of 0.65 and takes
    // 0.010 and 7.5 from its kind. The truck element outranks the category, so a CAR marked as a
    // truck gets 0.007, 0.8 and 9.0. An unknown category, or none, gets the figures of a car. The
    // last number is the warnings expected: a missing figure gives none, an impossible one gives
    // one each, so -0.01 and x together make 2.
    const struct
    {
        const char* sections;
        float rolling, drag, area;
        int warnings;
    } cases[] = {
        {R"(<general category="BUS" />)", 0.010f, 0.7f, 7.5f, 0},
        {R"(<general category="TROLLEY_BUS" /><resistance dragCoefficient="0.65" />)", 0.010f, 0.65f, 7.5f,
         0},
        {R"(<general category="PICKUP" />)"
         R"(<resistance rollingResistance="0.015" dragCoefficient="0.5" frontalArea="3.2" />)",
         0.015f, 0.5f, 3.2f, 0},
        {R"(<general category="VAN" /><resistance frontalArea="nan" />)", 0.012f, 0.45f, 3.0f, 1},
        {R"(<general category="CAR" /><resistance rollingResistance="-0.01" dragCoefficient="x" />)", 0.011f,
         0.32f, 2.2f, 2},
        {R"(<general category="CAR" /><resistance rollingResistance="0" />)", 0.0f, 0.32f, 2.2f, 0},
        {R"(<general category="CAR" /><truck value="true" />)", 0.007f, 0.8f, 9.0f, 0},
        {R"(<general category="HOVERCRAFT" />)", 0.011f, 0.32f, 2.2f, 0},
        {"", 0.011f, 0.32f, 2.2f, 0},
    };
    DefinitionFolder folder;
    for (const auto& c : cases) {
        // One capture serves the whole loop, so the messages of the case before must be cleared or
        // they would add to this one's count.
        m_messages.Clear();
        VehicleData data("Test.xml");
        LoadText(data, folder, Wrapped(c.sections));
        EXPECT_FLOAT_EQ(data.resistance.rollingResistance, c.rolling) << c.sections;
        EXPECT_FLOAT_EQ(data.resistance.dragCoefficient, c.drag) << c.sections;
        EXPECT_FLOAT_EQ(data.resistance.frontalArea, c.area) << c.sections;
        EXPECT_EQ(m_messages.CountStartingWith(VMessageLevel::Warning, "VehicleData - resistance "),
                  c.warnings)
            << c.sections;
        // The total has to match too, which shows that a case causes no other message besides the
        // resistance warnings; the unknown category, for one, passes silently.
        EXPECT_EQ(m_messages.All().size(), size_t(c.warnings)) << c.sections;
    }
}

TEST_F(VehicleRoadDataTest, SoundTypesFillTheirSlotsInAnyCase)
{
    const std::span<const char* const> types = VehicleData::SoundTypes();
    ASSERT_EQ(types.size(), 36u);
    std::string sounds;
    for (size_t i = 0; i < types.size(); ++i) {
        std::string type = types[i];
        // Odd entries are written in lower case and even ones as the table has them, so both
        // spellings are tried in one file.
        if (i % 2)
            type = VStringUtil::ToLower(type);
        sounds += "<sound type=\"" + type + "\" soundname=\"" + std::to_string(i) + ".wav\" />";
    }
    DefinitionFolder folder;
    VehicleData data("Test.xml");
    LoadText(data, folder,
             Wrapped("<components numComponents=\"0\" /><sounds numSounds=\"36\">" + sounds + "</sounds>"));
    for (size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(data.sounds[i].soundname, std::to_string(i) + ".wav") << types[i];
    // The loop takes its types and its expected names from the same table and would not notice if
    // the enumerators no longer agreed with it. This ties one of them, slot 33, to the table's
    // order.
    EXPECT_EQ(data.sounds[RoadSound::SOUND_BOW_LOST].soundname, "33.wav");
}

// The count covers elements, known or not. With numSounds 4 the reader takes the first horn, the
// whistle, the second HORN and the stand; the whistle has no slot but uses up one of the four, and
// the roll is the fifth and is not reached.
TEST_F(VehicleRoadDataTest, ALaterSoundOfATypeOverwritesAndUnknownTypesAreSkipped)
{
    DefinitionFolder folder;
    VehicleData data("Test.xml");
    LoadText(data, folder, Wrapped(R"(<components numComponents="0" />
        <sounds numSounds="4">
            <sound type="horn" soundname="First.wav" minDistance="5" />
            <sound type="whistle" soundname="Whistle.wav" />
            <sound type="HORN" soundname="Second.wav" />
            <sound type="stand" soundname="NotCounted.wav" />
            <sound type="roll" soundname="Beyond.wav" />
        </sounds>)"));
    EXPECT_EQ(data.sounds[23].soundname, "Second.wav");
    // The second horn gives no minDistance, and the 5 of the first remains: a later sound
    // overwrites only the attributes it has, not the whole record.
    EXPECT_FLOAT_EQ(data.sounds[23].minDistance, 5.0f);
    // Despite its soundname, the stand sound is the fourth element and so is still within the
    // count. It fills slot 0.
    EXPECT_EQ(data.sounds[0].soundname, "NotCounted.wav");
    EXPECT_EQ(data.sounds[9].soundname, "");
}

TEST_F(VehicleRoadDataTest, TheRootElementsNameDoesNotMatter)
{
    const std::string body = R"(<general category="BUS" vehicleNumber="12" /><mass mass="9000" />)";
    // One of the roots is called components, which is also the name of a section, so the root must
    // not be taken for that section.
    for (const char* root : {"vehicle", "Bus", "anything_else", "components"}) {
        DefinitionFolder folder;
        VehicleData data("Test.xml");
        LoadText(data, folder,
                 std::string("<?xml version=\"1.0\" ?><") + root + ">" + body + "</" + root + ">");
        EXPECT_EQ(data.category, "BUS") << root;
        EXPECT_EQ(data.vehicleNumber, 12) << root;
        EXPECT_FLOAT_EQ(data.mass, 9000.0f) << root;
    }
}

// General with a capital is not the general section, so the category stays empty. Of the two mass
// elements the first wins with 1000, unlike sounds, where a later one of the same type overwrites.
TEST_F(VehicleRoadDataTest, SectionNamesAreCaseSensitiveAndTheFirstOfANameCounts)
{
    DefinitionFolder folder;
    VehicleData data("Test.xml");
    LoadText(data, folder, Wrapped(R"(<General category="BUS" /><mass mass="1000" /><mass mass="2000" />)"));
    EXPECT_EQ(data.category, "");
    EXPECT_FLOAT_EQ(data.mass, 1000.0f);
}

// The trailer's joint values stand in the bus's own file and are filled all the same; only what
// the missing file would have given stays at its defaults.
TEST_F(VehicleRoadDataTest, ATrailerFileThatCannotOpenGivesATrailerWithDefaults)
{
    DefinitionFolder folder;
    VehicleData data("Test.xml");
    LoadText(data, folder, Wrapped(R"(<articulated hasTrailer="true" configName="Missing\Trailer.xml"
        trailerName="trailer" trailerMass="5000" />)"));

    ASSERT_NE(data.trailerData, nullptr);
    EXPECT_EQ(data.trailerData->trailerName, "trailer");
    EXPECT_FLOAT_EQ(data.trailerData->trailerMass, 5000.0f);
    // The text gives no axis, so this is the default, whose fourth component is 1.
    EXPECT_FLOAT_EQ(data.trailerData->axis[3], 1.0f);
    ASSERT_NE(data.trailer, nullptr);
    // The expected side is a VehicleData that was constructed but not loaded, so it shows the
    // defaults without listing them.
    ExpectSameRoadVehicle(*data.trailer, VehicleData("Missing\\Trailer.xml"));
    ASSERT_EQ(m_messages.All().size(), 1u);
    EXPECT_EQ(m_messages.All()[0].level, VMessageLevel::System);
    EXPECT_EQ(m_messages.All()[0].text, "VehicleData - cannot open: Missing\\Trailer.xml");
}

TEST_F(VehicleRoadDataTest, WithoutHasTrailerNoTrailerIsMade)
{
    DefinitionFolder folder;
    VehicleData data("Test.xml");
    // The trailer file named here does exist in the fixtures, so the null pointers come from
    // hasTrailer being false and not from a file that failed to open.
    LoadText(data, folder,
             Wrapped(R"(<articulated hasTrailer="false" configName="Buses\FullBus_Trailer.xml" />)"));
    EXPECT_FALSE(data.hasTrailer);
    EXPECT_EQ(data.trailerData, nullptr);
    EXPECT_EQ(data.trailer, nullptr);
}

// Loading a vehicle also loads its trailer's file, so files that name each other would recurse
// without end. A file still being read is not opened again: the trailer object is made but keeps
// its defaults, and a warning is given.
TEST_F(VehicleRoadDataTest, ATrailerFileAlreadyBeingReadIsNotReadAgain)
{
    VehicleData self("Buses\\SelfTrailer.xml");
    self.Load();
    ASSERT_NE(self.trailer, nullptr);
    EXPECT_EQ(self.trailerData->trailerName, "trailer");
    // The path is spelled with another case, other slashes and a dot segment, and still counts as
    // the file being read, so the check cannot be a plain comparison of strings.
    ExpectSameRoadVehicle(*self.trailer, VehicleData("buses/./SELFTRAILER.xml"));
    EXPECT_EQ(
        m_messages.CountStartingWith(VMessageLevel::Warning, "VehicleData - trailer file already being read"),
        1);

    // The capture still holds the first file's warning, which would spoil the count of exactly one
    // below.
    m_messages.Clear();
    VehicleData front("Buses\\ChainFront.xml");
    front.Load();
    ASSERT_NE(front.trailer, nullptr);
    EXPECT_EQ(front.trailer->vehicleNumber, 2);
    // The circle closes one step later here: ChainFront reads its trailer, number 2, whose own
    // trailer is ChainFront again. That inner one exists but is left unread, so the chain ends
    // after two files.
    ASSERT_NE(front.trailer->trailer, nullptr);
    EXPECT_EQ(front.trailer->trailerData->trailerName, "trailerOfTrailer");
    ExpectSameRoadVehicle(*front.trailer->trailer, VehicleData("Buses\\ChainFront.xml"));
    ASSERT_EQ(m_messages.All().size(), 1u);
    EXPECT_EQ(m_messages.All()[0].text, "VehicleData - trailer file already being read, its trailer keeps "
                                        "the defaults: Buses\\ChainFront.xml");
}

} // namespace
