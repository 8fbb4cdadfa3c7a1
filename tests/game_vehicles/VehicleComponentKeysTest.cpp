// The keys that work the doors, the kneeling and the lifting: each reaches only its own kind and
// door group, and a streetcar's doors answer the streetcar group's keys.
#include "VehicleBaseTestSupport.h"
#include "VehicleComponentTestSupport.h"

#include "ScriptedKeys.h"

#include "engine/base/VInputCodes.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/components/VehicleKneelingComponent.h"
#include "game/vehicles/components/VehicleLiftingComponent.h"

namespace {

using Door = VehicleDoorComponent;

using Key = ScriptedKey;
// Each constant joins an input group, an action in that group and the keyboard key that stands for
// it. The six keyboard keys all differ, so pressing one cannot trigger another's action.
constexpr Key kCarFrontDoors{InputManager::GROUP_CAR, CAR_FRONT_DOORS, VKEY_O};
constexpr Key kCarBackDoors{InputManager::GROUP_CAR, CAR_BACK_DOORS, VKEY_P};
constexpr Key kKneeling{InputManager::GROUP_CAR, CAR_KNEELING, VKEY_K};
constexpr Key kLifting{InputManager::GROUP_CAR, CAR_LIFTING, VKEY_L};
// The front and back doors have a second pair of actions in the streetcar group; which pair a door
// listens to depends on its vehicle's tag.
constexpr Key kStreetCarFrontDoors{InputManager::GROUP_STREETCAR, STREETCAR_FRONT_DOORS, VKEY_1};
constexpr Key kStreetCarBackDoors{InputManager::GROUP_STREETCAR, STREETCAR_BACK_DOORS, VKEY_2};

class VehicleComponentKeysTest : public ::testing::Test, public VehicleComponentScene
{
protected:
    // The records are filled in by hand instead of being read from a file. The speeds are not
    // zero, so a door or a travel that has been started also moves.
    VehicleComponentKeysTest()
    {
        m_front.name = "doorFront";
        m_front.group = VehicleDoorData::GROUP_FRONT;
        m_back.name = "doorBack";
        m_back.group = VehicleDoorData::GROUP_BACK;
        for (VehicleDoorData* pDoor : {&m_front, &m_back})
            pDoor->openSpeed = pDoor->closeSpeed = 1.0f;
        m_kneeling.extent = 3.0f;
        m_kneeling.speed = 1.0f;
        m_lifting.extent = 10.0f;
        m_lifting.speed = 1.0f;
    }
    // One frame with the key down.
    void Press(const Key* pKey, std::initializer_list<VehicleComponent*> components) const
    {
        // The order matters: time advances first, then the key state for that frame is set, and
        // only then do the components update, so they see both. A null key gives a frame in which
        // nothing is held down.
        NextFrame();
        if (pKey)
            m_keys.Frame({*pKey});
        else
            m_keys.Frame();
        for (VehicleComponent* pComponent : components)
            pComponent->Update();
    }

    ScriptedKeys m_keys{
        {kCarFrontDoors, kCarBackDoors, kKneeling, kLifting, kStreetCarFrontDoors, kStreetCarBackDoors}};
    VehicleDoorData m_front, m_back;
    VehicleKneelingData m_kneeling;
    VehicleLiftingData m_lifting;
};

// One front and one back door are tried on each vehicle kind, and both states are checked, so a
// key that moved the wrong door as well would fail. The rows with another vehicle's key, and the
// cable car's row, expect both doors to stay closed.
TEST_F(VehicleComponentKeysTest, EachKeyWorksItsOwnDoorsOnARoadVehicleAndAStreetCar)
{
    const float front[3] = {500, -125, 35}, back[3] = {-200, -125, 35};
    const struct
    {
        const char* what;
        uint32_t tag;
        const Key* key;
        int frontAfter, backAfter;
    } cases[] = {
        {"bus, front doors", VehicleBase::TAG_CAR, &kCarFrontDoors, Door::STATE_OPENING, Door::STATE_CLOSED},
        {"bus, back doors", VehicleBase::TAG_CAR, &kCarBackDoors, Door::STATE_CLOSED, Door::STATE_OPENING},
        {"bus, a streetcar key", VehicleBase::TAG_CAR, &kStreetCarFrontDoors, Door::STATE_CLOSED,
         Door::STATE_CLOSED},
        {"streetcar, front doors", VehicleBase::TAG_STREETCAR, &kStreetCarFrontDoors, Door::STATE_OPENING,
         Door::STATE_CLOSED},
        {"streetcar, back doors", VehicleBase::TAG_STREETCAR, &kStreetCarBackDoors, Door::STATE_CLOSED,
         Door::STATE_OPENING},
        {"streetcar, a bus key", VehicleBase::TAG_STREETCAR, &kCarFrontDoors, Door::STATE_CLOSED,
         Door::STATE_CLOSED},
        {"cable car, any key", VehicleBase::TAG_CABLECAR, &kCarFrontDoors, Door::STATE_CLOSED,
         Door::STATE_CLOSED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestVehicle vehicle(c.tag);
        // Both flags are set in every row, so the outcome depends on the vehicle's tag and the key
        // alone.
        vehicle.m_bPlayerOwned = true;
        vehicle.m_bPlayerInside = true;
        // The nodes carry the names from the door records and are added before Init runs.
        AddDoorNode(vehicle, "doorFront", front);
        AddDoorNode(vehicle, "doorBack", back);
        Door frontDoor(&vehicle, &m_front), backDoor(&vehicle, &m_back);
        frontDoor.Init();
        backDoor.Init();
        // A frame without keys comes first, so that the key in the next frame goes from up to down
        // and nothing is left over from the row before.
        Press(nullptr, {&frontDoor, &backDoor});
        // One frame with the key is enough to start a door but not to finish it, so the expected
        // state is opening, not open.
        Press(c.key, {&frontDoor, &backDoor});
        EXPECT_EQ(frontDoor.m_iState, c.frontAfter);
        EXPECT_EQ(backDoor.m_iState, c.backAfter);
    }
}

TEST_F(VehicleComponentKeysTest, TheKneelingAndLiftingKeysEachStartTheirOwnMotion)
{
    // The bus is made with an empty list, and the two components are built and updated by hand, so
    // the test decides when each one runs.
    VehicleEntity& bus = MakeBus({});
    bus.m_bPlayerInside = true;
    VehicleKneelingComponent kneeling(&bus, &m_kneeling);
    VehicleLiftingComponent lifting(&bus, &m_lifting);
    kneeling.Init();
    lifting.Init();

    Press(&kKneeling, {&kneeling, &lifting});
    EXPECT_EQ(kneeling.GetDirection(), VehicleTravelComponent::DIRECTION_DOWN);
    // Down is the direction the lifting has without its own key, as the next press turns it up.
    // This line therefore shows that the kneeling key left it alone.
    EXPECT_EQ(lifting.GetDirection(), VehicleTravelComponent::DIRECTION_DOWN);
    Press(&kLifting, {&kneeling, &lifting});
    EXPECT_EQ(lifting.GetDirection(), VehicleTravelComponent::DIRECTION_UP);
    // The lifting has already moved in the same frame that turned it, so the key is handled before
    // the motion is advanced.
    EXPECT_GT(lifting.GetValue(), 0.0f);
}

} // namespace
