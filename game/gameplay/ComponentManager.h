// Keeps the gameplay components placed in the world (bus stops, shops, spawn points), one
// collection per class, and steps them every frame in one fixed order; also holds the stop
// records of the loaded path network and finds spawn points and accident activators.
#pragma once

#include "engine/core/VRefCountedCollection.h"
#include "game/core/Manager.h"

#include <vector>

class VEventSet;
class BusStopProperty;
class IVObjectComponent;
class AccidentComponent;
class AccidentActivatorComponent;
class AppartmentComponent;
class BedComponent;
class BridgePassComponent;
class BusStopComponent;
class CableCarCrossComponent;
class CarWashComponent;
class ConversationActor;
class DistanceLightComponent;
class FarClipComponent;
class HomeComponent;
class InteractiveComponent;
class ItemComponent;
class LocationComponent;
class LODComponent;
class MautStationPassComponent;
class MissionSelectionComponent;
class NewsPaperComponent;
class RadarTrapComponent;
class RewardVehicleComponent;
class RouteSelectionComponent;
class ServiceStationComponent;
class ShopComponent;
class ShowRoomComponent;
class SightComponent;
class SoundInsideComponent;
class SpawnPointComponent;
class SunglassesComponent;
class TextComponent;
class TrigRoomDeposit;
class TrigRoomPlayer;
class VanComponent;
class VegetationComponent;
class WheelCapComponent;

class ComponentManager : public Manager<ComponentManager>
{
public:
    // How near the camera a location is discovered.
    static constexpr float LOCATION_DISCOVERY_DISTANCE = 5000.0f;

    ComponentManager();
    ~ComponentManager() override;

    static const VEventSet& GetEvents();
    // True once the manager has been destroyed at program end.
    static bool IsGone() { return s_bGone; }

    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // The first spawn point of that type with exactly that name (an unset name is ""); null
    // when none.
    SpawnPointComponent* FindSpawnPoint(int iType, const char* szName) const;
    // The first activator with that id; null when none.
    AccidentActivatorComponent* FindAccidentActivator(int iID) const;
    // Whether the component's owner is there to be looked at: it came from no streaming zone,
    // or its zone has finished loading.
    static bool IsOwnerReady(const IVObjectComponent& component);

    VRefCountedCollection<LODComponent> m_LODs;
    VRefCountedCollection<TextComponent> m_Texts;
    VRefCountedCollection<ItemComponent> m_Items;
    VRefCountedCollection<FarClipComponent> m_FarClips;
    VRefCountedCollection<BusStopComponent> m_BusStopComponents;
    VRefCountedCollection<TrigRoomDeposit> m_TrigRoomDeposits;
    VRefCountedCollection<TrigRoomPlayer> m_TrigRoomPlayers;
    VRefCountedCollection<ConversationActor> m_ConversationActors;
    VRefCountedCollection<InteractiveComponent> m_Interactives;
    VRefCountedCollection<DistanceLightComponent> m_DistanceLights;
    VRefCountedCollection<SoundInsideComponent> m_SoundInsides;
    VRefCountedCollection<ServiceStationComponent> m_ServiceStations;
    VRefCountedCollection<CarWashComponent> m_CarWashes;
    VRefCountedCollection<WheelCapComponent> m_WheelCaps;
    VRefCountedCollection<ShopComponent> m_Shops;
    VRefCountedCollection<BedComponent> m_Beds;
    VRefCountedCollection<NewsPaperComponent> m_NewsPapers;
    VRefCountedCollection<BridgePassComponent> m_BridgePasses;
    VRefCountedCollection<MautStationPassComponent> m_MautStationPasses;
    VRefCountedCollection<VegetationComponent> m_Vegetations;
    VRefCountedCollection<AccidentComponent> m_Accidents;
    VRefCountedCollection<AccidentActivatorComponent> m_AccidentActivators;
    VRefCountedCollection<SpawnPointComponent> m_SpawnPoints;
    VRefCountedCollection<LocationComponent> m_Locations;
    VRefCountedCollection<SunglassesComponent> m_Sunglasses;
    VRefCountedCollection<SightComponent> m_Sights;
    VRefCountedCollection<RadarTrapComponent> m_RadarTraps;
    VRefCountedCollection<VanComponent> m_Vans;
    VRefCountedCollection<AppartmentComponent> m_Appartments;
    VRefCountedCollection<HomeComponent> m_Homes;
    VRefCountedCollection<RewardVehicleComponent> m_RewardVehicles;
    VRefCountedCollection<RouteSelectionComponent> m_RouteSelections;
    VRefCountedCollection<MissionSelectionComponent> m_MissionSelections;
    VRefCountedCollection<ShowRoomComponent> m_ShowRooms;
    VRefCountedCollection<CableCarCrossComponent> m_CableCarCrosses;
    // The stops of the loaded path network; the network owns the records.
    std::vector<BusStopProperty*> m_BusStops;

private:
    void RunSteps();
    static void TextStep(const TextComponent& text);
    static void TrigRoomPlayerStep(TrigRoomPlayer& room);
    static void TrigRoomDepositStep(TrigRoomDeposit& room);
    static void SoundInsideStep(SoundInsideComponent& sound);
    void AccidentActivatorStep(const AccidentActivatorComponent& activator) const;
    static void AccidentStep(AccidentComponent& accident);
    static void LocationStep(LocationComponent& location);
    static void HomeStep(HomeComponent& home);

    static inline bool s_bGone = false;
};
