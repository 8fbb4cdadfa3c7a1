/*
 * Runs the per-frame work of the gameplay components and answers lookups among them. The engine's
 * scene event arrives in OnHandleCallback, which calls RunSteps unless the editor is active or the
 * game is paused. RunSteps then walks the collections type by type, mostly through StepMembers,
 * which passes over members without an owner. The order carries meaning where steps share state,
 * as when activators set the accidents just before the accidents' own step. DeInit cuts the event
 * off before it empties the collections.
 */
#include "game/gameplay/ComponentManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/AccidentActivatorComponent.h"
#include "game/gameplay/AccidentComponent.h"
#include "game/gameplay/AppartmentComponent.h"
#include "game/gameplay/BedComponent.h"
#include "game/gameplay/BridgePassComponent.h"
#include "game/gameplay/BusStopComponent.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/CableCarCrossComponent.h"
#include "game/gameplay/CarWashComponent.h"
#include "game/gameplay/ConversationActor.h"
#include "game/gameplay/ConversationManager.h"
#include "game/gameplay/DistanceLightComponent.h"
#include "game/gameplay/FarClipComponent.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/HomeComponent.h"
#include "game/gameplay/InteractiveComponent.h"
#include "game/gameplay/ItemComponent.h"
#include "game/gameplay/LODComponent.h"
#include "game/gameplay/LocationComponent.h"
#include "game/gameplay/MautStationPassComponent.h"
#include "game/gameplay/MissionSelectionComponent.h"
#include "game/gameplay/NewsPaperComponent.h"
#include "game/gameplay/RadarTrapComponent.h"
#include "game/gameplay/RewardVehicleComponent.h"
#include "game/gameplay/RouteSelectionComponent.h"
#include "game/gameplay/ServiceStationComponent.h"
#include "game/gameplay/ShopComponent.h"
#include "game/gameplay/ShowRoomComponent.h"
#include "game/gameplay/SightComponent.h"
#include "game/gameplay/SoundInsideComponent.h"
#include "game/gameplay/SpawnPointComponent.h"
#include "game/gameplay/SunglassesComponent.h"
#include "game/gameplay/TextComponent.h"
#include "game/gameplay/TrigRoomDeposit.h"
#include "game/gameplay/TrigRoomPlayer.h"
#include "game/gameplay/VanComponent.h"
#include "game/gameplay/VegetationComponent.h"
#include "game/gameplay/WheelCapComponent.h"

#include <cmath>
#include <string>

namespace {

// A step visits the members that have an owner, in the order they joined. The walk holds each
// member, so a step may attach or detach components (or run a modal frame that does) safely.
template <class T, class Step> void StepMembers(const VRefCountedCollection<T>& members, Step step)
{
    // The owner is checked when a member's turn comes, so one that lost its owner to an earlier
    // step of the same walk is passed over.
    members.ForEach([&step](T& member) {
        if (member.GetOwner())
            step(member);
    });
}

TriggerBoxEntity_cl& TriggerBoxOf(const IVObjectComponent& component)
{
    // The trigger-room and inside-sound components attach to trigger boxes only.
    return *static_cast<TriggerBoxEntity_cl*>(component.GetOwner());
}

// Returns null without a game state or an entry for the id. The pointer leads into the game
// state's own list, so use it within the step and do not keep it.
LocationState* FindLocationState(unsigned int iID)
{
    GameState* pState = GameStateManager::Instance().m_pGameState;
    if (!pState)
        return nullptr;
    for (LocationState& location : pState->m_LocationStates)
        if (location.m_iLocationID == iID)
            return &location;
    return nullptr;
}

float CameraDistance(const VisObject3D_cl& object)
{
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    const float* p = object.GetPosition();
    return std::hypot(p[0] - camera[0], p[1] - camera[1], p[2] - camera[2]);
}

} // namespace

ComponentManager::ComponentManager() = default;

ComponentManager::~ComponentManager()
{
    s_bGone = true;
}

