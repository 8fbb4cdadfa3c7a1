// The vehicle component framework: which tags make a component, the life cycle a road vehicle
// runs its components through, and the mechanisms the kinds share.
#include "VehicleBaseTestSupport.h"
#include "VehicleEntityTestSupport.h"

#include "engine/base/VTimer.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/Variable.h"
#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/components/VehicleComponentFactory.h"
#include "game/vehicles/data/VehicleDoorData.h"
#include "game/vehicles/data/VehicleKneelingData.h"
#include "game/vehicles/data/VehicleLiftingData.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Tags = VehicleComponentData;

// For a tag without a component class the factory returns null, and so it does for the made-up tag
// XXXX. Code that builds components from a file's records therefore has to expect null.
TEST(VehicleComponentFactoryTest, MakesTheBuiltKindsAndNothingForTheOthers)
{
    const struct
    {
        uint32_t tag;
        bool bMakes;
    } cases[] = {
        {Tags::TAG_DOOR, true},           {Tags::TAG_KNEELING, true},       {Tags::TAG_LIFTING, true},
        {Tags::TAG_LIGHT, false},         {Tags::TAG_INDICATOR, false},     {Tags::TAG_HAZARD_LIGHT, false},
        {Tags::TAG_SIGNAL_LIGHT, false},  {Tags::TAG_WIPER, false},         {Tags::TAG_MIRROR, false},
        {Tags::TAG_DRIVER_WINDOW, false}, {Tags::TAG_ENGINE_COVER, false},  {Tags::TAG_STOP_SIGN, false},
        {Tags::TAG_BOW_COLLECTOR, false}, {Tags::TAG_MATRIX_DISPLAY, true}, {Tags::TAG_DRIVER_DISPLAY, true},
        {Tags::TAG_IBIS, true},           {Tags::TAG_FARE_BOX, true},       {Tags::TAG_EXHAUST_GAS, false},
        {VFourCC("XXXX"), false},
    };
    TestVehicle vehicle;
    for (const auto& c : cases) {
        // Doors, kneeling and lifting get their own record classes, as they do when read from a
        // file; for the other kinds a plain record with the tag will do. The record is declared
        // before the component and so is destroyed after it, which keeps it valid for the
        // component's whole life.
        std::unique_ptr<VehicleComponentData> pData;
        if (c.tag == Tags::TAG_DOOR)
            pData = std::make_unique<VehicleDoorData>();
        else if (c.tag == Tags::TAG_KNEELING)
            pData = std::make_unique<VehicleKneelingData>();
        else if (c.tag == Tags::TAG_LIFTING)
            pData = std::make_unique<VehicleLiftingData>();
        else
            pData = std::make_unique<VehicleComponentData>(c.tag);
        const std::unique_ptr<VehicleComponent> pComponent = CreateVehicleComponent(*pData, vehicle);
        // The two sides are compared as booleans, so a component that should not exist fails as
        // well as a missing one. The stream prints the tag in hexadecimal, where its letters can
        // be read byte by byte.
        ASSERT_EQ(pComponent != nullptr, c.bMakes) << std::hex << c.tag;
        if (pComponent) {
            EXPECT_EQ(pComponent->tag, c.tag);
            EXPECT_EQ(pComponent->m_pOwner, &vehicle);
        }
    }
}

