// The 36 gameplay component classes as scene files and the editor meet them: created by class
// name, shown under their editor name, living only on their owner class (with the refusal text
// otherwise), and in their component manager collection exactly once while they have an owner.
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/GameplayComponent.h"
#include "game/gameplay/ServiceStationComponent.h"
#include "game/gameplay/SpawnPointComponent.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs one table of component classes through the same checks: creation by class name, editor
// name, accepted and refused owners, and membership in the manager's collection. Each row names
// its owners by the kinds listed here, and the fixture's Make turns a kind into a real engine
// object. The type manager, the entity and scene element managers and the component manager are
// singletons, so the fixture clears the scene after each test to keep later counts right. Rules
// that a table row cannot express, such as a missing model, the petrol type or a derived class,
// have tests of their own at the end.
enum class Owner
{
    Entity,
    ModelEntity,
    TriggerBox,
    Light,
    StaticMesh,
    NotAnObject3D
};

// The refusal texts are compared as whole strings, so a change of wording or punctuation in the
// game code has to be repeated here.
constexpr const char* OBJECT3D =
    "Component can only be added to instances of VisObject3D_cl or derived classes.";
constexpr const char* ENTITY =
    "Component can only be added to instances of VisBaseEntity_cl or derived classes.";
constexpr const char* TRIGGER_BOX =
    "Component can only be added to instances of TriggerBoxEntity_cl or derived classes.";
constexpr const char* LIGHT =
    "Component can only be added to instances of VisLightSource_cl or derived classes.";
constexpr const char* MESH =
    "Component can only be added to instances of VisStaticMeshInstance_cl or derived classes.";

using Count = int (*)(const ComponentManager&);

