// The vehicle types of Config\Vehicles.xml: the nine lists with their folders and readers, the
// lookups, duplicates, a missing file, and names that would leave their folder.
#include "VehicleDataTestSupport.h"

#include "engine/core/VisEngineEvents.h"
#include "game/core/StringTable.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "support/MessageCapture.h"
#include "support/RailVehicle.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Each test feeds small XML files from a temporary folder to a vehicle manager of its own and
// checks the resulting type lists, lookups and captured messages. LoadTypes writes the list file
// and runs both loaders, which read each type's definition at once, so definition files have to be
// written before it is called. Init and DeInit are tested as a pair, and after them the lists of
// live and player vehicles. The last test does without the fixture and uses the shared manager,
// since that is the one a vehicle leaves when it is destroyed.
class VehicleManagerTypesTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, and takes a manager that Init registered out of the
    // static event's handlers before it is destroyed. Some tests have called DeInit by then, so it
    // must bear a second call.
    void TearDown() override { m_manager.DeInit(); }

    // Replaces the list file but does not empty the manager; a test that loads more than once
    // calls DeInit in between.
    void LoadTypes(const std::string& vehiclesXml)
    {
        m_folder.Write("Config\\Vehicles.xml", vehiclesXml);
        m_manager.LoadPlayerVehicleTypes();
        m_manager.LoadAIVehicleTypes();
    }

    // Members are destroyed in reverse order, so the folder and the message capture outlast the
    // manager declared after them.
    DefinitionFolder m_folder;
    MessageCapture m_messages;
    VehicleManager m_manager;
};

TEST_F(VehicleManagerTypesTest, EachListTakesItsFolderAndItsReader)
{
    // Player and AI kinds index separate arrays, so bPlayer has to say which one a row means. The
    // folder serves twice: as the place of the definition and as the category written into it.
    const struct
    {
        bool bPlayer;
        int kind;
        const char* folder;
        const std::type_info& reader;
    } rows[] = {
        {true, VehicleManager::PLAYER_CARS, "Prefabs\\Vehicles\\Cars", typeid(VehicleData)},
        {true, VehicleManager::PLAYER_STREETCARS, "Prefabs\\Vehicles\\StreetCars", typeid(StreetCarData)},
        {true, VehicleManager::PLAYER_CABLECARS, "Prefabs\\Vehicles\\CableCars", typeid(CableCarData)},
        {false, VehicleManager::AI_CARS, "Prefabs\\AI_Vehicles\\Cars", typeid(VehicleData)},
        {false, VehicleManager::AI_BUSES, "Prefabs\\AI_Vehicles\\Buses", typeid(VehicleData)},
        {false, VehicleManager::AI_TROLLEYBUSES, "Prefabs\\AI_Vehicles\\TrolleyBuses", typeid(VehicleData)},
        {false, VehicleManager::AI_TRUCKS, "Prefabs\\AI_Vehicles\\Trucks", typeid(VehicleData)},
        {false, VehicleManager::AI_STREETCARS, "Prefabs\\AI_Vehicles\\StreetCars", typeid(StreetCarData)},
        {false, VehicleManager::AI_CABLECARS, "Prefabs\\AI_Vehicles\\CableCars", typeid(CableCarData)},
    };
    // Every list names the same type; each reads its own folder's file of that name.
    for (const auto& row : rows)
        m_folder.Write(std::string(row.folder) + "\\T.xml",
                       std::string("<v><general category=\"") + row.folder + "\" /></v>");
    // The same six lists go into both sections. The player has no lists for buses, trolleybuses
    // and trucks, so those three must be passed over there.
    const char* lists =
        "<cars><name value=\"T\" /></cars><buses><name value=\"T\" /></buses>"
        "<trolleybuses><name value=\"T\" /></trolleybuses><trucks><name value=\"T\" /></trucks>"
        "<streetcars><name value=\"T\" /></streetcars><cablecars><name value=\"T\" /></cablecars>";
    // The root element is called "any" here and "v" in other tests: its name does not matter.
    LoadTypes(std::string("<any><player>") + lists + "</player><ai>" + lists + "</ai></any>");

    // Silence means that all nine definitions were found and that the player's three surplus lists
    // are ignored without a message.
    EXPECT_EQ(m_messages.All().size(), 0u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        const VehicleManager::TypeList& list =
            row.bPlayer ? m_manager.m_PlayerTypes[row.kind] : m_manager.m_AITypes[row.kind];
        ASSERT_EQ(list.size(), 1u);
        const VehicleReference& type = *list[0];
        EXPECT_EQ(type.name, "T");
        EXPECT_EQ(type.prefabPath, std::string(row.folder) + "\\T.prefab");
        ASSERT_NE(type.data, nullptr);
        // typeid compares the exact dynamic type, so a class derived from the expected reader
        // would fail here, where a dynamic_cast would let it pass.
        EXPECT_EQ(typeid(*type.data), row.reader);
        EXPECT_EQ(type.data->GetPath(), std::string(row.folder) + "\\T.xml");
        // All nine types are called "T", so only the category tells which file was read: the AI's
        // trucks must carry "Prefabs\AI_Vehicles\Trucks", for example.
        EXPECT_EQ(type.data->category, row.folder) << "loaded at once";
    }
    // The player's "cars" list does not hold the buses of the AI.
    EXPECT_EQ(m_manager.m_PlayerTypes.size(), 3u);
}

