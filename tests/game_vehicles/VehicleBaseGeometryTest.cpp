// The vehicle base's categories, components, node search, camera nodes and geometry: the box
// points, the box tests, teleporting and visibility.
#include "VehicleBaseTestSupport.h"

#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/components/VehicleMatrixDisplayComponent.h"
#include "game/vehicles/data/VehicleCameraSettings.h"
#include "game/vehicles/data/VehicleDoorData.h"

#include <cmath>

namespace {

using VehicleBaseGeometry = VehicleBaseTest;

// Checks what the vehicle base answers from three sources: its data record, the tree of nodes
// below it, and its model's box under the current position and orientation. A test first prepares
// those sources through the fixture's vehicle, then calls the set-up step, such as BuildComponents
// or InitNodes, and reads the results from public members. Box tests need the model and the
// placement before the query, since the expected points are worked out from both. The manager test
// also fills lists in a shared instance and has to empty them again.
TEST_F(VehicleBaseGeometry, CategoriesAreComparedExactly)
{
    // Each row sets at most one kind flag, so a category that leaks into a second kind fails. The
    // lower-case "bus" and the empty string belong to no kind, which rules out a comparison that
    // ignores case or accepts a part of the name.
    struct Case
    {
        const char* category;
        bool car, bus, trolleyBus, streetCar, cableCar;
    } cases[] = {
        {"CAR", true, false, false, false, false},
        {"SERVICE_CAR", true, false, false, false, false},
        {"PICKUP", true, false, false, false, false},
        {"VAN", true, false, false, false, false},
        {"BUS", false, true, false, false, false},
        {"ARTICULATED_BUS", false, true, false, false, false},
        {"NOVA_BUS", false, true, false, false, false},
        {"SIGHTSEEING_BUS", false, true, false, false, false},
        {"SCHOOLBUS", false, true, false, false, false},
        {"TROLLEY_BUS", false, false, true, false, false},
        {"TROLLEY_ARTICULATED_BUS", false, false, true, false, false},
        {"MILAN_TRAM", false, false, false, true, false},
        {"STREETCAR", false, false, false, true, false},
        {"CABLE_CAR", false, false, false, false, true},
        {"bus", false, false, false, false, false},
        {"", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        m_data.category = c.category;
        EXPECT_STREQ(m_vehicle.GetCategory(), c.category);
        EXPECT_EQ(m_vehicle.IsCar(), c.car);
        EXPECT_EQ(m_vehicle.IsBus(), c.bus);
        EXPECT_EQ(m_vehicle.IsTrolleyBus(), c.trolleyBus);
        EXPECT_EQ(m_vehicle.IsStreetCar(), c.streetCar);
        EXPECT_EQ(m_vehicle.IsCableCar(), c.cableCar);
    }
    // Without data the category is an empty string, not a null pointer, so callers can compare it
    // without a check of their own.
    m_vehicle.m_pData = nullptr;
    EXPECT_STREQ(m_vehicle.GetCategory(), "");
}

TEST_F(VehicleBaseGeometry, ComponentsAreMadeInFileOrderAndFoundByTagAndCount)
{
    VehicleDoorData front, back;
    VehicleComponentData display(VehicleComponentData::TAG_MATRIX_DISPLAY);
    VehicleComponentData exhaust(VehicleComponentData::TAG_EXHAUST_GAS); // no kind of its own yet
    // The list order decides the component indexes: front door 0, display 1, back door 2. The
    // exhaust entry makes no component and leaves no gap, so four entries give three components.
    m_data.components = {&front, &display, &exhaust, &back};
    m_vehicle.BuildComponents();
    ASSERT_EQ(m_vehicle.m_Components.size(), 3u);
    EXPECT_EQ(m_vehicle.m_iDoorCount, 2);
    EXPECT_EQ(m_vehicle.GetDoorCount(), 2);
    EXPECT_EQ(m_vehicle.FindComponent(VehicleComponentData::TAG_DOOR), m_vehicle.m_Components[0].get());
    // The count starts at zero and runs over components of the same tag: door 1 is the back door
    // at index 2, past the display. Door 2 is one beyond the last of two doors and gives null.
    EXPECT_EQ(m_vehicle.FindComponentN(VehicleComponentData::TAG_DOOR, 1), m_vehicle.m_Components[2].get());
    EXPECT_EQ(m_vehicle.FindComponentN(VehicleComponentData::TAG_DOOR, 2), nullptr);
    EXPECT_EQ(m_vehicle.FindComponent(VehicleComponentData::TAG_EXHAUST_GAS), nullptr);

    // The text is set through the vehicle and read back from the component, so this also shows
    // that the vehicle passes both text and line on to its display.
    m_vehicle.SetDisplayText("Central Station", 12);
    // The cast is unchecked and relies on the display standing second in the list above. Changing
    // that order means changing this index too.
    const auto& shown = static_cast<const VehicleMatrixDisplayComponent&>(*m_vehicle.m_Components[1]);
    EXPECT_EQ(shown.m_sText, "Central Station");
    EXPECT_EQ(shown.m_iLine, 12);
}

TEST_F(VehicleBaseGeometry, NodesAreFoundByExactKeyDepthFirstInChildOrder)
{
    VisObject3D_cl& body = AddNode(m_vehicle, "body");
    // This lamp lies two levels further down than the one added next directly to the vehicle. A
    // search by levels would return the shallow one, so the pair tells the two orders apart.
    VisObject3D_cl& deep = AddNode(AddNode(body, "frame"), "lamp");
    AddNode(m_vehicle, "lamp");
    EXPECT_EQ(m_vehicle.FindNode("lamp"), &deep) << "a child's subtree comes before the next child";
    EXPECT_EQ(m_vehicle.FindNode("Lamp"), nullptr);
    EXPECT_EQ(m_vehicle.FindNode(nullptr), nullptr);
    EXPECT_EQ(m_vehicle.FindNode(""), nullptr) << "the vehicle itself is not below itself";
}

TEST_F(VehicleBaseGeometry, InitNodesFindsTheDriverAndFloorAndStoresCameraNodesRelativeToTheVehicle)
{
    VehicleCameraSettings cameras;
    // Three sorts of slot are covered: slot 0 has a matching node, slot 5 names a node that is
    // never added, and slot 7 keeps no name at all.
    cameras.slots[0].name = "cam_cockpit";
    cameras.slots[5].name = "cam_missing";
    m_data.cameraSettings = &cameras;
    // The vehicle is moved and turned before the nodes are added, because AddNode adds its offset
    // to the parent's position along the world axes and doesn't turn it with the parent.
    m_vehicle.SetPosition(1000, 2000, 30);
    m_vehicle.SetOrientation(90, 0, 0);
    VisBaseEntity_cl& driver = AddEntity(m_vehicle, "driver");
    VisBaseEntity_cl& floor = AddEntity(m_vehicle, "floor");
    // This key begins with "floor" too, but a car must pick the plain one, as the check of
    // m_pFloorNode shows.
    AddEntity(m_vehicle, "floorTrailer");
    AddNode(m_vehicle, "driverEntry");
    AddNode(m_vehicle, "", 0, 500, 0); // a node without a key is no camera of an unnamed slot
    // 100 ahead of the vehicle, which faces +y, and 200 up.
    VisObject3D_cl& cockpit = AddNode(m_vehicle, "cam_cockpit", 0, 100, 200);

    m_vehicle.InitNodes();
    EXPECT_EQ(m_vehicle.m_pDriver, &driver);
    // InitNodes hides the driver by clearing its whole visible bitmask. IsDriverHidden follows
    // that mask, so it turns false once the mask is set to 1 at the end of the test.
    EXPECT_EQ(driver.GetVisibleBitmask(), 0u);
    EXPECT_TRUE(m_vehicle.IsDriverHidden());
    EXPECT_EQ(m_vehicle.m_pFloorNode, &floor);
    EXPECT_NE(m_vehicle.m_pDriverEntry, nullptr);
    EXPECT_EQ(m_vehicle.m_pDriverEntryBack, nullptr);
    // The node stands at (1000, 2100, 230) in the world, which is (0, 100, 200) from the vehicle.
    // Turned back by the 90 degree yaw, the 100 along world y becomes 100 along the vehicle's own
    // x axis, and the height stays 200.
    EXPECT_NEAR(cameras.slots[0].position[0], 100.0f, 1e-3f);
    EXPECT_NEAR(cameras.slots[0].position[1], 0.0f, 1e-3f);
    EXPECT_NEAR(cameras.slots[0].position[2], 200.0f, 1e-3f);
    // A slot whose node is missing keeps its zero position. Slot 7 would read 500 here if its
    // empty name matched the node without a key.
    EXPECT_EQ(cameras.slots[5].position[0], 0.0f);
    EXPECT_EQ(cameras.slots[7].position[0], 0.0f);
    EXPECT_FLOAT_EQ(m_vehicle.GetPosition()[0], 1000.0f) << "the vehicle is put back";
    // The child has to return along with the vehicle: 2000 plus its offset of 100.
    EXPECT_NEAR(cockpit.GetPosition()[1], 2100.0f, 1e-3f);
    driver.SetVisibleBitmask(1);
    EXPECT_FALSE(m_vehicle.IsDriverHidden());
}

TEST_F(VehicleBaseGeometry, ATrailerHidesItsOwnFloor)
{
    // With the trailer tag the floor is looked up as "floorTrailer", so the plain "floor" added
    // first must be passed over.
    TestVehicle trailer(VehicleBase::TAG_TRAILER);
    AddEntity(trailer, "floor");
    VisBaseEntity_cl& floor = AddEntity(trailer, "floorTrailer");
    trailer.InitNodes();
    EXPECT_EQ(trailer.m_pFloorNode, &floor);
}

TEST_F(VehicleBaseGeometry, ContainsPointCountsTheStepBelowAndNothingFarAway)
{
    m_vehicle.SetModelFile(BUS_MODEL);
    m_vehicle.SetPosition(500, 500, 1000);
    m_vehicle.SetOrientation(90, 0, 0); // the 5000 long box lies along y
    // Turned by 90 degrees the box spans x 375 to 625, y -2000 to 3000 and z 1000 to 1300. A point
    // 100 below the floor still counts, one 200 below doesn't. The point at y 2600 lies inside the
    // box but 2100 from the vehicle's position, and is turned down for its distance.
    struct Case
    {
        const char* name;
        float x, y, z;
        bool inside;
    } cases[] = {
        {"in the middle", 500, 500, 1100, true},
        {"100 below the floor", 500, 500, 900, true},
        {"200 below the floor", 500, 500, 800, false},
        {"1900 ahead", 500, 2400, 1100, true},
        {"2100 ahead, inside the long box", 500, 2600, 1100, false},
        {"beside it", 700, 500, 1100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float point[3] = {c.x, c.y, c.z};
        EXPECT_EQ(m_vehicle.ContainsPoint(point), c.inside);
    }
    // A vehicle without a model has no box, so even the point at its own position is outside.
    TestVehicle noModel;
    const float origin[3] = {0, 0, 0};
    EXPECT_FALSE(noModel.ContainsPoint(origin));
}

// The vehicle manager sees a live vehicle through its base: the passengers' ground test finds a
// bus that carries passengers, and the player's vehicles are found by their type's name.
TEST_F(VehicleBaseGeometry, TheManagerFindsAPassengerVehicleAtAPointAndThePlayersByType)
{
    m_vehicle.SetModelFile(BUS_MODEL);
    m_vehicle.SetPosition(500, 500, 1000);
    VehicleReference type;
    type.name = "CityBus";
    m_vehicle.m_pReference = &type;
    VehicleManager& manager = VehicleManager::Instance();
    // The manager keeps plain pointers to the fixture's vehicle, so both lists are emptied at the
    // end, before that vehicle is destroyed.
    manager.m_LiveVehicles = {&m_vehicle};
    manager.m_PlayerVehicles.push_back(std::make_unique<PlayerVehicle>(PlayerVehicle{&m_vehicle}));
    // The vehicle isn't turned here, so its width of 250 lies along y and reaches 125 to each
    // side. The second point is 400 away and misses it.
    const glm::vec3 inside(500, 500, 1100), beside(500, 900, 1100);
    for (bool transport : {false, true}) {
        SCOPED_TRACE(transport);
        m_data.transportVehicle = transport;
        // The point is inside the box in both rounds. Only the transportVehicle flag decides
        // whether the manager reports the vehicle.
        EXPECT_EQ(manager.FindVehicleAtPoint(inside), transport ? &m_vehicle : nullptr);
        EXPECT_EQ(manager.FindVehicleAtPoint(beside), nullptr);
    }
    ASSERT_NE(manager.FindPlayerVehicle("CityBus"), nullptr);
    EXPECT_EQ(manager.FindPlayerVehicle("CityBus")->vehicle, &m_vehicle);
    EXPECT_EQ(manager.FindPlayerVehicle("citybus"), nullptr);
    manager.m_PlayerVehicles.clear();
    manager.m_LiveVehicles.clear();
}

TEST_F(VehicleBaseGeometry, BoxPointsLieHalfTheBoxAlongTheDirection)
{
    m_vehicle.SetModelFile(BUS_MODEL);
    m_vehicle.SetPosition(100, 0, 0);
    m_vehicle.SetOrientation(180, 0, 0);
    EXPECT_FLOAT_EQ(m_vehicle.GetBoxLength(), 5000.0f);
    float front[3], rear[3];
    m_vehicle.GetFrontPoint(front);
    m_vehicle.GetRearPoint(rear);
    // Facing 180 degrees, forward is -x. Half of the 5000 long box gives 100 - 2500 = -2400 for
    // the front and 100 + 2500 = 2600 for the rear.
    EXPECT_NEAR(front[0], -2400.0f, 1e-2f);
    EXPECT_NEAR(rear[0], 2600.0f, 1e-2f);

    // The box ends at a height of 300, so a point at 310 is outside until the last argument raises
    // the top by 20 to 320.
    const float point[3] = {100, 0, 310};
    const float none[3] = {0, 0, 0}, higher[3] = {0, 0, 20};
    EXPECT_FALSE(m_vehicle.IsPointInBox(point, none, none));
    EXPECT_TRUE(m_vehicle.IsPointInBox(point, none, higher));

    TestVehicle noOwner;
    noOwner.m_pOwner = nullptr;
    // The array still holds the front point from above, so reading zero shows that a vehicle
    // without an owner writes the result and doesn't leave the old value.
    noOwner.GetFrontPoint(front);
    EXPECT_EQ(front[0], 0.0f);
    EXPECT_EQ(noOwner.GetBoxLength(), 0.0f);
}

TEST_F(VehicleBaseGeometry, TeleportPlacesTheVehicleUprightFacingTheDirection)
{
    // The direction has length 2 on purpose: the forward axis must come out with length 1, or the
    // vehicle would be scaled.
    const float position[3] = {10, 20, 30}, direction[3] = {0, 2, 0};
    m_vehicle.Teleport(position, direction);
    // The matrix is indexed by column first: column 0 is the forward axis, column 2 the up axis
    // and column 3 the position.
    const glm::mat4 world = m_vehicle.GetWorldMatrix();
    EXPECT_NEAR(world[0][1], 1.0f, 1e-5f) << "forward along y";
    EXPECT_NEAR(world[2][2], 1.0f, 1e-5f) << "upright";
    EXPECT_FLOAT_EQ(world[3][0], 10.0f);
    EXPECT_FLOAT_EQ(world[3][2], 30.0f);
    EXPECT_FLOAT_EQ(world[3][3], 1.0f);
}

TEST_F(VehicleBaseGeometry, VisibilityAddsAndRemovesTheVehicleBitsOnItAndItsChildEntities)
{
    // A view of no concern to the vehicle, which it leaves as it is.
    constexpr uint32_t otherView = 0x100;
    constexpr uint32_t vehicleViews = VehicleBase::VISIBLE_VEHICLE_BITS;
    VisBaseEntity_cl& child = AddEntity(m_vehicle, "body");
    // The vehicle starts with a foreign bit and the child with none, so the checks can tell bits
    // being added or removed from a mask being overwritten.
    m_vehicle.SetVisibleBitmask(otherView);
    child.SetVisibleBitmask(0);
    m_vehicle.UpdateVisibility();
    EXPECT_EQ(m_vehicle.GetVisibleBitmask(), otherView | vehicleViews);
    EXPECT_EQ(child.GetVisibleBitmask(), vehicleViews);
    m_vehicle.m_bVisible = false;
    m_vehicle.UpdateVisibility();
    EXPECT_EQ(m_vehicle.GetVisibleBitmask(), otherView);
    EXPECT_EQ(child.GetVisibleBitmask(), 0u);
}

TEST_F(VehicleBaseGeometry, TheConstructorStartsWithNothingSelectedAndVisible)
{
    const TestVehicle vehicle(VehicleBase::TAG_STREETCAR);
    EXPECT_EQ(vehicle.m_iTypeTag, VehicleBase::TAG_STREETCAR);
    // No mirror, cockpit control, data or control flag, an identity world matrix and visible; the
    // test vehicle makes itself its owner.
    VehicleBaseState expected;
    expected.m_pOwner = vehicle.m_pOwner;
    // The cast limits the comparison to the state part, so the entity's own members play no part.
    // A state member with another starting value makes this fail.
    EXPECT_TRUE(static_cast<const VehicleBaseState&>(vehicle) == expected);
}

} // namespace
