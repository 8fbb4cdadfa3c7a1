// The sample vehicles' prefabs, as the vehicle manager names them for every type of
// Config\Vehicles.xml: each loads quietly with its models, and holds every node its definition
// file names, the nodes and seats the vehicle base looks for, the glass surfaces and the cockpit
// controls; the displays' surfaces, the driver display's and the IBIS device's lamps.
#include "support/GameFixture.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "game/core/app/EntityLoader.h"
#include "game/core/prefab/PrefabLoader.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/data/VehicleDefinitionFile.h"
#include "game/vehicles/data/VehicleDriverDisplayData.h"
#include "game/vehicles/data/VehicleIBISData.h"
#include "game/vehicles/data/VehicleMatrixDisplayData.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The base alone on a prefab's body, as the vehicle kinds will set it up.
class PrefabVehicle : public VehicleBase
{
public:
    PrefabVehicle(uint32_t iTag, VisBaseEntity_cl* pOwner, VehicleBaseData* pData) : VehicleBase(iTag)
    {
        m_pOwner = pOwner;
        m_pData = pData;
        InitNodes();
        InitPassengerPoints();
    }
    void IgnorePlayerCollision() override {}
    void Reset() override {}
    void SwitchOffComponents() override {}
    void ShowSoundDebug() override {}
};

// Where a definition file names a node: the attributes of a section, or of each of its entries.
const struct
{
    const char* section;
    const char* entry; // null: the section element itself
    const char* child; // null: the entry itself
    std::vector<const char*> attributes;
} NODE_ATTRIBUTES[] = {
    {"tires", "tire", nullptr, {"name"}},
    {"steeringwheel", nullptr, nullptr, {"name"}},
    {"cameras", "camera", nullptr, {"name"}},
    {"components", "component", "data", {"entity"}},
    {"sounds", "sound", nullptr, {"positionNode"}},
    {"frontbogie", nullptr, nullptr, {"name", "frontAxisName", "rearAxisName"}},
    {"rearbogie", nullptr, nullptr, {"name", "frontAxisName", "rearAxisName"}},
    {"articulated", nullptr, nullptr, {"trailerName", "collarName"}},
};

std::set<std::string> NodesNamedBy(const VehicleDefinitionFile& file)
{
    std::set<std::string> names;
    auto take = [&names](TiXmlElement* e, const std::vector<const char*>& attributes) {
        for (const char* szAttribute : attributes)
            if (const char* szValue = e ? e->Attribute(szAttribute) : nullptr)
                names.insert(szValue);
    };
    for (const auto& where : NODE_ATTRIBUTES) {
        TiXmlElement* pSection = file.Section(where.section);
        if (!pSection || !where.entry) {
            take(pSection, where.attributes);
            continue;
        }
        for (TiXmlElement* e = pSection->FirstChildElement(where.entry); e;
             e = e->NextSiblingElement(where.entry)) {
            TiXmlElement* pNamer = where.child ? e->FirstChildElement(where.child) : e;
            take(pNamer, where.attributes);
            // A component's data names its node, but a destination display's its surface.
            if (where.child && VehicleDefinitionFile::Text(e, "name") != "matrixdisplay")
                take(pNamer, {"name"});
        }
    }
    return names;
}

void VisitTree(VisObject3D_cl& node, const std::function<void(VisObject3D_cl&)>& visit)
{
    visit(node);
    for (VisObject3D_cl* pChild : node.GetChildren())
        VisitTree(*pChild, visit);
}

// The first object of that key at or below the node.
VisObject3D_cl* FindKey(VisObject3D_cl& node, const std::string& key)
{
    VisObject3D_cl* pFound = nullptr;
    VisitTree(node, [&](VisObject3D_cl& object) {
        if (!pFound && key == object.GetObjectKey())
            pFound = &object;
    });
    return pFound;
}

