// The records the gameplay components write into an archive after the engine's component data:
// a version (a byte, the car wash's a 32-bit int), then the class's fields in their order and
// forms; read back into a fresh component they give the same editor values, and a record cut
// short fails the archive instead of reading past its end.
#include "game/gameplay/BusStopComponent.h"
#include "game/gameplay/ItemComponent.h"
#include "game/gameplay/TrigRoomPlayer.h"

#include "engine/base/VArchive.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Runs a table of component classes through two parameterised tests, one reading a whole record
// back and one reading it a byte short. A row's class name and editor text make the component,
// Save turns it into bytes, and Load runs the same Serialize over those bytes in a second
// component of that class. EditorValues flattens both components to text so they can be compared.
// The single tests at the end cover what the table leaves out: an older bus stop version, runtime
// flags, and enum values the item does not know.
struct RecordCase
{
    // Looked up in VTypeManager and also used as the test's name suffix, so it must be unique in
    // the table and hold only letters, digits or underscores.
    const char* szClass;
    const char* szValues; // editor values away from the defaults
    // Strings count as a 4-byte length plus their characters. ConversationActor: version 1, id 4,
    // "a.dds" 4+5, "Bob" 4+3, together 21.
    size_t iSize;         // the record after the component id, version included
    int iVersion;
};

// GoogleTest finds this overload through the argument's namespace and prints the class name for a
// failing row instead of the struct's raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.szClass;
}

// A row without editor text is a class whose record is its version alone: 1 byte, or 4 for the car
// wash. The quotes in the LODComponent row only delimit the value and are not stored: 1 + 4 + 3
// for 1,2 makes 8.
const RecordCase kRecords[] = {
    {"AccidentComponent", "m_iID=7", 5, 1},
    {"AccidentActivatorComponent", "m_iID=7", 5, 1},
    {"AppartmentComponent", "", 1, 1},
    {"BedComponent", "", 1, 1},
    {"BridgePassComponent", "m_iBridgeType=BAY_BRIDGE", 5, 1},
    {"BusStopComponent", "m_iWaypointID=12;m_iStopType=STOP_CABLECAR", 10, 2},
    {"CableCarCrossComponent", "", 1, 1},
    {"CarWashComponent", "", 4, 1},
    {"ConversationActor", "m_iActorID=3;m_szActorIcon=a.dds;m_szActorName=Bob", 21, 1},
    {"DistanceLightComponent",
     "m_fShadowFadeStart=1;m_fLightFadeEnd=900;m_bIsNightLight=TRUE;m_eCoronaScaleMode=VIS_CORONASCALE_"
     "ROTATING;"
     "m_fCoronaScaleMultiplier=2;m_fNearConeFadeEnd=3",
     45, 1},
    {"FarClipComponent",
     "m_fFarClipDistance=1000;m_fFogDistance=800;m_bActivateByTrigger=FALSE;m_fActivationDistance=250", 21,
     1},
    {"HomeComponent", "m_iHomeType=HOME_APPARTMENT;m_iEntryType=HOME_EXIT", 9, 1},
    {"InteractiveComponent", "m_iActionType=REPLACE_FUSE;m_szActionTextID=Fuse;m_szTargetObjectKey=box", 20,
     1},
    {"ItemComponent",
     "m_iObjectKey=5;m_iObjectID=6;m_iStackCount=3;m_bCanDropThis=FALSE;m_bUseInWorld=TRUE;m_ItemType=Cash;"
     "m_szConversaton=talk;m_bPlayOnce=FALSE;m_eActivation=ACTIVATE_BY_COLLECT",
     44, 1},
    {"LocationComponent", "m_iID=4;m_bAllowedQuickTrip=TRUE", 9, 1},
    {"LODComponent", "m_szLODString=\"1,2\"", 8, 1},
    {"MautStationPassComponent", "", 1, 1},
    {"MissionSelectionComponent", "", 1, 1},
    {"NewsPaperComponent", "", 1, 1},
    {"RadarTrapComponent", "m_iRadarType=TRAFFIC_LIGHT;m_fMaxSpeed=50;m_iTrafficPhase=TRAFFIC_PHASE_B1", 13,
     1},
    {"RainBoxComponent", "", 1, 1},
    {"RewardVehicleComponent", "m_iVehicleType=CABLE_CAR", 5, 1},
    {"RouteSelectionComponent", "m_bBuses=FALSE;m_bCableCars=TRUE", 17, 2},
    {"ServiceStationComponent", "m_iServiceType=PETROL", 5, 1},
    {"ShopComponent", "m_bHasFuse=FALSE", 13, 1},
    {"ShowRoomComponent", "", 1, 1},
    {"SightComponent", "m_iSightType=LOMBARD_STREET;m_fActivationDistance=2500", 9, 1},
    {"SoundInsideComponent", "m_eType=SOUND_INSIDE_VEHICLE;m_fOutsideFactor=0.25", 9, 1},
    {"SpawnPointComponent", "m_eSpawnType=SPAWNPOINT_VEHICLE;m_szName=housePickup", 20, 1},
    {"SunglassesComponent", "", 1, 1},
    {"TextComponent", "TextColor=\"1,2,3,4\";Text=Hello", 14, 1},
    {"TrigRoomDeposit", "m_iRoomID=9", 5, 1},
    {"TrigRoomPlayer", "m_iRoomID=9;m_szConversaton=intro;m_bPlayOnce=FALSE", 19, 1},
    {"VanComponent", "", 1, 1},
    {"VegetationComponent", "", 1, 1},
    {"WheelCapComponent", "m_iIndex=69", 5, 1},
};