// Writes what happens to it into a shared log, with how many components its vehicle had by then.
class RecordingComponent : public VehicleComponent
{
public:
    RecordingComponent(VehicleBase* pOwner, std::string name, std::vector<std::string>& log)
        : VehicleComponent(VFourCC("TEST"), pOwner), m_name(std::move(name)), m_log(log)
    {
    }
    // The destructor writes too, so the log has to outlive the component.
    ~RecordingComponent() override { m_log.push_back(m_name + " deleted"); }
    void Init() override
    {
        // The number of components at this moment shows whether the vehicle had finished building
        // its list before the first Init ran.
        m_log.push_back(m_name + " init of " + std::to_string(m_pOwner->m_Components.size()));
    }
    void Update() override { m_log.push_back(m_name + " update"); }
    void Reset() override { m_log.push_back(m_name + " reset"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class VehicleComponentLifeCycleTest : public ::testing::Test, public VehicleEntityScene
{
protected:
    VehicleComponentLifeCycleTest()
    {
        // The same door record is listed twice, which gives the vehicle two door components. With
        // the two recorders pushed below, the list holds four.
        m_data.components = {&m_door, &m_door};
        m_pVehicle = Spawn();
        // The vehicle owns the recorders through its list, while the fixture keeps only the log
        // they write to.
        for (const char* szName : {"first", "second"})
            m_pVehicle->m_Components.push_back(
                std::make_unique<RecordingComponent>(m_pVehicle, szName, m_log));
    }

    VehicleDoorData m_door;
    VehicleEntity* m_pVehicle = nullptr;
    // The recorders hold a reference to this log. The test removes the vehicle while the log still
    // exists, so their last entries have somewhere to go.
    std::vector<std::string> m_log;
};

TEST_F(VehicleComponentLifeCycleTest, AllAreBuiltBeforeAnyInitThenUpdatedEachLaterFrameResetAndDeletedInOrder)
{
    // The first frame runs Init alone; no update is logged until the next one. Both recorders see
    // 4 components, so neither Init ran while the list was still growing.
    m_pVehicle->ThinkFunction();
    EXPECT_EQ(m_log, (std::vector<std::string>{"first init of 4", "second init of 4"}));
    EXPECT_EQ(m_pVehicle->GetDoorCount(), 2);

    // The log is emptied before each step so that every expectation covers that step alone.
    m_log.clear();
    m_pVehicle->ThinkFunction();
    // A second frame shows that the order is frame by frame: first, second, first, second, not
    // both updates of one component in a row.
    m_pVehicle->ThinkFunction();
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"first update", "second update", "first update", "second update"}));

    m_log.clear();
    m_pVehicle->SwitchOffComponents();
    EXPECT_EQ(m_log, (std::vector<std::string>{"first reset", "second reset"}));

    m_log.clear();
    // Removing the entity deletes its components before the call returns, as the log shows, so
    // m_pVehicle must not be used after this line.
    VisEntityManager::Instance().RemoveEntity(m_pVehicle);
    EXPECT_EQ(m_log, (std::vector<std::string>{"first deleted", "second deleted"}));
}

// The mechanisms, seen through a component of a bare vehicle and of a road vehicle.
class SharedMechanism : public VehicleComponent
{
public:
    // Init and Update are left to the base class, so the tests below exercise the shared helpers
    // without a particular kind's behaviour in the way.
    explicit SharedMechanism(VehicleBase* pOwner) : VehicleComponent(VFourCC("TEST"), pOwner) {}
    void Reset() override {}
};

class VehicleComponentSharedTest : public ::testing::Test, public VehicleEntityScene
{
};

// Without a pressure variable the reading stays at 9999 even after 5 has been consumed. This holds
// both for a bare streetcar and for a road vehicle that has the pointer but has not been given a
// variable.
TEST_F(VehicleComponentSharedTest, AVehicleWithoutPressureVariableNeverLacksAir)
{
    TestVehicle streetcar(VehicleBase::TAG_STREETCAR);
    VehicleEntity* pBus = Spawn();
    // The list type is spelled out because the two pointers have different types, from which a
    // plain braced list could not deduce one.
    for (VehicleBase* pOwner : std::initializer_list<VehicleBase*>{&streetcar, pBus}) {
        SharedMechanism component(pOwner);
        component.ConsumePressure(5.0f);
        EXPECT_FLOAT_EQ(component.GetPressure(), 9999.0f);
    }
}

