/*
 * Decides which kinds of engine object a gameplay component may be attached to, from one constant
 * table giving each component class a label, an optional description and the kind of owner it
 * needs. CanAttachToObject finds the row for its own type, turns the owner kind into an engine
 * type and a refusal text, and tests the object against them. A new component class therefore
 * needs a row before it can be attached, unless it derives from a listed one. Two helpers at the
 * end exchange a bool or an int with an archive as a 32-bit number.
 */
#include "game/gameplay/GameplayComponent.h"

#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "game/gameplay/AccidentActivatorComponent.h"
#include "game/gameplay/AccidentComponent.h"
#include "game/gameplay/AppartmentComponent.h"
#include "game/gameplay/BedComponent.h"
#include "game/gameplay/BridgePassComponent.h"
#include "game/gameplay/BusStopComponent.h"
#include "game/gameplay/CableCarCrossComponent.h"
#include "game/gameplay/CarWashComponent.h"
#include "game/gameplay/ConversationActor.h"
#include "game/gameplay/DistanceLightComponent.h"
#include "game/gameplay/FarClipComponent.h"
#include "game/gameplay/HomeComponent.h"
#include "game/gameplay/InteractiveComponent.h"
#include "game/gameplay/ItemComponent.h"
#include "game/gameplay/LODComponent.h"
#include "game/gameplay/LocationComponent.h"
#include "game/gameplay/MautStationPassComponent.h"
#include "game/gameplay/MissionSelectionComponent.h"
#include "game/gameplay/NewsPaperComponent.h"
#include "game/gameplay/RadarTrapComponent.h"
#include "game/gameplay/RainBoxComponent.h"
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

#include <iterator>

namespace {

// Each row holds the type, the label, a description or null, and the owner kind. The label need
// not follow the class name: BusStopComponent is listed as Waypoint. Changing a kind changes which
// objects CanAttachToObject accepts. No type stands twice, so the order does not matter to the
// lookup, but GetComponentClasses passes it on to its callers.
const ComponentClassInfo kComponentClasses[] = {
    {&AccidentComponent::s_Type, "Accident", nullptr, ComponentOwner::BaseEntity},
    {&AccidentActivatorComponent::s_Type, "Accident Activator", nullptr, ComponentOwner::BaseEntity},
    {&AppartmentComponent::s_Type, "Appartment", nullptr, ComponentOwner::Object3D},
    {&BedComponent::s_Type, "Bed", nullptr, ComponentOwner::Object3D},
    {&BridgePassComponent::s_Type, "Bridge Pass", nullptr, ComponentOwner::Object3D},
    {&BusStopComponent::s_Type, "Waypoint",
     "This component can be attached to trigger-entities to serve as waypoint for bus schedules and the like",
     ComponentOwner::BaseEntity},
    {&CableCarCrossComponent::s_Type, "Cable Car Cross", nullptr, ComponentOwner::Object3D},
    {&CarWashComponent::s_Type, "Car Wash", nullptr, ComponentOwner::TriggerBox},
    {&ConversationActor::s_Type, "ConversationActor",
     "This component can be attached to entities that should serve as actors in dialogs and cutscenes.",
     ComponentOwner::BaseEntity},
    {&DistanceLightComponent::s_Type, "DistanceLight",
     "This component can be attached to lights to have some more properties", ComponentOwner::LightSource},
    {&FarClipComponent::s_Type, "FarClip",
     "This component can be attached to trigger-entities to change the viewing distance",
     ComponentOwner::TriggerBox},
    {&HomeComponent::s_Type, "Home", nullptr, ComponentOwner::Object3D},
    {&InteractiveComponent::s_Type, "Interactive Object", nullptr, ComponentOwner::Object3D},
    {&ItemComponent::s_Type, "Item",
     "This component provides required data for items that can be used and stored in a players inventory",
     ComponentOwner::BaseEntity},
    {&LocationComponent::s_Type, "Location", nullptr, ComponentOwner::BaseEntity},
    {&LODComponent::s_Type, "LOD", "Component attaching LOD values", ComponentOwner::BaseEntityWithModel},
    {&MautStationPassComponent::s_Type, "Maut Station Pass", nullptr, ComponentOwner::Object3D},
    {&MissionSelectionComponent::s_Type, "Mission Selection", nullptr, ComponentOwner::Object3D},
    {&NewsPaperComponent::s_Type, "Newspaper", nullptr, ComponentOwner::Object3D},
    {&RadarTrapComponent::s_Type, "Radar Trap", nullptr, ComponentOwner::Object3D},
    {&RainBoxComponent::s_Type, "RainBox", nullptr, ComponentOwner::Object3D},
    {&RewardVehicleComponent::s_Type, "Reward Vehicle", nullptr, ComponentOwner::Object3D},
    {&RouteSelectionComponent::s_Type, "Route Selection", nullptr, ComponentOwner::Object3D},
    {&ServiceStationComponent::s_Type, "Service Station", nullptr, ComponentOwner::TriggerBox},
    {&ShopComponent::s_Type, "Shop", nullptr, ComponentOwner::Object3D},
    {&ShowRoomComponent::s_Type, "Show Room", nullptr, ComponentOwner::Object3D},
    {&SightComponent::s_Type, "Sight", nullptr, ComponentOwner::Object3D},
    {&SoundInsideComponent::s_Type, "InsideSound",
     "This component can be attached to TriggerBoxes to have an inside Sound", ComponentOwner::TriggerBox},
    {&SpawnPointComponent::s_Type, "Spawn Point", nullptr, ComponentOwner::BaseEntity},
    {&SunglassesComponent::s_Type, "Sunglasses", nullptr, ComponentOwner::Object3D},
    {&TextComponent::s_Type, "Text", "This component will display a colored text on the entities position",
     ComponentOwner::BaseEntity},
    {&TrigRoomDeposit::s_Type, "TrigRoomDeposit",
     "This component can be attached to trigger-entities. They will send a TurnON once a item has been "
     "dropped within their box.",
     ComponentOwner::TriggerBox},
    {&TrigRoomPlayer::s_Type, "TrigRoomPlayer",
     "This component can be attached to trigger-entities. They will get activated once the player is inside "
     "their box.",
     ComponentOwner::TriggerBox},
    {&VanComponent::s_Type, "Van", nullptr, ComponentOwner::Object3D},
    {&VegetationComponent::s_Type, "Vegetation", nullptr, ComponentOwner::StaticMeshInstance},
    {&WheelCapComponent::s_Type, "WheelCap", nullptr, ComponentOwner::Object3D},
};

// What an owner kind demands of the object, apart from the model, which CanAttachToObject tests
// itself.
struct OwnerRule
{
    // Tested with IsOfType, so an object of a derived class passes too.
    const VType* m_pType;
    const char* m_szRefusal;
};

// The enum value is the index, so the rows must stand in the order of ComponentOwner's
// enumerators, and a new enumerator needs its own row. The VisBaseEntity_cl row stands twice
// because BaseEntity and BaseEntityWithModel each need a slot.
const OwnerRule& RuleOf(ComponentOwner eOwner)
{
    static const OwnerRule rules[] = {
        {&VisObject3D_cl::s_Type,
         "Component can only be added to instances of VisObject3D_cl or derived classes."},
        {&VisBaseEntity_cl::s_Type,
         "Component can only be added to instances of VisBaseEntity_cl or derived classes."},
        {&VisBaseEntity_cl::s_Type,
         "Component can only be added to instances of VisBaseEntity_cl or derived classes."},
        {&TriggerBoxEntity_cl::s_Type,
         "Component can only be added to instances of TriggerBoxEntity_cl or derived classes."},
        {&VisLightSource_cl::s_Type,
         "Component can only be added to instances of VisLightSource_cl or derived classes."},
        {&VisStaticMeshInstance_cl::s_Type,
         "Component can only be added to instances of VisStaticMeshInstance_cl or derived classes."},
    };
    return rules[static_cast<int>(eOwner)];
}

constexpr const char* MODEL_MISSING = "Model is missing!";

} // namespace

