// The destination displays' and the driver display's records: what the road reader makes of
// them, their attributes, and the defaults that stand in for missing, malformed and senseless
// values (with a warning for the senseless ones), so that a display always has a picture to paint.
#include "VehicleDataTestSupport.h"

#include "game/vehicles/data/VehicleDriverDisplayData.h"
#include "game/vehicles/data/VehicleMatrixDisplayData.h"
#include "support/MessageCapture.h"

#include <memory>

namespace {

// Wraps the given data in a definition with exactly one component of the given name, writes it and
// loads it as any vehicle's file would be. The data goes in unescaped, so it has to be well-formed
// XML or empty. The caller keeps the returned object for as long as it uses a pointer that Only
// took from it.
std::unique_ptr<VehicleData> LoadComponent(const DefinitionFolder& folder, const std::string& name,
                                           const std::string& data)
{
    auto pData = std::make_unique<VehicleData>("Displays.xml");
    folder.Write("Displays.xml",
                 "<?xml version=\"1.0\" ?><v><components numComponents=\"1\"><component name=\"" + name +
                     "\">" + data + "</component></components></v>");
    pData->Load();
    return pData;
}

// Gives null both when there is not exactly one component and when that one is of another type, so
// a single null check in a test covers the count and the type the reader chose.
template <class T> const T* Only(const VehicleData& data)
{
    return data.components.size() == 1 ? dynamic_cast<const T*>(data.components[0]) : nullptr;
}

TEST(VehicleDisplayDataTest, TheRoadReaderMakesBothRecordsAndReadsTheirAttributes)
{
    DefinitionFolder folder;
    // The colour is given as red, green, blue, alpha but kept with alpha on top: 255,160,0,255
    // becomes FF, FF, A0, 00, which is the 0xFFFFA000 expected below. The record's own green
    // differs from it, so a mix-up of the two would show.
    folder.Write("Strings\\GameValues.xml",
                 R"(<values><string DisplayTextColor="255,160,0,255" /></values>)");
    const auto matrix = LoadComponent(folder, "matrixdisplay", R"(<data name="display_front" ratio="5.5"
        lineNumber="false" lineText="true" font="GUI\Fonts\Arial_32.fnt" fontColor="0,255,0" numScale="1.5"
        numWidth="100" textScale1="1.2" textScale2="0.8" textLength1="12" textLength2="20" />)");
    const auto* pMatrix = Only<VehicleMatrixDisplayData>(*matrix);
    ASSERT_NE(pMatrix, nullptr);
    EXPECT_EQ(pMatrix->tag, VehicleComponentData::TAG_MATRIX_DISPLAY);
    EXPECT_EQ(pMatrix->name, "display_front");
    EXPECT_FLOAT_EQ(pMatrix->ratio, 5.5f);
    EXPECT_FALSE(pMatrix->lineNumber);
    EXPECT_TRUE(pMatrix->lineText);
    EXPECT_EQ(pMatrix->font, "GUI\\Fonts\\Arial_32.fnt");
    EXPECT_EQ(pMatrix->colour, 0xFFFFA000u) << "the game's display colour, not the record's";
    EXPECT_FLOAT_EQ(pMatrix->numScale, 1.5f);
    EXPECT_EQ(pMatrix->numWidth, 100);
    EXPECT_FLOAT_EQ(pMatrix->textScale1, 1.2f);
    EXPECT_FLOAT_EQ(pMatrix->textScale2, 0.8f);
    EXPECT_EQ(pMatrix->textLength1, 12);
    EXPECT_EQ(pMatrix->textLength2, 20);

    const auto driver = LoadComponent(folder, "driverdisplay", R"(<data entity="dashDisplay" surface="screen"
        backgroundTexture="B.png" chassisTexture="C.png" doorFrontTexture="DF.png" doorMidTexture="DM.png"
        doorBackTexture="DB.png" wheelTexture="W.png" kneelingTexture="K.png" pressureTexture="P.png"
        fuelTexture="F.png" minPressure="6.5" />)");
    const auto* pDriver = Only<VehicleDriverDisplayData>(*driver);
    ASSERT_NE(pDriver, nullptr);
    EXPECT_EQ(pDriver->tag, VehicleComponentData::TAG_DRIVER_DISPLAY);
    EXPECT_EQ(pDriver->entity, "dashDisplay");
    EXPECT_EQ(pDriver->surface, "screen");
    // These names stand in the order of the TEXTURES table, because the loop goes through its
    // pointers to members. A texture added to the table needs an entry here too, or the loop would
    // read past the end of this array.
    const char* files[] = {"B.png", "C.png", "DF.png", "DM.png", "DB.png",
                           "W.png", "K.png", "P.png",  "F.png"};
    for (int i = 0; i < VehicleDriverDisplayData::TEXTURE_COUNT; ++i)
        EXPECT_EQ(pDriver->*VehicleDriverDisplayData::TEXTURES[i].field, files[i]) << i;
    EXPECT_FLOAT_EQ(pDriver->minPressure, 6.5f);
}

TEST(VehicleDisplayDataTest, ADisplayRecordWithoutDataOrWithMalformedValuesHasItsDefaults)
{
    // The inputs are no data element at all, an element without attributes, and values that do not
    // read as their type. A fraction for a whole number and digits followed by letters count as
    // unreadable: "1.5" does not become 1, nor "12abc" 12.
    for (const char* szData :
         {"", "<data />",
          R"(<data ratio="wide" numScale="big" numWidth="1.5" textScale1="" textLength1="x"
                                   textLength2="12abc" lineNumber="maybe" />)"}) {
        DefinitionFolder folder;
        MessageCapture log;
        const auto matrix = LoadComponent(folder, "matrixdisplay", szData);
        const auto* pMatrix = Only<VehicleMatrixDisplayData>(*matrix);
        ASSERT_NE(pMatrix, nullptr) << szData;
        // Comparing through the fields base checks the whole set against a freshly made one, so
        // this test need not repeat the default values and stays right when they change.
        const VehicleMatrixDisplayFields defaults;
        EXPECT_TRUE(static_cast<const VehicleMatrixDisplayFields&>(*pMatrix) == defaults) << szData;
        // Counted before the driver display is loaded, so it speaks for the matrix display alone.
        // An unreadable value is passed over silently, while a readable but senseless one gets a
        // warning.
        EXPECT_EQ(log.Count(VMessageLevel::Warning), 0) << "what does not read is simply not there";
        const auto driver = LoadComponent(folder, "driverdisplay", szData);
        const auto* pDriver = Only<VehicleDriverDisplayData>(*driver);
        ASSERT_NE(pDriver, nullptr) << szData;
        EXPECT_TRUE(static_cast<const VehicleDriverDisplayFields&>(*pDriver) == VehicleDriverDisplayFields())
            << szData;
    }
}

TEST(VehicleDisplayDataTest, AMatrixDisplayWithoutRatioOrTextLength2HasAPictureAndWholeTexts)
{
    DefinitionFolder folder;
    const auto matrix = LoadComponent(folder, "matrixdisplay", R"(<data name="display" textLength1="10" />)");
    const auto* pMatrix = Only<VehicleMatrixDisplayData>(*matrix);
    ASSERT_NE(pMatrix, nullptr);
    EXPECT_GT(pMatrix->ratio, 0.0f) << "a picture of some width";
    EXPECT_GE(pMatrix->textLength2, 1000) << "texts are not cut to nothing";
}

TEST(VehicleDisplayDataTest, SenselessValuesKeepTheirDefaultsWithAWarningEach)
{
    // Each of these values reads as a number but lies outside what its attribute accepts. The
    // ratio is bounded on both sides: 0 and -4 are too small, 17 is too large.
    const struct
    {
        const char* attribute;
        const char* value;
    } cases[] = {
        {"ratio", "0"},       {"ratio", "-4"},       {"ratio", "17"},    {"numScale", "0"},
        {"textScale1", "-1"}, {"textScale2", "0"},   {"numWidth", "-1"}, {"textLength1", "-3"},
        {"textLength2", "0"}, {"textLength2", "-8"},
    };
    for (const auto& c : cases) {
        // A new folder and a new capture for each case keep an earlier case's warning out of this
        // one's count. The capture has to exist before the load that warns.
        DefinitionFolder folder;
        MessageCapture log;
        const auto matrix = LoadComponent(folder, "matrixdisplay",
                                          std::string("<data ") + c.attribute + "=\"" + c.value + "\" />");
        const auto* pMatrix = Only<VehicleMatrixDisplayData>(*matrix);
        ASSERT_NE(pMatrix, nullptr);
        EXPECT_TRUE(static_cast<const VehicleMatrixDisplayFields&>(*pMatrix) == VehicleMatrixDisplayFields())
            << c.attribute << "=" << c.value;
        // The warning names the attribute and then the value, for example
        // "VehicleMatrixDisplayData - ratio 17". Only the start is compared, so the rest of the
        // wording is free, but it has to come exactly once.
        EXPECT_EQ(log.CountStartingWith(VMessageLevel::Warning, std::string("VehicleMatrixDisplayData - ") +
                                                                    c.attribute + " " + c.value),
                  1)
            << c.attribute << "=" << c.value;
    }
}

} // namespace