// The component id is an empty string: its length alone.
constexpr size_t COMPONENT_ID_BYTES = 4;

VSmartPtr<IVObjectComponent> Create(const char* szClass)
{
    // The cast is unchecked, so the name must belong to a component class. A name that yields no
    // object shows up as a null pointer in the caller's assertion.
    return static_cast<IVObjectComponent*>(VTypeManager::Instance().CreateObject(szClass));
}

std::string Save(IVObjectComponent& component)
{
    VArchive ar;
    ar.OpenForSaving("unused");
    component.Serialize(ar);
    return ar.GetBytes();
}

// Takes the bytes by value, so a caller's string is still whole after the move into the archive.
void Load(IVObjectComponent& component, std::string bytes, bool& bFailed)
{
    VArchive ar;
    ar.OpenForLoadingFromMemory(std::move(bytes));
    component.Serialize(ar);
    // Bytes left over count as a failure too; otherwise a reader that skipped the last field would
    // pass unnoticed.
    bFailed = ar.IsFailed() || ar.GetRemaining() != 0;
}

// Every editor value of the class itself, as text.
std::string EditorValues(const IVObjectComponent& component)
{
    std::string text;
    const VType* pType = component.GetTypeId();
    // A class without a variable table gives an empty text, so for such a class the comparison
    // proves nothing and the size, version and failure checks carry the test.
    if (!pType->m_pfnGetVariables)
        return text;
    const VTypeVariableTable* pTable = pType->m_pfnGetVariables();
    for (int i = 0; i < pTable->m_iCount; ++i) {
        std::string value;
        component.GetVariable(pTable->m_pEntries[i].m_szName, value);
        text += std::string(pTable->m_pEntries[i].m_szName) + "=" + value + ";";
    }
    return text;
}

class ComponentRecord : public ::testing::TestWithParam<RecordCase>
{
};