std::vector<std::string> SurfaceNames(const VisBaseEntity_cl& entity)
{
    std::vector<std::string> names;
    for (const VSmartPtr<VisSurface_cl>& spSurface : entity.GetSurfaces())
        names.push_back(spSurface->GetName());
    return names;
}

class VehiclePrefabTest : public GameFixture
{
protected:
    std::vector<const VehicleReference*> SampleTypes() const
    {
        std::vector<const VehicleReference*> types;
        const VehicleManager& manager = VehicleManager::Instance();
        for (const auto& list : manager.m_PlayerTypes)
            for (const auto& pType : list)
                types.push_back(pType.get());
        for (const auto& list : manager.m_AITypes)
            for (const auto& pType : list)
                types.push_back(pType.get());
        return types;
    }

    // Loads the type's prefab with its data current, as a vehicle spawn does; its body is the
    // first shape's object. Every model below it is asked for, so a model that does not load
    // says so now.
    VisBaseEntity_cl* LoadBody(const VehicleReference& type)
    {
        PrefabLoader loader;
        EntityLoader::m_pCurrentVehicleData = type.data.get();
        EXPECT_TRUE(loader.Load(type.prefabPath.c_str())) << type.prefabPath;
        EntityLoader::m_pCurrentVehicleData = nullptr;
        if (loader.GetShapeCount() < 2)
            return nullptr;
        auto* pBody = dynamic_cast<VisBaseEntity_cl*>(loader.GetShapes()[1].m_pObject);
        if (pBody)
            VisitTree(*pBody, [](VisObject3D_cl& node) {
                if (auto* pEntity = dynamic_cast<VisBaseEntity_cl*>(&node))
                    pEntity->GetMesh();
            });
        return pBody;
    }

    static void ExpectNodes(VisObject3D_cl& below, const std::set<std::string>& names,
                            const std::string& what)
    {
        for (const std::string& name : names)
            EXPECT_NE(FindKey(below, name), nullptr) << what << ": " << name;
    }

    static void ExpectSurface(const VisBaseEntity_cl& entity, const std::string& surface,
                              const std::string& what)
    {
        const std::vector<std::string> surfaces = SurfaceNames(entity);
        EXPECT_TRUE(std::find(surfaces.begin(), surfaces.end(), surface) != surfaces.end())
            << what << ": " << surface;
    }

    // The device node below the body, its screen surface and its lamp "light" right below it.
    static void ExpectScreenWithLamp(VisBaseEntity_cl& body, const std::string& node,
                                     const std::string& surface, const std::string& what)
    {
        auto* pNode = dynamic_cast<VisBaseEntity_cl*>(FindKey(body, node));
        ASSERT_NE(pNode, nullptr) << what << ": " << node;
        ExpectSurface(*pNode, surface, what);
        const std::vector<VisObject3D_cl*>& children = pNode->GetChildren();
        EXPECT_TRUE(std::any_of(children.begin(), children.end(),
                                [](VisObject3D_cl* pChild) {
                                    return dynamic_cast<VisLightSource_cl*>(pChild) &&
                                           std::string(pChild->GetObjectKey()) == "light";
                                }))
            << what << ": " << node;
    }

    static void ExpectGlass(const VisBaseEntity_cl& entity, const std::string& what)
    {
        for (const char* szGlass : {"glass", "wiperglass", "glass_inside", "glass_inside_front"})
            ExpectSurface(entity, szGlass, what);
    }
};