// The outer loop climbs the base classes and the inner one scans the table, so the nearest listed
// class wins whatever the row order. For a class derived directly from ShopComponent, the first
// pass finds nothing and the second, on its base, returns the Shop row.
const ComponentClassInfo* FindComponentClass(const VType* pType)
{
    // A class derived from a gameplay component is what its nearest listed base is.
    for (; pType; pType = pType->m_pBase)
        for (const ComponentClassInfo& info : kComponentClasses)
            if (info.m_pType == pType)
                return &info;
    // Reached at once for a null type, otherwise when the chain of bases ends without a listed
    // class.
    return nullptr;
}

// Hands out the table itself, not a copy, so the caller must not free it. The count comes from the
// array and follows when a row is added.
const ComponentClassInfo* GetComponentClasses(int& iCount)
{
    iCount = static_cast<int>(std::size(kComponentClasses));
    return kComponentClasses;
}

// Goes from the general to the particular: the base class's check, a row in the table, the owner's
// type, then the model. The first refusal ends it, and only the last two set sError here.
bool GameplayComponentBase::CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const
{
    if (!IVObjectComponent::CanAttachToObject(pObject, sError))
        return false;
    const ComponentClassInfo* pInfo = FindComponentClass(GetTypeId());
    // Without a row there is no owner kind to test against, so the component is refused for every
    // object.
    if (!pInfo)
        return false;
    const OwnerRule& rule = RuleOf(pInfo->m_eOwner);
    if (!pObject->IsOfType(rule.m_pType)) {
        sError = rule.m_szRefusal;
        return false;
    }
    // The cast holds because this kind's rule has just required a VisBaseEntity_cl. An
    // LODComponent, for example, passes the type test on an entity without a model and is refused
    // here.
    if (pInfo->m_eOwner == ComponentOwner::BaseEntityWithModel &&
        !static_cast<VisBaseEntity_cl*>(pObject)->HasModel()) {
        sError = MODEL_MISSING;
        return false;
    }
    return true;
}

// One path serves both directions: on saving, stored carries the value out; on loading, Exchange
// overwrites it. Any non-zero number reads as true, so a stored 5 becomes true and is saved again
// as 1.
void GameplayComponentBase::ExchangeBoolAsInt(VArchive& ar, bool& value)
{
    int32_t stored = value ? 1 : 0;
    ar.Exchange(stored);
    value = stored != 0;
}

// Negative values survive the round trip: -1 is stored as 4294967295 and comes back as -1. On
// saving, the last step just gives the value back to itself.
void GameplayComponentBase::ExchangeIntAsUnsigned(VArchive& ar, int& value)
{
    auto stored = static_cast<uint32_t>(value);
    ar.Exchange(stored);
    value = static_cast<int>(stored);
}