TEST_F(VehicleManagerTypesTest, LookupsAreExactAndTakeTheFirstOfDuplicates)
{
    LoadTypes(
        "<v><player><cars><name value=\"Bus\" /><name value=\"Bus\" /><name value=\"Coach\" /></cars>"
        "</player><ai><cars><name value=\"Sedan\" /></cars><buses><name value=\"Bus\" /></buses>"
        "<trolleybuses><name value=\"Trolley\" /></trolleybuses><trucks><name value=\"Lorry\" /></trucks>"
        "<streetcars><name value=\"Tram\" /></streetcars><cablecars><name value=\"Cable\" /></cablecars>"
        "</ai></v>");
    const VehicleManager::TypeList& cars = m_manager.m_PlayerTypes[VehicleManager::PLAYER_CARS];
    // Duplicates are kept, not merged: "Bus", "Bus" and "Coach" give three entries, with "Coach"
    // at index 2.
    ASSERT_EQ(cars.size(), 3u);
    // Both entries have the same name, so the address is compared to show that the first one is
    // returned.
    EXPECT_EQ(m_manager.FindPlayerVehicleType(VehicleManager::PLAYER_CARS, "Bus"), cars[0].get());
    EXPECT_EQ(m_manager.FindPlayerVehicleType(VehicleManager::PLAYER_CARS, "Coach"), cars[2].get());
    EXPECT_EQ(m_manager.FindPlayerVehicleType(VehicleManager::PLAYER_CARS, "bus"), nullptr);
    EXPECT_EQ(m_manager.FindPlayerVehicleType(VehicleManager::PLAYER_STREETCARS, "Bus"), nullptr);
    // A player kind out of range finds nothing, even for a name that exists; an AI kind out of
    // range falls back to the cars, as the table below shows.
    EXPECT_EQ(m_manager.FindPlayerVehicleType(7, "Bus"), nullptr);
    EXPECT_EQ(m_manager.FindPlayerVehicleType(VehicleManager::PLAYER_CARS, nullptr), nullptr);

    const auto& ai = m_manager.m_AITypes;
    EXPECT_EQ(m_manager.FindAICarType("Sedan"), ai[VehicleManager::AI_CARS][0].get());
    EXPECT_EQ(m_manager.FindAIBusType("Bus"), ai[VehicleManager::AI_BUSES][0].get());
    EXPECT_EQ(m_manager.FindAITrolleyBusType("Trolley"), ai[VehicleManager::AI_TROLLEYBUSES][0].get());
    EXPECT_EQ(m_manager.FindAITruckType("Lorry"), ai[VehicleManager::AI_TRUCKS][0].get());
    EXPECT_EQ(m_manager.FindAIStreetCarType("Tram"), ai[VehicleManager::AI_STREETCARS][0].get());
    EXPECT_EQ(m_manager.FindAICableCarType("Cable"), ai[VehicleManager::AI_CABLECARS][0].get());
    // The name exists among the AI's buses, but a lookup does not go on to other lists.
    EXPECT_EQ(m_manager.FindAICarType("Bus"), nullptr);

    // Kinds 0 to 5 each have their list; 6, 7 and -1 stand for values outside that range and end
    // up in the cars.
    const struct
    {
        int kind;
        const char* name;
        int list;
    } byKind[] = {
        {0, "Sedan", VehicleManager::AI_CARS},           {1, "Bus", VehicleManager::AI_BUSES},
        {2, "Trolley", VehicleManager::AI_TROLLEYBUSES}, {3, "Lorry", VehicleManager::AI_TRUCKS},
        {4, "Tram", VehicleManager::AI_STREETCARS},      {5, "Cable", VehicleManager::AI_CABLECARS},
        {6, "Sedan", VehicleManager::AI_CARS},           {7, "Sedan", VehicleManager::AI_CARS},
        {-1, "Sedan", VehicleManager::AI_CARS},
    };
    for (const auto& c : byKind)
        EXPECT_EQ(m_manager.FindAIVehicleType(c.kind, c.name), ai[c.list][0].get()) << c.kind;
    // The fallback searches the cars alone: "Bus" stands only in the buses, so kind 7 does not
    // find it.
    EXPECT_EQ(m_manager.FindAIVehicleType(7, "Bus"), nullptr);
}

