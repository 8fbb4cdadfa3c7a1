// The game module brought up headless on the sample data set: the vehicle manager reads every
// type of Config\Vehicles.xml with its definition and the IBIS catalogue, quietly.
#include "support/GameFixture.h"

#include "game/vehicles/IBISMessage.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/data/VehicleData.h"

#include <algorithm>

namespace {

using VehicleManagerSampleTest = GameFixture;

// The fixture has started the game before the body runs, so nothing is loaded here. The test first
// goes through the captured log, then asks the shared manager for its types by name, and last
// looks into the message catalogue and its string table. Names, categories and texts are those of
// the sample data set, so a change of that data has to be followed here.
TEST_F(VehicleManagerSampleTest, InitReadsEveryTypeAndTheCatalogueWithoutAMessage)
{
    // The start-up names the settings file it read; nothing else is said.
    for (const VMessage& message : m_log.All())
        EXPECT_EQ(message.text.rfind("Settings read from", 0), 0u) << message.text;

    const VehicleManager& manager = VehicleManager::Instance();
    // The kind picks the one player list that is searched, so each row also pins the list its type
    // stands in.
    const struct
    {
        int kind;
        const char* name;
        const char* category;
    } player[] = {
        {VehicleManager::PLAYER_CARS, "CityBus", "BUS"},
        {VehicleManager::PLAYER_CARS, "ArticulatedBus", "ARTICULATED_BUS"},
        {VehicleManager::PLAYER_CARS, "TrolleyBus", "TROLLEY_BUS"},
        {VehicleManager::PLAYER_CARS, "Pickup", "PICKUP"},
        {VehicleManager::PLAYER_STREETCARS, "StreetCar", "STREETCAR"},
        {VehicleManager::PLAYER_CABLECARS, "CableCar_California", "CABLE_CAR"},
    };
    for (const auto& type : player) {
        const VehicleReference* pType = manager.FindPlayerVehicleType(type.kind, type.name);
        ASSERT_NE(pType, nullptr) << type.name;
        EXPECT_EQ(pType->data->category, type.category);
    }
    // The AI's traffic: a car, the transport vehicles that serve stops, and a truck.
    const struct
    {
        // Each AI list has a lookup of its own, where the player's types share one that takes a
        // kind. The pointer to member lets one loop run through all four.
        VehicleReference* (VehicleManager::*find)(const char*) const;
        const char* name;
        const char* category;
        bool transport, truck;
    } ai[] = {
        {&VehicleManager::FindAICarType, "Sedan", "CAR", false, false},
        {&VehicleManager::FindAIBusType, "CityBus", "BUS", true, false},
        {&VehicleManager::FindAITrolleyBusType, "TrolleyBus", "TROLLEY_BUS", true, false},
        {&VehicleManager::FindAITruckType, "Pickup", "PICKUP", false, true},
    };
    for (const auto& type : ai) {
        const VehicleReference* pType = (manager.*type.find)(type.name);
        ASSERT_NE(pType, nullptr) << type.name;
        EXPECT_EQ(pType->data->category, type.category) << type.name;
        EXPECT_EQ(pType->data->transportVehicle, type.transport) << type.name;
        // The truck and controllable flags are read through VehicleData, so the record must be of
        // that type and not one of the rail readers.
        const auto* pRoad = dynamic_cast<const VehicleData*>(pType->data.get());
        ASSERT_NE(pRoad, nullptr) << type.name;
        EXPECT_EQ(pRoad->truck, type.truck) << type.name;
        EXPECT_FALSE(pRoad->controllable) << type.name;
    }

    const auto& messages = manager.m_IBISMessages;
    // Found by its code, so the message may stand anywhere in the catalogue.
    const auto start =
        std::find_if(messages.begin(), messages.end(), [](const auto& m) { return m->code == 2000; });
    ASSERT_NE(start, messages.end());
    EXPECT_FALSE((*start)->playerMessage);
    EXPECT_FALSE((*start)->message.empty());
    ASSERT_NE(manager.m_pIBISStrings, nullptr);
    EXPECT_EQ(StringTable::GetString(*manager.m_pIBISStrings, "NotInServiceText"), "NOT IN SERVICE");
}

} // namespace
