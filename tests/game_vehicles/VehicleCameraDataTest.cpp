// The "cameras" section as all three readers read it: which slot each camera type fills, the
// chassis cameras that count up from slot 9, and types a reader does not know.
#include "VehicleDataTestSupport.h"

#include "game/vehicles/data/CableCarData.h"
#include "game/vehicles/data/StreetCarData.h"
#include "support/MessageCapture.h"

#include <memory>

namespace {

using Reader = VehicleDefinitionFile::Reader;

// The file at the path need not exist yet: LoadCameras calls this first, writes the file
// afterwards and only then calls Load.
std::unique_ptr<VehicleBaseData> MakeData(Reader reader, const std::string& path)
{
    switch (reader) {
    case Reader::Road:
        return std::make_unique<VehicleData>(path);
    case Reader::StreetCar:
        return std::make_unique<StreetCarData>(path);
    case Reader::CableCar:
        return std::make_unique<CableCarData>(path);
    }
    // Reached when the value matches none of the three cases; LoadCameras would then dereference a
    // null pointer, so a new Reader value needs a case of its own.
    return nullptr;
}

const char* ReaderName(Reader reader)
{
    return reader == Reader::Road ? "road" : reader == Reader::StreetCar ? "streetcar" : "cable car";
}

// Type and name are pasted in unescaped, so they must hold no quotes or markup. The fixed maxPitch
// of 15 lets a test check that the element's attributes reached the same slot as its name.
std::string CameraElement(const std::string& type, const std::string& name)
{
    return "<camera type=\"" + type + "\" name=\"" + name + "\" maxPitch=\"15\" />";
}

// The caller keeps the folder, so a test can load the same file a second time, as the reload test
// does.
std::unique_ptr<VehicleBaseData> LoadCameras(Reader reader, const DefinitionFolder& folder,
                                             const std::string& cameras)
{
    auto data = MakeData(reader, "Cameras.xml");
    folder.Write("Cameras.xml",
                 "<?xml version=\"1.0\" ?><v><cameras minDistance=\"1\">" + cameras + "</cameras></v>");
    data->Load();
    return data;
}

// The slots whose name is set.
std::vector<int> FilledSlots(const VehicleBaseData& data)
{
    // Slots are visited in ascending order, so the result can be compared with a literal list. A
    // camera with an empty name would count as unfilled, and cameraSettings must not be null.
    std::vector<int> slots;
    for (int i = 0; i < VehicleCameraSettings::SLOT_COUNT; ++i)
        if (!data.cameraSettings->slots[i].name.empty())
            slots.push_back(i);
    return slots;
}

constexpr Reader READERS[] = {Reader::Road, Reader::StreetCar, Reader::CableCar};

TEST(VehicleCameraDataTest, EachTypeFillsItsSlotForTheReadersThatKnowIt)
{
    // The three numbers are the expected slots per reader. Slot 0 is both the cockpit's own slot
    // and the place where a type unknown to that reader lands: "brakeman" goes to 7 for the cable
    // car and to 0 for the other two, while "armature" goes to 8 for the road reader alone.
    const struct
    {
        const char* type;
        int road, streetCar, cableCar;
    } cases[] = {
        {"cockpit", 0, 0, 0},     {"Cockpit", 0, 0, 0},  {"COCKPIT", 0, 0, 0},  {"cockpitBack", 1, 1, 1},
        {"ibis", 3, 3, 3},        {"IBIS", 3, 3, 3},     {"farebox", 4, 4, 4},  {"leftMirror", 5, 5, 5},
        {"rightmirror", 6, 6, 6}, {"brakeman", 0, 0, 7}, {"armature", 8, 0, 0}, {"chassis", 9, 9, 9},
        {"Chassis", 9, 9, 9},     {"orbit", 0, 0, 0},    {"", 0, 0, 0},
    };
    for (const auto& c : cases)
        for (Reader reader : READERS) {
            DefinitionFolder folder;
            const auto data = LoadCameras(reader, folder, CameraElement(c.type, "node"));
            const int expected = reader == Reader::Road        ? c.road
                                 : reader == Reader::StreetCar ? c.streetCar
                                                               : c.cableCar;
            ASSERT_NE(data->cameraSettings, nullptr);
            // The whole list is compared, so a camera that also filled a second slot would fail
            // here. The braces make a list holding the one number, not a list of that length.
            EXPECT_EQ(FilledSlots(*data), std::vector<int>{expected}) << c.type << ", " << ReaderName(reader);
            EXPECT_FLOAT_EQ(data->cameraSettings->slots[expected].maxPitch, 15.0f);
        }
}

// Slots 9 to 19 give room for eleven chassis cameras. The twelve written here are named chassis0
// to chassis11, so chassis10 takes slot 19 and chassis11 finds no room.
TEST(VehicleCameraDataTest, ChassisCamerasCountUpFromSlotNineToTheLastSlot)
{
    for (Reader reader : READERS) {
        DefinitionFolder folder;
        // These two come first so that a chassis camera's place in the file differs from its
        // number among the chassis cameras: chassis0 is the third element, yet belongs in slot 9.
        std::string cameras = CameraElement("cockpit", "driver") + CameraElement("leftMirror", "mirror");
        for (int i = 0; i < 12; ++i)
            cameras += CameraElement("chassis", "chassis" + std::to_string(i));
        const auto data = LoadCameras(reader, folder, cameras);

        // A chassis camera after two others is the first chassis view, slot 9; the third one is 11.
        EXPECT_EQ(data->cameraSettings->slots[9].name, "chassis0") << ReaderName(reader);
        EXPECT_EQ(data->cameraSettings->slots[11].name, "chassis2") << ReaderName(reader);
        EXPECT_EQ(data->cameraSettings->slots[19].name, "chassis10") << ReaderName(reader);
        // The count stops with the slots: 19 - 9 + 1 = 11, although the file has twelve.
        EXPECT_EQ(data->numChassisCameras, 11) << ReaderName(reader);
        EXPECT_EQ(data->cameraSettings->slots[0].name, "driver") << "the twelfth is not read";
    }
}

// Had the count survived the unload, the second load would continue at slot 11 and report four
// cameras instead of two.
TEST(VehicleCameraDataTest, AReloadCountsTheChassisCamerasFromSlotNineAgain)
{
    for (Reader reader : READERS) {
        DefinitionFolder folder;
        const auto data =
            LoadCameras(reader, folder, CameraElement("chassis", "a") + CameraElement("chassis", "b"));
        data->Unload();
        data->Load();
        EXPECT_EQ(FilledSlots(*data), (std::vector<int>{9, 10})) << ReaderName(reader);
        EXPECT_EQ(data->numChassisCameras, 2);
    }
}

// The cockpit camera comes first here, so slot 0 is already taken when the unknown type arrives.
// The later camera is dropped with one warning that names its type and the file.
TEST(VehicleCameraDataTest, AnUnknownTypeNoLongerReplacesTheCockpitView)
{
    for (Reader reader : READERS) {
        // Created before the load so that it catches the warning, and inside the loop so that the
        // count of one below belongs to a single reader.
        MessageCapture messages;
        DefinitionFolder folder;
        const auto data =
            LoadCameras(reader, folder, CameraElement("cockpit", "driver") + CameraElement("roof", "roof"));
        EXPECT_EQ(data->cameraSettings->slots[0].name, "driver") << ReaderName(reader);
        // This has to be an ASSERT, because the next line takes the first message.
        ASSERT_EQ(messages.All().size(), 1u);
        const VMessage& warning = messages.All()[0];
        EXPECT_EQ(warning.level, VMessageLevel::Warning);
        EXPECT_NE(warning.text.find("\"roof\""), std::string::npos) << warning.text;
        EXPECT_NE(warning.text.find("Cameras.xml"), std::string::npos) << warning.text;
    }
}

// With slot 0 still free, the unknown type takes it without a warning, and a cockpit camera that
// follows replaces it. The one capture spans both loads, so the final count of zero covers them
// together.
TEST(VehicleCameraDataTest, AnUnknownTypeBeforeTheCockpitFillsSlotZeroUntilTheCockpitComes)
{
    MessageCapture messages;
    DefinitionFolder folder;
    const auto alone = LoadCameras(Reader::Road, folder, CameraElement("roof", "roof"));
    EXPECT_EQ(alone->cameraSettings->slots[0].name, "roof");
    const auto before =
        LoadCameras(Reader::Road, folder, CameraElement("roof", "roof") + CameraElement("cockpit", "driver"));
    EXPECT_EQ(before->cameraSettings->slots[0].name, "driver");
    EXPECT_EQ(messages.All().size(), 0u);
}

TEST(VehicleCameraDataTest, LimitsAreReadAndAFileWithoutCamerasHasNoSettings)
{
    DefinitionFolder folder;
    VehicleData data("Test.xml");
    // The section has limits but no camera elements, which is enough for the settings to exist.
    LoadText(data, folder, R"(<v><cameras minDistance="800" maxDistance="3000" minHeight="200" maxHeight="900"
        accelerationMultiplier="0.2" brakingMultiplier="0.3" maxBrakingValue="5" /></v>)");
    ASSERT_NE(data.cameraSettings, nullptr);
    EXPECT_FLOAT_EQ(data.cameraSettings->minDistance, 800.0f);
    EXPECT_FLOAT_EQ(data.cameraSettings->maxHeight, 900.0f);
    EXPECT_FLOAT_EQ(data.cameraSettings->brakingMultiplier, 0.3f);
    EXPECT_FLOAT_EQ(data.cameraSettings->maxBrakingValue, 5.0f);
    // No camera filled slot 4, so this is the default position, whose fourth component is 1.
    EXPECT_FLOAT_EQ(data.cameraSettings->slots[4].position[3], 1.0f);

    VehicleData none("None.xml");
    LoadText(none, folder, "<v><general category=\"BUS\" /></v>");
    // A file without the section leaves the pointer null, so code that uses the settings has to
    // check it first.
    EXPECT_EQ(none.cameraSettings, nullptr);
}

} // namespace