TEST_F(VehicleManagerTypesTest, AMissingFileGivesOneMessagePerListAndNoTypes)
{
    m_manager.LoadPlayerVehicleTypes();
    m_manager.LoadAIVehicleTypes();
    // Three player lists and six AI lists each open the file themselves, which makes nine
    // messages. The total and the count by prefix agree, so no other message of this level was
    // given.
    EXPECT_EQ(m_messages.Count(VMessageLevel::System), 9);
    EXPECT_EQ(m_messages.CountStartingWith(VMessageLevel::System,
                                           "VehicleManager - cannot open: Config\\Vehicles.xml"),
              9);
    for (const auto& list : m_manager.m_PlayerTypes)
        EXPECT_TRUE(list.empty());
    for (const auto& list : m_manager.m_AITypes)
        EXPECT_TRUE(list.empty());
    EXPECT_EQ(m_manager.FindAIVehicleType(0, "Sedan"), nullptr);
}

TEST_F(VehicleManagerTypesTest, MissingSectionsListsOrDefinitionsLeaveTheRestStanding)
{
    // Absent sections and lists are silent; only a missing definition or an unreadable file is
    // reported. In the third row the name element without a value still makes a type, whose
    // definition is missing, while the element "other" makes none: one car, one message.
    const struct
    {
        const char* text;
        size_t playerCars;
        size_t aiCars;
        int messages;
    } cases[] = {
        {"<v />", 0, 0, 0},
        {"<v><player /><ai><cars><name value=\"Sedan\" /></cars></ai></v>", 0, 1, 1},
        {"<v><player><cars><name /><other value=\"X\" /></cars></player></v>", 1, 0, 1},
        {"<v><player><cars>", 0, 0, 9}, // truncated: the file does not parse
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_messages.Clear();
        // Empties the lists of the row before, so that the sizes below count this row's types
        // only.
        m_manager.DeInit();
        LoadTypes(c.text);
        EXPECT_EQ(m_manager.m_PlayerTypes[VehicleManager::PLAYER_CARS].size(), c.playerCars);
        EXPECT_EQ(m_manager.m_AITypes[VehicleManager::AI_CARS].size(), c.aiCars);
        // A type without its definition file exists with defaults, saying so once.
        EXPECT_EQ(m_messages.Count(VMessageLevel::System), c.messages);
    }
}

TEST_F(VehicleManagerTypesTest, ATypeNameThatLeavesItsFolderIsSkipped)
{
    m_folder.Write("Prefabs\\Vehicles\\Cars\\Bus.xml", "<v><general category=\"BUS\" /></v>");
    // This file really exists where the first two names lead. Were they followed, a type with the
    // category "OUTSIDE" would appear, so it is the name that gets them skipped and not a missing
    // file.
    m_folder.Write("Config\\Game.xml", "<v><general category=\"OUTSIDE\" /></v>");
    // Both kinds of slash are tried, upwards and into a subfolder, and ".." without any slash.
    const char* names[] = {"..\\..\\..\\Config\\Game", "../../../Config/Game", "Sub\\Bus", "Sub/Bus", ".."};
    std::string list;
    for (const char* name : names)
        list += std::string("<name value=\"") + name + "\" />";
    // The good name comes last, which shows that reading goes on after the skipped ones: six
    // names, five warnings, one type.
    LoadTypes("<v><player><cars>" + list + "<name value=\"Bus\" /></cars></player></v>");

    const VehicleManager::TypeList& cars = m_manager.m_PlayerTypes[VehicleManager::PLAYER_CARS];
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->name, "Bus");
    EXPECT_EQ(cars[0]->data->category, "BUS");
    EXPECT_EQ(
        m_messages.CountStartingWith(VMessageLevel::Warning, "VehicleManager - type name leaves its folder"),
        int(std::size(names)));
    for (const char* name : names)
        EXPECT_EQ(m_manager.FindPlayerVehicleType(VehicleManager::PLAYER_CARS, name), nullptr) << name;
}

