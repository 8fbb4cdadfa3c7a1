// The keys that work the doors, the kneeling and the lifting: each reaches only its own kind and
// door group, and a streetcar's doors answer the streetcar group's keys.
#include "VehicleBaseTestSupport.h"
#include "VehicleComponentTestSupport.h"

#include "engine/backend/VInputEvents.h"
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VSystemFolders.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/GameManager.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/components/VehicleKneelingComponent.h"
#include "game/vehicles/components/VehicleLiftingComponent.h"

namespace {

using Door = VehicleDoorComponent;

struct Key
{
    int group, index, code;
};
constexpr Key kCarFrontDoors{InputManager::GROUP_CAR, 14, VKEY_O};
constexpr Key kCarBackDoors{InputManager::GROUP_CAR, 15, VKEY_P};
constexpr Key kKneeling{InputManager::GROUP_CAR, 12, VKEY_K};
constexpr Key kLifting{InputManager::GROUP_CAR, 13, VKEY_L};
constexpr Key kStreetCarFrontDoors{InputManager::GROUP_STREETCAR, 5, VKEY_1};
constexpr Key kStreetCarBackDoors{InputManager::GROUP_STREETCAR, 6, VKEY_2};
constexpr Key kKeys[] = {kCarFrontDoors, kCarBackDoors,        kKneeling,
                         kLifting,       kStreetCarFrontDoors, kStreetCarBackDoors};

class VehicleComponentKeysTest : public ::testing::Test, public VehicleComponentScene
{
protected:
    VehicleComponentKeysTest()
    {
        m_savedFolder = GameManager::Instance().m_szSettingsFolder;
        GameManager::Instance().m_szSettingsFolder = m_settings.Path() + "\\";
        m_savedDirectory = VSystemFolders::GetCurrentDirectory();
        VSystemFolders::SetCurrentDirectory(SOLVARA_BIN_DIR);
        VInputDeviceManager::Instance().ResetDevices();
        InputManager::Instance().Init();
        Press(nullptr, {}); // the actions are built in the first frame
        for (const Key& key : kKeys)
            InputManager::Instance().GetAction(key.group, key.index)->control1 = {
                InputAction::DEVICE_KEYBOARD, key.code};
        InputManager::Instance().BuildInputMaps();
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
    ~VehicleComponentKeysTest() override
    {
        InputManager::Instance().DeInit();
        VInputDeviceManager::Instance().ResetDevices();
        GameManager::Instance().m_szSettingsFolder = m_savedFolder;
        VSystemFolders::SetCurrentDirectory(m_savedDirectory);
    }

    // One frame with the key held (a single-hit action reads it in this frame only).
    static void Press(const Key* pKey, std::initializer_list<VehicleComponent*> components)
    {
        for (const Key& key : kKeys)
            VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(key.code,
                                                                     pKey && key.code == pKey->code);
        NextFrame();
        VInputDeviceManager::Instance().UpdateDevices();
        VInputEvents::RaiseFrameEvents();
        VisEngineEvents::OnUpdateSceneBegin.TriggerCallbacks();
        VisEngineEvents::OnUpdateSceneFinished.TriggerCallbacks();
        for (VehicleComponent* pComponent : components)
            pComponent->Update();
    }

    TempDir m_settings;
    std::string m_savedFolder, m_savedDirectory;
    VehicleDoorData m_front, m_back;
    VehicleKneelingData m_kneeling;
    VehicleLiftingData m_lifting;
};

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
        vehicle.m_bPlayerOwned = true;
        vehicle.m_bPlayerInside = true;
        AddDoorNode(vehicle, "doorFront", front);
        AddDoorNode(vehicle, "doorBack", back);
        Door frontDoor(&vehicle, &m_front), backDoor(&vehicle, &m_back);
        frontDoor.Init();
        backDoor.Init();
        Press(nullptr, {&frontDoor, &backDoor});
        Press(c.key, {&frontDoor, &backDoor});
        EXPECT_EQ(frontDoor.m_iState, c.frontAfter);
        EXPECT_EQ(backDoor.m_iState, c.backAfter);
    }
}

TEST_F(VehicleComponentKeysTest, TheKneelingAndLiftingKeysEachStartTheirOwnMotion)
{
    VehicleEntity& bus = MakeBus({});
    bus.m_bPlayerInside = true;
    VehicleKneelingComponent kneeling(&bus, &m_kneeling);
    VehicleLiftingComponent lifting(&bus, &m_lifting);
    kneeling.Init();
    lifting.Init();

    Press(&kKneeling, {&kneeling, &lifting});
    EXPECT_EQ(kneeling.GetDirection(), VehicleTravelComponent::DIRECTION_DOWN);
    EXPECT_EQ(lifting.GetDirection(), VehicleTravelComponent::DIRECTION_DOWN);
    Press(&kLifting, {&kneeling, &lifting});
    EXPECT_EQ(lifting.GetDirection(), VehicleTravelComponent::DIRECTION_UP);
    EXPECT_GT(lifting.GetValue(), 0.0f);
}

} // namespace