TEST_P(ComponentRecord, ReadBackIntoAFreshComponentGivesTheSameValues)
{
    VSmartPtr<IVObjectComponent> written = Create(GetParam().szClass);
    ASSERT_TRUE(written);
    // The values differ from the defaults on purpose: a field that is not written or not read
    // would leave the fresh component at its default and make the texts differ.
    ASSERT_TRUE(written->SetVariablesByString(GetParam().szValues));
    const std::string bytes = Save(*written);
    ASSERT_EQ(bytes.size(), COMPONENT_ID_BYTES + GetParam().iSize);
    // One byte is compared for the car wash as well; its 32-bit version is stored low byte first,
    // so the 1 stands in this place.
    EXPECT_EQ(static_cast<unsigned char>(bytes[COMPONENT_ID_BYTES]), GetParam().iVersion);

    VSmartPtr<IVObjectComponent> read = Create(GetParam().szClass);
    // Starts as the opposite of the expected result, so the check depends on what Load stores.
    bool failed = true;
    Load(*read, bytes, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(EditorValues(*read), EditorValues(*written));
}

TEST_P(ComponentRecord, ARecordCutShortFailsTheArchive)
{
    VSmartPtr<IVObjectComponent> written = Create(GetParam().szClass);
    ASSERT_TRUE(written->SetVariablesByString(GetParam().szValues));
    std::string bytes = Save(*written);
    // Dropping one byte cuts into the last field. Where the record is a lone version byte, nothing
    // but the component id remains.
    bytes.pop_back();
    VSmartPtr<IVObjectComponent> read = Create(GetParam().szClass);
    bool failed = false;
    Load(*read, bytes, failed);
    EXPECT_TRUE(failed);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, ComponentRecord, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.szClass); });

// The component id, then the bytes given.
std::string Record(const std::string& fields)
{
    // Built by count, because a literal of zero bytes would be taken as an empty string.
    return std::string(COMPONENT_ID_BYTES, '\0') + fields;
}

TEST(BusStopRecord, AVersionOneRecordEndsAfterTheStoredFlagAndKeepsTheBusStopType)
{
    VSmartPtr<BusStopComponent> stop = new BusStopComponent;
    bool failed = true;
    // The explicit length 6 keeps the zero bytes inside the literal. They are version 1, the id 2A
    // 00 00 00 (42, low byte first) and the stored flag 1; a version 2 record goes on with a
    // 4-byte stop type, which makes 10.
    Load(*stop, Record(std::string("\x01\x2A\x00\x00\x00\x01", 6)), failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(stop->m_iWaypointID, 42);
    EXPECT_TRUE(stop->m_bStored);
    EXPECT_EQ(stop->m_iStopType, BusStopComponent::STOP_BUS);
}

TEST(ItemRecord, KeepsItsRuntimeFlagsAndOnlyTheItemClassesAndActivationsItKnows)
{
    VSmartPtr<ItemComponent> item = new ItemComponent;
    // Neither 12 nor 5 is a value the item knows, and the round trip must replace both.
    item->m_ItemType = 12;
    item->m_eActivation = 5;
    item->m_bCollected = item->m_bPlayed = true;
    VSmartPtr<ItemComponent> read = new ItemComponent;
    // Set to something other than ITEM_NONE, so that the result shows the type was overwritten and
    // not just left alone.
    read->m_ItemType = ItemComponent::ITEM_TOOL;
    bool failed = true;
    Load(*read, Save(*item), failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(read->m_ItemType, ItemComponent::ITEM_NONE);
    EXPECT_EQ(read->m_eActivation, ItemComponent::ACTIVATE_BY_COLLECT);
    EXPECT_TRUE(read->m_bCollected);
    // Left unset in the written item, which shows that the three flags are not mixed up with one
    // another.
    EXPECT_FALSE(read->m_bUsed);
    EXPECT_TRUE(read->m_bPlayed);
}

TEST(TrigRoomRecord, ReadingKeepsWhetherItWasPlayedAndSetsTheBoxUpAgain)
{
    VSmartPtr<TrigRoomPlayer> room = new TrigRoomPlayer;
    room->m_bPlayed = true;
    VSmartPtr<TrigRoomPlayer> read = new TrigRoomPlayer;
    // Pretends the room had been set up before; reading must clear this so that the box is set up
    // again from the values just read.
    read->m_bInitialised = true;
    bool failed = true;
    Load(*read, Save(*room), failed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(read->m_bPlayed);
    EXPECT_FALSE(read->m_bInitialised);
}

} // namespace