TEST_F(VehicleManagerTypesTest, InitListensAndReadsEverythingDeInitLetsAllGo)
{
    m_folder.Write("Strings\\IBIS\\Messages.xml",
                   "<x><playerMessages count=\"1\"><message code=\"5\" /></playerMessages></x>");
    m_folder.Write("Strings\\IBIS\\Strings.xml", "<s><string NotInServiceCode=\"7\" /></s>");
    m_folder.Write("Config\\Vehicles.xml", "<v><player><cars><name value=\"Bus\" /></cars></player>"
                                           "<ai><trucks><name value=\"Lorry\" /></trucks></ai></v>");
    // Looks the manager up by address in the event's current handlers at each call, so the same
    // check serves before and after DeInit.
    const auto listens = [this] {
        const auto& handlers = VisEngineEvents::OnUpdateSceneFinished.GetHandlers();
        return std::find(handlers.begin(), handlers.end(), &m_manager) != handlers.end();
    };

    // Init alone has to read the types, the messages and the strings; no loader is called here.
    m_manager.Init();
    EXPECT_TRUE(listens());
    EXPECT_EQ(m_manager.m_PlayerTypes[VehicleManager::PLAYER_CARS].size(), 1u);
    EXPECT_EQ(m_manager.m_AITypes[VehicleManager::AI_TRUCKS].size(), 1u);
    EXPECT_EQ(m_manager.m_IBISMessages.size(), 1u);
    ASSERT_NE(m_manager.m_pIBISStrings, nullptr);
    EXPECT_EQ(StringTable::GetInt(*m_manager.m_pIBISStrings, "NotInServiceCode"), 7);

    m_manager.DeInit();
    EXPECT_FALSE(listens());
    EXPECT_TRUE(m_manager.m_PlayerTypes[VehicleManager::PLAYER_CARS].empty());
    EXPECT_TRUE(m_manager.m_AITypes[VehicleManager::AI_TRUCKS].empty());
    EXPECT_TRUE(m_manager.m_IBISMessages.empty());
    EXPECT_EQ(m_manager.m_pIBISStrings, nullptr);
}

TEST_F(VehicleManagerTypesTest, RemovingAVehicleTakesItOutOfBothLists)
{
    RailVehicle owned("BUS"), other("BUS");
    // The vehicle to be removed stands second, so taking out the first entry instead of the
    // matching one would fail.
    m_manager.m_LiveVehicles = {&other, &owned};
    m_manager.m_PlayerVehicles.push_back(std::make_unique<PlayerVehicle>(PlayerVehicle{&owned}));

    m_manager.RemoveVehicle(&owned);
    EXPECT_EQ(m_manager.m_LiveVehicles, std::vector<VehicleBase*>{&other});
    EXPECT_TRUE(m_manager.m_PlayerVehicles.empty());
    // Removing a vehicle that is in neither list any more changes nothing.
    m_manager.RemoveVehicle(&owned);
    EXPECT_EQ(m_manager.m_LiveVehicles, std::vector<VehicleBase*>{&other});

    // The game's end frees the records; the live list belongs to the vehicles themselves.
    m_manager.m_PlayerVehicles.push_back(std::make_unique<PlayerVehicle>(PlayerVehicle{&other}));
    // Only the player records are dropped; the pointer to the other vehicle stays in the live
    // list.
    m_manager.DeInit();
    EXPECT_TRUE(m_manager.m_PlayerVehicles.empty());
    EXPECT_EQ(m_manager.m_LiveVehicles, std::vector<VehicleBase*>{&other});
}

// Nothing here calls RemoveVehicle: destroying the vehicle must be enough to clear its entries
// from the shared manager, which is why a manager local to the test would not do.
TEST(VehicleManagerLists, AVehicleThatGoesLeavesEveryList)
{
    VehicleManager& manager = VehicleManager::Instance();
    // Held by pointer so that it can be destroyed in the middle of the test, while the other
    // vehicle lives on to the end.
    auto pGone = std::make_unique<RailVehicle>("BUS");
    RailVehicle stays("BUS");
    manager.m_LiveVehicles = {pGone.get(), &stays};
    manager.m_PlayerVehicles.push_back(std::make_unique<PlayerVehicle>(PlayerVehicle{pGone.get()}));
    pGone.reset();
    EXPECT_EQ(manager.m_LiveVehicles, std::vector<VehicleBase*>{&stays});
    EXPECT_TRUE(manager.m_PlayerVehicles.empty());
    // The shared manager outlives this test, so the pointer to the local vehicle must not stay in
    // its list.
    manager.m_LiveVehicles.clear();
}

} // namespace