// One table row. The refused owner must be of a kind that triggers exactly the refusal text given
// beside it.
struct ClassCase
{
    const char* szClass;
    const char* szEditorName;
    Owner accepted;
    Owner refused;
    const char* szRefusal;
    Count count; // null: the class has no collection
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// output. Without it a row would be printed as raw bytes.
void PrintTo(const ClassCase& c, std::ostream* os)
{
    *os << c.szClass;
}

// The lambda captures nothing, so it converts to the plain function pointer type Count. A macro is
// needed because the name of the collection member itself is the argument.
#define MEMBERS(collection) [](const ComponentManager& m) { return m.collection.Count(); }

// The refused owner is a near miss where there is one. Trigger box classes are offered a plain
// entity, which is the base class and not enough, and entity classes are offered a light, which is
// an object in the scene but no entity. Classes that take any VisObject3D_cl can only be refused
// by something that is not one. LODComponent needs the owner with a model, since a plain entity is
// refused for another reason.
const ClassCase kClasses[] = {
    {"AccidentComponent", "Accident", Owner::Entity, Owner::Light, ENTITY, MEMBERS(m_Accidents)},
    {"AccidentActivatorComponent", "Accident Activator", Owner::Entity, Owner::Light, ENTITY,
     MEMBERS(m_AccidentActivators)},
    {"AppartmentComponent", "Appartment", Owner::Entity, Owner::NotAnObject3D, OBJECT3D,
     MEMBERS(m_Appartments)},
    {"BedComponent", "Bed", Owner::Light, Owner::NotAnObject3D, OBJECT3D, MEMBERS(m_Beds)},
    {"BridgePassComponent", "Bridge Pass", Owner::Entity, Owner::NotAnObject3D, OBJECT3D,
     MEMBERS(m_BridgePasses)},
    {"BusStopComponent", "Waypoint", Owner::Entity, Owner::Light, ENTITY, MEMBERS(m_BusStopComponents)},
    {"CableCarCrossComponent", "Cable Car Cross", Owner::Entity, Owner::NotAnObject3D, OBJECT3D,
     MEMBERS(m_CableCarCrosses)},
    {"CarWashComponent", "Car Wash", Owner::TriggerBox, Owner::Entity, TRIGGER_BOX, MEMBERS(m_CarWashes)},
    {"ConversationActor", "ConversationActor", Owner::Entity, Owner::Light, ENTITY,
     MEMBERS(m_ConversationActors)},
    {"DistanceLightComponent", "DistanceLight", Owner::Light, Owner::Entity, LIGHT,
     MEMBERS(m_DistanceLights)},
    {"FarClipComponent", "FarClip", Owner::TriggerBox, Owner::Entity, TRIGGER_BOX, MEMBERS(m_FarClips)},
    {"HomeComponent", "Home", Owner::Entity, Owner::NotAnObject3D, OBJECT3D, MEMBERS(m_Homes)},
    {"InteractiveComponent", "Interactive Object", Owner::Entity, Owner::NotAnObject3D, OBJECT3D,
     MEMBERS(m_Interactives)},
    {"ItemComponent", "Item", Owner::Entity, Owner::Light, ENTITY, MEMBERS(m_Items)},
    {"LocationComponent", "Location", Owner::Entity, Owner::Light, ENTITY, MEMBERS(m_Locations)},
    {"LODComponent", "LOD", Owner::ModelEntity, Owner::Light, ENTITY, MEMBERS(m_LODs)},
    {"MautStationPassComponent", "Maut Station Pass", Owner::Entity, Owner::NotAnObject3D, OBJECT3D,
     MEMBERS(m_MautStationPasses)},
    {"MissionSelectionComponent", "Mission Selection", Owner::Entity, Owner::NotAnObject3D, OBJECT3D,
     MEMBERS(m_MissionSelections)},
    {"NewsPaperComponent", "Newspaper", Owner::Entity, Owner::NotAnObject3D, OBJECT3D, MEMBERS(m_NewsPapers)},
    {"RadarTrapComponent", "Radar Trap", Owner::Entity, Owner::NotAnObject3D, OBJECT3D,
     MEMBERS(m_RadarTraps)},
    {"RainBoxComponent", "RainBox", Owner::Entity, Owner::NotAnObject3D, OBJECT3D, nullptr},
    {"RewardVehicleComponent", "Reward Vehicle", Owner::Light, Owner::NotAnObject3D, OBJECT3D,
     MEMBERS(m_RewardVehicles)},
    {"RouteSelectionComponent", "Route Selection", Owner::Entity, Owner::NotAnObject3D, OBJECT3D,
     MEMBERS(m_RouteSelections)},
    {"ServiceStationComponent", "Service Station", Owner::TriggerBox, Owner::Entity, TRIGGER_BOX,
     MEMBERS(m_ServiceStations)},
    {"ShopComponent", "Shop", Owner::Entity, Owner::NotAnObject3D, OBJECT3D, MEMBERS(m_Shops)},
    {"ShowRoomComponent", "Show Room", Owner::Entity, Owner::NotAnObject3D, OBJECT3D, MEMBERS(m_ShowRooms)},
    {"SightComponent", "Sight", Owner::Entity, Owner::NotAnObject3D, OBJECT3D, MEMBERS(m_Sights)},
    {"SoundInsideComponent", "InsideSound", Owner::TriggerBox, Owner::Entity, TRIGGER_BOX,
     MEMBERS(m_SoundInsides)},
    {"SpawnPointComponent", "Spawn Point", Owner::Entity, Owner::Light, ENTITY, MEMBERS(m_SpawnPoints)},
    {"SunglassesComponent", "Sunglasses", Owner::Entity, Owner::NotAnObject3D, OBJECT3D,
     MEMBERS(m_Sunglasses)},
    {"TextComponent", "Text", Owner::Entity, Owner::Light, ENTITY, MEMBERS(m_Texts)},
    {"TrigRoomDeposit", "TrigRoomDeposit", Owner::TriggerBox, Owner::Entity, TRIGGER_BOX,
     MEMBERS(m_TrigRoomDeposits)},
    {"TrigRoomPlayer", "TrigRoomPlayer", Owner::TriggerBox, Owner::Entity, TRIGGER_BOX,
     MEMBERS(m_TrigRoomPlayers)},
    {"VanComponent", "Van", Owner::Entity, Owner::NotAnObject3D, OBJECT3D, MEMBERS(m_Vans)},
    {"VegetationComponent", "Vegetation", Owner::StaticMesh, Owner::Entity, MESH, MEMBERS(m_Vegetations)},
    {"WheelCapComponent", "WheelCap", Owner::Entity, Owner::NotAnObject3D, OBJECT3D, MEMBERS(m_WheelCaps)},
};

#undef MEMBERS

class ComponentOwners : public ::testing::Test
{
protected:
    // Both managers outlive the test. An owner left behind would keep its component in the
    // collection, and the next test expecting a count of 1 would find 2.
    void TearDown() override
    {
        VisEntityManager::Instance().RemoveAll();
        VisSceneElementManager::Instance().RemoveAll();
    }
    // Builds an owner of the given kind at the origin. Entities, lights and meshes stay with their
    // managers until TearDown, so the caller does not delete them. The component made for
    // NotAnObject3D is kept alive by m_spOther instead, and a second request for that kind
    // replaces the first.
    VisTypedEngineObject_cl* Make(Owner kind)
    {
        const float origin[3] = {0, 0, 0};
        auto& entities = VisEntityManager::Instance();
        auto& elements = VisSceneElementManager::Instance();
        switch (kind) {
        case Owner::Entity:
            return entities.CreateEntity("VisBaseEntity_cl", origin);
        case Owner::ModelEntity:
            return entities.CreateEntity("VisBaseEntity_cl", origin, "Models\\Box.model");
        case Owner::TriggerBox:
            return entities.CreateEntity("TriggerBoxEntity_cl", origin);
        case Owner::Light:
            return elements.Create<VisLightSource_cl>(VisLightSource_cl::TYPE_POINT, 100.0f);
        case Owner::StaticMesh:
            // No mesh is given, because the owner check is about the class of the instance.
            return elements.Create<VisStaticMeshInstance_cl>(nullptr);
        case Owner::NotAnObject3D:
            // A component is itself a typed engine object but not a VisObject3D_cl, which makes it
            // a handy owner that must be refused.
            m_spOther = Create("SpawnPointComponent");
            return m_spOther.GetPtr();
        }
        return nullptr;
    }
    // The cast is unchecked, so the name must belong to a class derived from IVObjectComponent.
    // The returned smart pointer holds its own reference, which lets a test remove the component
    // from its owner and attach it again.
    static VSmartPtr<IVObjectComponent> Create(const char* szClass)
    {
        return static_cast<IVObjectComponent*>(VTypeManager::Instance().CreateObject(szClass));
    }