TEST_F(VehiclePrefabTest, EverySampleTypeLoadsQuietlyWithTheNodesItsDefinitionNames)
{
    const std::vector<const VehicleReference*> types = SampleTypes();
    ASSERT_FALSE(types.empty());
    for (const VehicleReference* pType : types) {
        m_log.Clear();
        VisBaseEntity_cl* pBody = LoadBody(*pType);
        ASSERT_NE(pBody, nullptr) << pType->name;
        for (const VMessage& message : m_log.All())
            ADD_FAILURE() << pType->name << ": " << message.text;

        const VehicleDefinitionFile file(pType->data->GetPath(), "test");
        ExpectNodes(*pBody, NodesNamedBy(file), file.GetPath());
        ExpectGlass(*pBody, pType->name);

        // A trailer's own definition names the nodes below the trailer; its floor is its own.
        if (TiXmlElement* pArticulated = file.Section("articulated")) {
            auto* pTrailer = dynamic_cast<VisBaseEntity_cl*>(
                FindKey(*pBody, VehicleDefinitionFile::Text(pArticulated, "trailerName")));
            ASSERT_NE(pTrailer, nullptr) << pType->name;
            const std::string trailerFile = VehicleDefinitionFile::Text(pArticulated, "configName");
            ExpectNodes(*pTrailer, NodesNamedBy(VehicleDefinitionFile(trailerFile, "test")), trailerFile);
            ExpectGlass(*pTrailer, trailerFile);
            EXPECT_NE(PrefabVehicle(VehicleBase::TAG_TRAILER, pTrailer, pType->data.get()).m_pFloorNode,
                      nullptr);
        }
        VisEntityManager::Instance().RemoveAll();
    }
}

// The destination displays paint surfaces of the body's own model; the driver display and the IBIS
// device paint their node's surface, and the light source "light" right below that node is its
// lamp; the IBIS device's camera is there too.
TEST_F(VehiclePrefabTest, TheDisplaysFindTheirSurfacesAndTheDriverDisplayItsLamp)
{
    for (const char* szBus : {"CityBus", "ArticulatedBus", "TrolleyBus"}) {
        VehicleReference* pType =
            VehicleManager::Instance().FindPlayerVehicleType(VehicleManager::PLAYER_CARS, szBus);
        ASSERT_NE(pType, nullptr) << szBus;
        VisBaseEntity_cl* pBody = LoadBody(*pType);
        ASSERT_NE(pBody, nullptr) << szBus;
        int iMatrixDisplays = 0, iDriverDisplays = 0, iIBISDevices = 0;
        for (const VehicleComponentData* pData : pType->data->components) {
            if (const auto* pMatrix = dynamic_cast<const VehicleMatrixDisplayData*>(pData)) {
                ++iMatrixDisplays;
                ExpectSurface(*pBody, pMatrix->name, szBus);
            }
            if (const auto* pDriver = dynamic_cast<const VehicleDriverDisplayData*>(pData)) {
                ++iDriverDisplays;
                ExpectScreenWithLamp(*pBody, pDriver->entity, pDriver->surface, szBus);
            }
            if (const auto* pIBIS = dynamic_cast<const VehicleIBISData*>(pData)) {
                ++iIBISDevices;
                ExpectScreenWithLamp(*pBody, pIBIS->name, pIBIS->surface, szBus);
                EXPECT_NE(FindKey(*pBody, pIBIS->camera), nullptr) << szBus << ": " << pIBIS->camera;
            }
        }
        EXPECT_EQ(iMatrixDisplays, 3) << szBus;
        EXPECT_EQ(iDriverDisplays, 1) << szBus;
        EXPECT_EQ(iIBISDevices, 1) << szBus;
        VisEntityManager::Instance().RemoveAll();
    }
}