const VEventSet& ComponentManager::GetEvents()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const VEventSet events{&VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void ComponentManager::DeInit()
{
    // Comes first so that no scene event starts a walk over collections that are being emptied.
    DeregisterEvents();
    // Calls Clear on each collection in the order given. A collection added to the manager has to
    // be added to this list by hand.
    auto clear = [](auto&... collections) { (collections.Clear(), ...); };
    clear(m_LODs, m_Texts, m_Items, m_FarClips, m_BusStopComponents, m_TrigRoomDeposits, m_TrigRoomPlayers,
          m_ConversationActors, m_Interactives, m_DistanceLights, m_SoundInsides, m_ServiceStations,
          m_CarWashes, m_WheelCaps, m_Shops, m_Beds, m_NewsPapers, m_BridgePasses, m_MautStationPasses,
          m_Vegetations, m_Accidents, m_AccidentActivators, m_SpawnPoints, m_Locations, m_Sunglasses,
          m_Sights, m_RadarTraps, m_Vans, m_Appartments, m_Homes, m_RewardVehicles, m_RouteSelections,
          m_MissionSelections, m_ShowRooms, m_CableCarCrosses);
    // Only the list is emptied; the records belong to the path network, which frees them.
    m_BusStops.clear();
}

void ComponentManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    // Tests the sender first, then drops the frame in the editor or during a pause, so a paused
    // game discovers no locations and moves no markers.
    if (pData->m_pSender != &VisEngineEvents::OnUpdateSceneFinished || VisEditor::IsActive() ||
        GameManager::Instance().IsPaused())
        return;
    RunSteps();
}

// The steps in their fixed order:
//   1 Text, 2 Item, 3 FarClip, 4 TrigRoomPlayer, 5 TrigRoomDeposit, 6 Interactive,
//   7 DistanceLight, 8 SoundInside, 9 ServiceStation, 10 CarWash, 11 WheelCap, 12 Shop, 13 Bed,
//   14 NewsPaper, 15 BridgePass, 16 MautStationPass, 17 Vegetation, 18 AccidentActivator,
//   19 Accident, 20 Location, 21 Sunglasses, 22 Sight, 23 RadarTrap, 24 Van, 25 Appartment,
//   26 Home, 27 RewardVehicle, 28 RouteSelection, 29 MissionSelection, 30 ShowRoom,
//   31 CableCarCross, 32 the bus stops.
// A component whose own per-frame work does not exist yet has no line here.
void ComponentManager::RunSteps()
{
    StepMembers(m_Texts, TextStep);                                         // 1
    StepMembers(m_FarClips, [](FarClipComponent& c) { c.Update(); });       // 3
    StepMembers(m_TrigRoomPlayers, TrigRoomPlayerStep);                     // 4
    StepMembers(m_TrigRoomDeposits, TrigRoomDepositStep);                   // 5
    // Distance lights are updated together by their own class, not member by member.
    DistanceLightComponent::UpdateAll();                                    // 7
    StepMembers(m_SoundInsides, SoundInsideStep);                           // 8
    StepMembers(m_Vegetations, [](VegetationComponent& c) { c.Update(); }); // 17
    StepMembers(m_AccidentActivators,
                [this](const AccidentActivatorComponent& a) { AccidentActivatorStep(a); }); // 18
    StepMembers(m_Accidents, AccidentStep);                                                 // 19
    StepMembers(m_Locations, LocationStep);                                                 // 20
    StepMembers(m_Homes, HomeStep);                                                         // 26
    StepMembers(m_RouteSelections, [](RouteSelectionComponent& c) { c.Update(); });         // 28
    StepMembers(m_MissionSelections, [](MissionSelectionComponent& c) { c.Update(); });     // 29
    // These are plain records without an owner, so StepMembers does not fit. The list is walked
    // directly, and an Update must not add or remove stops.
    for (BusStopProperty* pStop : m_BusStops)                                               // 32
        pStop->Update();
}

void ComponentManager::TextStep(const TextComponent& text)
{
    // The position is read on each call, so the text follows an owner that moves.
    const float* p = static_cast<VisObject3D_cl*>(text.GetOwner())->GetPosition();
    VisDebugDraw::Instance().DrawText(p, text.Text.c_str(), text.TextColor);
}

void ComponentManager::TrigRoomPlayerStep(TrigRoomPlayer& room)
{
    TriggerBoxEntity_cl& box = TriggerBoxOf(room);
    // The first step only tells the box to observe the main camera; IsInside is not asked until
    // the next step.
    if (!room.m_bInitialised) {
        box.SetObserverFlags(TriggerBoxEntity_cl::OBSERVE_MAIN_CAMERA);
        room.m_bInitialised = true;
        return;
    }
    room.m_bPlayerInside = box.IsInside();
    // A room has its turn only with the player inside, no conversation running and a conversation
    // named. One set to play once is skipped after its first turn, while others may have a turn on
    // each step.
    if (!room.m_bPlayerInside || ConversationManager::Instance().IsConversationRunning() ||
        (room.m_bPlayOnce && room.m_bPlayed) || room.m_szConversaton.empty())
        return;
    // Conversations cannot be loaded yet, so none starts; the room has had its turn all the same.
    room.m_bPlayed = true;
}