    VSmartPtr<IVObjectComponent> m_spOther;
};

class ComponentClass : public ComponentOwners, public ::testing::WithParamInterface<ClassCase>
{
protected:
    // Must not be called for a row whose count is null, as that would call through a null function
    // pointer. The attach test leaves early for such a row.
    int Members() const { return GetParam().count(ComponentManager::Instance()); }
};

TEST_P(ComponentClass, IsCreatedByItsClassNameAsAComponentUnderItsEditorName)
{
    VSmartPtr<IVObjectComponent> component = Create(GetParam().szClass);
    ASSERT_TRUE(component);
    const VType* pType = component->GetTypeId();
    EXPECT_STREQ(pType->m_szName, GetParam().szClass);
    // The direct base is compared, so putting another class between a component and
    // IVObjectComponent would fail here.
    EXPECT_EQ(pType->m_pBase, &IVObjectComponent::s_Type);
    const ComponentClassInfo* pInfo = FindComponentClass(pType);
    ASSERT_NE(pInfo, nullptr);
    EXPECT_STREQ(pInfo->m_szEditorName, GetParam().szEditorName);
}

TEST_P(ComponentClass, LivesOnItsOwnerClassOnlyAndNamesItWhenRefused)
{
    VSmartPtr<IVObjectComponent> component = Create(GetParam().szClass);
    std::string error;
    EXPECT_TRUE(component->CanAttachToObject(Make(GetParam().accepted), error)) << error;
    EXPECT_FALSE(component->CanAttachToObject(Make(GetParam().refused), error));
    EXPECT_EQ(error, GetParam().szRefusal);
    // A null owner must be refused as well. The text is left unchecked for this case.
    EXPECT_FALSE(component->CanAttachToObject(nullptr, error));
}

TEST_P(ComponentClass, AttachedDetachedAndAttachedAgainIsInItsCollectionOnce)
{
    VSmartPtr<IVObjectComponent> component = Create(GetParam().szClass);
    VisTypedEngineObject_cl* pOwner = Make(GetParam().accepted);
    ASSERT_TRUE(pOwner->AddComponent(component.GetPtr()));
    // RainBoxComponent takes this branch. It must return before the first call of Members, and it
    // still shows that the component can be attached again after removal.
    if (!GetParam().count) {
        pOwner->RemoveComponent(component.GetPtr());
        EXPECT_TRUE(pOwner->AddComponent(component.GetPtr())); // a class kept in no collection
        return;
    }
    EXPECT_EQ(Members(), 1);
    pOwner->RemoveComponent(component.GetPtr());
    EXPECT_EQ(Members(), 0);
    ASSERT_TRUE(pOwner->AddComponent(component.GetPtr()));
    EXPECT_EQ(Members(), 1);
    // A refused owner leaves it where it was.
    EXPECT_FALSE(Make(GetParam().refused)->AddComponent(component.GetPtr()));
    EXPECT_EQ(Members(), 1);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, ComponentClass, ::testing::ValuesIn(kClasses),
                         [](const auto& info) { return std::string(info.param.szClass); });

// The equal counts mean that a newly registered class also needs a row in kClasses. The loop
// catches duplicates: a lookup gives one entry per type, so if two entries shared a type, at least
// one of them would not get its own address back.
TEST(ComponentClasses, TheTableHoldsEveryClassOnce)
{
    int count = 0;
    const ComponentClassInfo* pClasses = GetComponentClasses(count);
    EXPECT_EQ(count, int(std::size(kClasses)));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(FindComponentClass(pClasses[i].m_pType), &pClasses[i]);
}

TEST_F(ComponentOwners, AnLODOnAnEntityWithoutAModelIsRefusedForTheMissingModel)
{
    VSmartPtr<IVObjectComponent> lod = Create("LODComponent");
    std::string error;
    // A plain entity passes the class check, so the error must come from the later check for a
    // model.
    EXPECT_FALSE(lod->CanAttachToObject(Make(Owner::Entity), error));
    EXPECT_EQ(error, "Model is missing!");
}

TEST_F(ComponentOwners, OnlyAPetrolStationJoinsTheServiceStations)
{
    VSmartPtr<ServiceStationComponent> other = new ServiceStationComponent;
    // Any value other than PETROL would do. It is set before the component is attached, because
    // membership is decided at that moment.
    other->m_iServiceType = ServiceStationComponent::PETROL + 1;
    VisTypedEngineObject_cl* pBox = Make(Owner::TriggerBox);
    // Attaching succeeds although the component does not join the collection: the service type
    // affects the membership and not the choice of owner.
    ASSERT_TRUE(pBox->AddComponent(other.GetPtr()));
    EXPECT_EQ(ComponentManager::Instance().m_ServiceStations.Count(), 0);
    // The service type is left as constructed, so this also relies on PETROL being the default.
    // The same box already holds the other component.
    VSmartPtr<ServiceStationComponent> petrol = new ServiceStationComponent;
    ASSERT_TRUE(pBox->AddComponent(petrol.GetPtr()));
    EXPECT_TRUE(ComponentManager::Instance().m_ServiceStations.Contains(petrol.GetPtr()));
}

// A game class built on a gameplay component, as a module adds one, is what its base is: it lives
// on the same owners and joins the same collection.
class HomeSpawnPoint : public SpawnPointComponent
{
    V_DECLARE_TYPE(HomeSpawnPoint)
};
// Names SpawnPointComponent as the base in the runtime type chain. The owner rule and the
// collection are found through that chain, since this class has no entry of its own in the
// component table.
V_IMPLEMENT_TYPE(HomeSpawnPoint, SpawnPointComponent)

TEST_F(ComponentOwners, AClassDerivedFromAComponentLivesWhereItsBaseDoes)
{
    VSmartPtr<HomeSpawnPoint> spawn = new HomeSpawnPoint;
    ASSERT_TRUE(Make(Owner::Entity)->AddComponent(spawn.GetPtr()));
    EXPECT_TRUE(ComponentManager::Instance().m_SpawnPoints.Contains(spawn.GetPtr()));
    std::string error;
    EXPECT_FALSE(spawn->CanAttachToObject(Make(Owner::Light), error));
    EXPECT_EQ(error, "Component can only be added to instances of VisBaseEntity_cl or derived classes.");
}

} // namespace