// What the vehicle base finds on the player's types: entry, driver, floor, the named waypoints
// first and then the seats (those of the trailer too); the cable car's back platform entry.
TEST_F(VehiclePrefabTest, ThePlayersTypesGiveTheVehicleBaseItsNodesAndSeats)
{
    const struct
    {
        int kind;
        const char* name;
        uint32_t tag;
        int waypoints;
        bool backEntry;
    } cases[] = {
        {VehicleManager::PLAYER_CARS, "CityBus", VehicleBase::TAG_CAR, 5, false},
        {VehicleManager::PLAYER_CARS, "ArticulatedBus", VehicleBase::TAG_CAR, 7, false},
        {VehicleManager::PLAYER_CARS, "TrolleyBus", VehicleBase::TAG_CAR, 5, false},
        {VehicleManager::PLAYER_STREETCARS, "StreetCar", VehicleBase::TAG_STREETCAR, 5, false},
        {VehicleManager::PLAYER_CABLECARS, "CableCar_California", VehicleBase::TAG_CABLECAR, 4, true},
    };
    for (const auto& c : cases) {
        VehicleReference* pType = VehicleManager::Instance().FindPlayerVehicleType(c.kind, c.name);
        ASSERT_NE(pType, nullptr) << c.name;
        VisBaseEntity_cl* pBody = LoadBody(*pType);
        ASSERT_NE(pBody, nullptr) << c.name;
        const PrefabVehicle vehicle(c.tag, pBody, pType->data.get());
        EXPECT_NE(vehicle.m_pDriverEntry, nullptr) << c.name;
        EXPECT_EQ(vehicle.m_pDriverEntryBack != nullptr, c.backEntry) << c.name;
        ASSERT_NE(vehicle.m_pDriver, nullptr) << c.name;
        EXPECT_EQ(vehicle.m_pDriver->GetVisibleBitmask(), 0u) << c.name;
        EXPECT_NE(vehicle.m_pFloorNode, nullptr) << c.name;
        EXPECT_EQ(vehicle.m_iFirstSeat, c.waypoints) << c.name;
        EXPECT_GT(vehicle.m_iSeatCount, 4) << c.name;
        EXPECT_EQ(vehicle.GetFreeSeatCount(), vehicle.m_iSeatCount) << c.name;
        VisEntityManager::Instance().RemoveAll();
    }
}

// The cockpit controls are the game's control entities with the identification their variables
// name, states "0", "1" below them, a needle with its angles.
TEST_F(VehiclePrefabTest, TheBusCockpitControlsReadTheirIdentificationsAndStates)
{
    VehicleReference* pType =
        VehicleManager::Instance().FindPlayerVehicleType(VehicleManager::PLAYER_CARS, "CityBus");
    ASSERT_NE(pType, nullptr);
    VisBaseEntity_cl* pBody = LoadBody(*pType);
    ASSERT_NE(pBody, nullptr);
    const struct
    {
        const char* key;
        VehicleControlEntity::Identification identification;
        bool states;
        bool push;
    } cases[] = {
        {"door_1", VehicleControlEntity::DOOR_1, true, false},
        {"door_2", VehicleControlEntity::DOOR_2, true, false},
        {"parking_brake", VehicleControlEntity::PARKING_BRAKE, true, false},
        {"horn", VehicleControlEntity::HORN, true, true},
        {"ibis_cam", VehicleControlEntity::IBIS_CAM, false, false},
        {"speed_display", VehicleControlEntity::SPEED_DISPLAY, false, false},
    };
    for (const auto& c : cases) {
        auto* pControl = dynamic_cast<VehicleControlEntity*>(FindKey(*pBody, c.key));
        ASSERT_NE(pControl, nullptr) << c.key;
        EXPECT_EQ(pControl->m_eIdentification, c.identification) << c.key;
        EXPECT_EQ(pControl->m_bIsPushControl != 0, c.push) << c.key;
        EXPECT_EQ(FindKey(*pControl, "0") != nullptr, c.states) << c.key;
        EXPECT_EQ(FindKey(*pControl, "1") != nullptr, c.states) << c.key;
    }
    auto* pNeedle = dynamic_cast<VehicleControlEntity*>(FindKey(*pBody, "speed_display"));
    ASSERT_NE(pNeedle, nullptr);
    EXPECT_NE(pNeedle->m_vMaxRotatingAngles[2], 0.0f);
    EXPECT_GT(pNeedle->m_fMaxRotatingValue, 1.0f);
    VisEntityManager::Instance().RemoveAll();
}

} // namespace