void ComponentManager::TrigRoomDepositStep(TrigRoomDeposit& room)
{
    if (room.m_bInitialised)
        return;
    // The flags are set once per room; after that the step returns at the top.
    TriggerBoxOf(room).SetObserverFlags(TriggerBoxEntity_cl::OBSERVE_ENTITIES);
    room.m_bInitialised = true;
}

void ComponentManager::SoundInsideStep(SoundInsideComponent& sound)
{
    // The camera decides here, not the player's own position.
    sound.m_bInside = TriggerBoxOf(sound).IsMainCameraInside();
}

void ComponentManager::AccidentActivatorStep(const AccidentActivatorComponent& activator) const
{
    // The first accident with the id is set and the search ends, so a second one sharing the id is
    // not switched. Without a match nothing happens.
    for (AccidentComponent* pAccident : m_Accidents) {
        if (pAccident->m_iID == activator.m_iID) {
            // Set on each step, even when unchanged, so the accident follows the flag within the
            // frame in which it changes.
            pAccident->SetActive(activator.m_bActive);
            return;
        }
    }
}

void ComponentManager::AccidentStep(AccidentComponent& accident)
{
    // Waits until the owner's zone is loaded, then hides the scene once. If the activator is
    // already on, it showed the scene earlier in this frame, this step hides it, and the activator
    // shows it again in the next frame.
    if (accident.m_bInitialised || !IsOwnerReady(accident))
        return;
    accident.m_bInitialised = true;
    accident.SetActive(false);
}

void ComponentManager::LocationStep(LocationComponent& location)
{
    if (location.m_bDiscovered)
        return;
    LocationState* pState = FindLocationState(location.m_iID);
    // A location already found in the game state is marked without the camera having to come near
    // again.
    if (pState && pState->m_bDiscovered) {
        location.m_bDiscovered = true;
        return;
    }
    // The distance is measured in three dimensions from the camera, and one exactly at the limit
    // still discovers the location.
    if (CameraDistance(*static_cast<VisObject3D_cl*>(location.GetOwner())) > LOCATION_DISCOVERY_DISTANCE)
        return;
    location.m_bDiscovered = true;
    // Without an entry in the game state the discovery is kept by the component alone.
    if (pState)
        pState->m_bDiscovered = true;
}

// Repeats the search on each step until a child with the key turns up, then keeps the result and
// searches no more.
void ComponentManager::HomeStep(HomeComponent& home)
{
    // The doors themselves are not stepped yet; they need the target the player comes out at.
    if (!home.m_pTarget)
        home.m_pTarget =
            GameManager::FindChildByObjectKey("target", static_cast<VisObject3D_cl*>(home.GetOwner()));
}

bool ComponentManager::IsOwnerReady(const IVObjectComponent& component)
{
    VisTypedEngineObject_cl* pOwner = component.GetOwner();
    // No owner means not ready, while an owner that is not an entity is ready at once, as it has
    // no zone to ask here.
    if (!pOwner || !pOwner->IsOfType(&VisBaseEntity_cl::s_Type))
        return pOwner != nullptr;
    const VisZoneResource_cl* pZone = static_cast<VisBaseEntity_cl*>(pOwner)->GetParentZone();
    // An entity outside any zone has nothing to wait for; one inside a zone is ready once that
    // zone is loaded.
    return !pZone || pZone->IsLoaded();
}

// Type and name must both match; the first match in the collection's order wins, and null means
// there is none.
SpawnPointComponent* ComponentManager::FindSpawnPoint(int iType, const char* szName) const
{
    // A std::string must not be built from a null pointer, so a null name is replaced before the
    // comparison.
    const std::string name = szName ? szName : "";
    for (SpawnPointComponent* pSpawn : m_SpawnPoints)
        if (pSpawn->m_eSpawnType == iType && pSpawn->m_szName == name)
            return pSpawn;
    return nullptr;
}

// With duplicate ids the first in the collection is returned, and null when none has the id, so
// callers must test the result.
AccidentActivatorComponent* ComponentManager::FindAccidentActivator(int iID) const
{
    for (AccidentActivatorComponent* pActivator : m_AccidentActivators)
        if (pActivator->m_iID == iID)
            return pActivator;
    return nullptr;
}