TEST_F(VehicleComponentSharedTest, AirIsTakenFromThePressureVariableAndNeverBelowZero)
{
    VehicleEntity* pBus = Spawn();
    FloatVariable pressure("V_Pressure");
    pressure.m_value = 8.0f;
    // This pointer makes the difference to the test above: pressure is now read from the variable
    // and taken from it. 8 - 2.5 leaves 5.5, and asking for 10 more stops at 0 instead of going to
    // -4.5.
    pBus->m_pPressureVar = &pressure;
    SharedMechanism component(pBus);

    component.ConsumePressure(2.5f);
    EXPECT_FLOAT_EQ(component.GetPressure(), 5.5f);
    component.ConsumePressure(10.0f);
    EXPECT_FLOAT_EQ(component.GetPressure(), 0.0f);
}

TEST_F(VehicleComponentSharedTest, TheWorldIsAliveWhileAGameRuns)
{
    GameManager& game = GameManager::Instance();
    // The game manager is one instance for the whole program, so its flag is put back at the end
    // and later tests find it as it was.
    const bool bWasRunning = game.m_bGameRunning;
    game.m_bGameRunning = true;
    EXPECT_TRUE(VehicleComponent::IsWorldAlive());
    game.m_bGameRunning = false;
    EXPECT_FALSE(VehicleComponent::IsWorldAlive());
    game.m_bGameRunning = bWasRunning;
}

TEST_F(VehicleComponentSharedTest, TheFrameTimeIsTheEngineTimersAndThePickedControlTheOwners)
{
    VTimer& timer = VTimer::Instance();
    timer.Reset();
    // A fixed step makes the frame time exactly 0.25 after one Update, however long the test
    // really takes. The timer is a shared instance, hence the Reset before and after.
    timer.SetFixedStep(0.25f);
    timer.Update();
    EXPECT_FLOAT_EQ(VehicleComponent::GetFrameTime(), 0.25f);
    timer.Reset();

    TestVehicle vehicle;
    SharedMechanism component(&vehicle);
    // -1 means that no control is picked. The component reads the owner's value at each call, so
    // the change to 3 is seen at once.
    EXPECT_EQ(component.GetPickedCockpitAction(), -1);
    vehicle.m_iCockpitAction = 3;
    EXPECT_EQ(component.GetPickedCockpitAction(), 3);
}

TEST_F(VehicleComponentSharedTest, AnEffectSoundPlaysOnceAtItsNodeInTheEffectsGroup)
{
    TempDir folder;
    WriteTestWav(folder / "Door.wav", 0.5f);
    VFileManager::Instance().AddDataDirectory(folder.Path());
    TestVehicle vehicle;
    VisObject3D_cl node;
    node.SetPosition(100.0f, 200.0f, 50.0f);
    SharedMechanism component(&vehicle);

    // An empty name and a file that cannot be found both give null, so callers must check the
    // result before using it.
    EXPECT_EQ(component.PlayEffectSound("", &node, 100.0f, 2500.0f), nullptr);
    EXPECT_EQ(component.PlayEffectSound("Missing.wav", &node, 100.0f, 2500.0f), nullptr);

    VSoundObject* pSound = component.PlayEffectSound("Door.wav", &node, 100.0f, 2500.0f);
    ASSERT_NE(pSound, nullptr);
    EXPECT_TRUE(pSound->IsPlaying());
    EXPECT_FALSE(pSound->IsLooped());
    EXPECT_EQ(pSound->GetPriority(), 128);
    EXPECT_EQ(pSound->GetGroup(), VFourCC("EFFC"));
    EXPECT_TRUE(pSound->IsPositional());
    // The position matches the node's second coordinate, which shows that the sound was placed at
    // the node and not at the vehicle.
    EXPECT_FLOAT_EQ(pSound->GetPosition()[1], 200.0f);
    EXPECT_FLOAT_EQ(pSound->GetFadeMinDistance(), 100.0f);
    EXPECT_FLOAT_EQ(pSound->GetFadeMaxDistance(), 2500.0f);
    // The test disposes of the sound it started, so it does not go on playing into later tests.
    pSound->Dispose();
}

} // namespace
