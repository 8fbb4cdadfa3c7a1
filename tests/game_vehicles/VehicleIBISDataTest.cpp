// The IBIS device's record as the road and streetcar readers make it: its four texts read, and a
// component without data, with empty data or with attributes it does not know left with its
// empty defaults, so that the device simply has no screen.
#include "VehicleDataTestSupport.h"

#include "game/vehicles/data/VehicleIBISData.h"

#include <memory>

namespace {

template <class Data> std::unique_ptr<Data> LoadIBIS(const DefinitionFolder& folder, const std::string& data)
{
    auto pData = std::make_unique<Data>("IBIS.xml");
    LoadText(*pData, folder,
             "<?xml version=\"1.0\" ?><v><components numComponents=\"1\"><component name=\"IBIS\">" + data +
                 "</component></components></v>");
    return pData;
}

template <class Data> const VehicleIBISData* Record(const Data& data)
{
    return data.components.size() == 1 ? dynamic_cast<const VehicleIBISData*>(data.components[0]) : nullptr;
}

template <class Data> void ExpectRecords()
{
    DefinitionFolder folder;
    const auto read = LoadIBIS<Data>(
        folder,
        R"(<data name="ibis" surface="IBIS_Screen" dialog="GUI\Dialogs\IBIS.xml" camera="camIBIS" />)");
    const VehicleIBISData* pRecord = Record(*read);
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->tag, VehicleComponentData::TAG_IBIS);
    EXPECT_TRUE(static_cast<const VehicleIBISFields&>(*pRecord) ==
                (VehicleIBISFields{"ibis", "IBIS_Screen", "GUI\\Dialogs\\IBIS.xml", "camIBIS"}));
    for (const char* szData : {"", "<data />", R"(<data nom="ibis" surface2="x" />)", "<data>text</data>"}) {
        const auto defaults = LoadIBIS<Data>(folder, szData);
        const VehicleIBISData* pDefaults = Record(*defaults);
        ASSERT_NE(pDefaults, nullptr) << szData;
        EXPECT_TRUE(static_cast<const VehicleIBISFields&>(*pDefaults) == VehicleIBISFields()) << szData;
    }
}

TEST(VehicleIBISDataTest, TheRoadReaderReadsTheRecordOrLeavesItsDefaults)
{
    ExpectRecords<VehicleData>();
}

TEST(VehicleIBISDataTest, TheStreetcarReaderReadsTheRecordOrLeavesItsDefaults)
{
    ExpectRecords<StreetCarData>();
}

} // namespace
