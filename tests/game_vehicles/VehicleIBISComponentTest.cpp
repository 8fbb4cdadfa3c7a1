// The IBIS device of a bus: its screen set up on the device's surface from the type's record, the
// 3 s boot with the lamp lit for its last 2 s, the power cut that blanks it at once, the accident
// it announces once the camera is far enough away, and the line and tour entered on its screen
// that bind the schedule and put the bus in service.
#include "IBISScreenTestSupport.h"
#include "VehicleComponentTestSupport.h"

#include "engine/base/VTypeManager.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/gui/VGUIManager.h"
#include "game/core/EventManager.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/AccidentActivatorComponent.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/population/Player.h"
#include "game/ui/IBISDialog.h"
#include "game/ui/MonitorGUIContext.h"
#include "game/vehicles/IBISMessage.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/components/VehicleFareBoxComponent.h"
#include "game/vehicles/components/VehicleIBISComponent.h"

#include <filesystem>
#include <fstream>

namespace {

using IBIS = VehicleIBISComponent;

constexpr int kAccidentID = 7;
constexpr float kAccidentDistance = 5000.0f;

class VehicleIBISComponentTest : public ::testing::Test, public VehicleComponentScene, public IBISScreenScene
{
protected:
    VehicleIBISComponentTest()
    {
        std::filesystem::create_directories(m_folder / "Config");
        std::ofstream(m_folder / "Config/World.xml")
            << R"(<world><string AccidentToPlayerDistance="5000" /></world>)";
        // Before the data set, whose World.xml would answer first.
        VFileManager& files = VFileManager::Instance();
        const std::vector<std::string> others = files.GetDataDirectories();
        files.RemoveAllDataDirectories();
        files.AddDataDirectory(m_folder.Path());
        for (const std::string& path : others)
            files.AddDataDirectory(path);
        auto& greeting =
            *VehicleManager::Instance().m_IBISMessages.emplace_back(std::make_unique<IBISMessage>());
        greeting.code = IBISDialog::START_MESSAGE_CODE;
        greeting.message = "GOOD MORNING";
        greeting.mustConfirm = true;
        m_record.name = "ibisDevice";
        m_record.surface = "body";
        m_record.dialog = "IBIS.xml";
        m_record.camera = "ibisCamera";
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0.0f, 0.0f, 0.0f);
    }
    ~VehicleIBISComponentTest() override
    {
        m_pIBIS.reset();
        EventManager::Instance().m_iActiveAccidentID = EventManager::NO_ACCIDENT;
        EventManager::Instance().m_bReported = false;
        ObjectiveManager::Instance().m_Schedules.clear();
        GameManager::Instance().m_pPlayer = nullptr;
        VehicleManager::Instance().m_IBISMessages.clear();
        VisEntityManager::Instance().RemoveAll();
    }

    // The bus with the device's node (a lamp and a camera node below it when asked), and its IBIS
    // component, set up.
    IBIS& MakeIBIS(bool bLamp = true, const VehicleIBISData* pRecord = nullptr)
    {
        m_pBus = &MakeBus({});
        const float offset[3] = {400, 50, 150};
        VisBaseEntity_cl& node = AddDoorNode(*m_pBus, "ibisDevice", offset, BUS_MODEL);
        AddDoorNode(node, "ibisCamera", offset, nullptr);
        if (bLamp) {
            m_spLamp = new VisLightSource_cl();
            m_spLamp->SetObjectKey("light");
            m_spLamp->AttachToParent(&node);
        }
        m_pIBIS = std::make_unique<IBIS>(m_pBus, pRecord ? pRecord : &m_record);
        m_pIBIS->Init();
        return *m_pIBIS;
    }
    void Power(bool bOn) const
    {
        if (bOn)
            m_pBus->m_iControlFlags |= VehicleBase::CONTROL_POWER;
        else
            m_pBus->m_iControlFlags &= ~VehicleBase::CONTROL_POWER;
    }
    void Run(float fSeconds) const
    {
        for (float t = 0.0f; t < fSeconds - 0.5f * FRAME_TIME; t += FRAME_TIME) {
            NextFrame();
            m_pIBIS->Update();
        }
    }
    bool LampOn() const { return m_spLamp->IsEnabled(); }
    bool ScreenOn() const { return m_pIBIS->GetDialog()->IsDeviceOn(); }
    bool FieldsShown() const { return m_pIBIS->GetDialog()->FindControl("DISPLAY_LINE")->IsVisible(); }
    int Greetings() const
    {
        int iCount = 0;
        for (const IBISMessageHandler& entry : m_pIBIS->GetDialog()->GetQueue())
            iCount += entry.message->code == IBISDialog::START_MESSAGE_CODE;
        return iCount;
    }
    // The accident's activator at the origin, as a scene file places it.
    static void PlaceAccident()
    {
        const float origin[3] = {0, 0, 0};
        VisBaseEntity_cl* pPlace = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", origin);
        auto* pActivator = static_cast<AccidentActivatorComponent*>(
            VTypeManager::Instance().CreateObject(AccidentActivatorComponent::s_Type.m_szName));
        pActivator->m_iID = kAccidentID;
        ASSERT_TRUE(pPlace->AddComponent(pActivator));
    }
    void Click(const char* szKey) const { IBISScreenScene::Click(*m_pIBIS->GetDialog(), szKey); }

    TempDir m_folder;
    VehicleIBISData m_record;
    VehicleEntity* m_pBus = nullptr;
    VSmartPtr<VisLightSource_cl> m_spLamp;
    std::unique_ptr<IBIS> m_pIBIS;
};

TEST_F(VehicleIBISComponentTest, TheScreenIsSetUpOnTheDevicesSurfaceWithTheRecordsDialog)
{
    IBIS& ibis = MakeIBIS();
    ASSERT_NE(ibis.GetScreen(), nullptr);
    ASSERT_NE(ibis.GetDialog(), nullptr);
    EXPECT_EQ(ibis.GetDialog()->m_pIBISComponent, &ibis);
    EXPECT_EQ(ibis.GetDialog()->m_pFareBoxComponent, nullptr) << "a bus without a fare box";
    EXPECT_EQ(ibis.GetScreen()->GetFocus(), ibis.GetDialog());
    EXPECT_TRUE(ibis.GetScreen()->IsActive());
    EXPECT_EQ(ibis.GetScreen()->GetOwner(), m_pBus->FindNode("ibisDevice"));
    EXPECT_EQ(ibis.GetScreen()->GetSurface()->GetBaseTexture(), ibis.GetScreen()->GetTexture());
    EXPECT_FLOAT_EQ(ibis.GetScreen()->GetCursorX(), 512.0f);
    EXPECT_FLOAT_EQ(ibis.GetScreen()->GetCursorY(), 256.0f);
    EXPECT_EQ(ibis.GetCameraNode(), m_pBus->FindNode("ibisCamera"));
    EXPECT_FLOAT_EQ(ibis.GetAccidentDistance(), kAccidentDistance);
    EXPECT_FALSE(LampOn());
    EXPECT_FALSE(ScreenOn());
}

// Seconds after the power came on: the lamp from the first second on, the screen after three.
TEST_F(VehicleIBISComponentTest, TheDeviceBootsForThreeSecondsWithTheLampLitForTheLastTwo)
{
    const struct
    {
        float seconds;
        bool lamp;
        bool screen;
    } cases[] = {{0.5f, false, false}, {0.9f, false, false}, {1.2f, true, false},
                 {2.8f, true, false},  {3.2f, true, true},   {10.0f, true, true}};
    for (const auto& c : cases) {
        MakeIBIS();
        Power(true);
        Run(c.seconds);
        EXPECT_EQ(LampOn(), c.lamp) << c.seconds << " s";
        EXPECT_EQ(ScreenOn(), c.screen) << c.seconds << " s";
        EXPECT_EQ(FieldsShown(), c.screen) << c.seconds << " s";
        EXPECT_EQ(Greetings(), c.screen ? 1 : 0) << "the dispatcher greets once the screen is on";
        m_pIBIS.reset();
    }
}

// A power cut blanks the device at once, during the boot or after it; the next power-on boots
// it for 3 s again.
TEST_F(VehicleIBISComponentTest, APowerCutBlanksTheDeviceAtOnceAndTheNextBootTakesThreeSeconds)
{
    for (const float fOnFor : {1.5f, 2.5f, 5.0f}) {
        IBIS& ibis = MakeIBIS();
        Power(true);
        Run(fOnFor);
        Power(false);
        Run(FRAME_TIME);
        EXPECT_FALSE(LampOn()) << fOnFor;
        EXPECT_FALSE(ScreenOn()) << fOnFor;
        EXPECT_FALSE(FieldsShown()) << fOnFor;
        EXPECT_FLOAT_EQ(ibis.GetBootTimer(), IBIS::BOOT_SECONDS) << fOnFor;
        Power(true);
        Run(2.8f);
        EXPECT_FALSE(ScreenOn()) << fOnFor;
        Run(0.4f);
        EXPECT_TRUE(ScreenOn()) << fOnFor;
        m_pIBIS.reset();
    }
}

// Whatever the record lacks or gets wrong, the device still boots, lights what lamp it has and
// runs its timer; without a screen it is never in service.
TEST_F(VehicleIBISComponentTest, ADeviceWithoutItsNodeSurfaceDialogOrLampRunsWithoutThem)
{
    const struct
    {
        const char* name;
        VehicleIBISFields fields;
        bool lamp;
        bool screen;
    } cases[] = {
        {"no record", {}, true, false},
        {"unknown node", {"noSuchNode", "body", "IBIS.xml", "ibisCamera"}, true, false},
        {"unknown surface", {"ibisDevice", "noSuchSurface", "IBIS.xml", ""}, true, false},
        {"missing dialog", {"ibisDevice", "body", "Missing.xml", ""}, true, true},
        {"no lamp", {"ibisDevice", "body", "IBIS.xml", "noSuchCamera"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleIBISData record;
        static_cast<VehicleIBISFields&>(record) = c.fields;
        IBIS& ibis = MakeIBIS(c.lamp, &record);
        EXPECT_EQ(ibis.GetScreen() != nullptr, c.screen);
        Power(true);
        Run(3.2f);
        EXPECT_FLOAT_EQ(ibis.GetBootTimer(), 0.0f);
        if (c.lamp)
            EXPECT_TRUE(LampOn());
        EXPECT_FALSE(ibis.IsRouteInService());
        Power(false);
        Run(FRAME_TIME);
        EXPECT_FLOAT_EQ(ibis.GetBootTimer(), IBIS::BOOT_SECONDS);
        m_pIBIS.reset();
        m_spLamp = nullptr;
    }
}

struct AccidentCase
{
    const char* name;
    bool playerInside;
    bool powered;
    float cameraX; // the accident stands at the origin
    bool announced;
};

// An accident is announced on the switched-on screen of the bus the player drives, once the
// camera is farther from it than "AccidentToPlayerDistance", and only once.
TEST_F(VehicleIBISComponentTest, ARunningAccidentIsAnnouncedOnceWhenTheCameraIsFarEnoughAway)
{
    const AccidentCase cases[] = {
        {"far away", true, true, kAccidentDistance + 100.0f, true},
        {"near", true, true, kAccidentDistance - 100.0f, false},
        {"player outside", false, true, kAccidentDistance + 100.0f, false},
        {"screen off", true, false, kAccidentDistance + 100.0f, false},
    };
    for (const AccidentCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeIBIS();
        PlaceAccident();
        m_pBus->m_bPlayerInside = c.playerInside;
        Power(true);
        Run(3.2f);
        Click("ENTER"); // the greeting is confirmed
        ASSERT_EQ(Greetings(), 0);
        Power(c.powered);
        Run(FRAME_TIME);
        EventManager::Instance().m_iActiveAccidentID = kAccidentID;
        EventManager::Instance().m_bReported = false;
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(c.cameraX, 0.0f, 2000.0f);
        Run(1.0f);
        EXPECT_EQ(EventManager::Instance().m_bReported, c.announced);
        EXPECT_EQ(Greetings(), c.announced ? 1 : 0);
        Run(5.0f);
        EXPECT_EQ(Greetings(), c.announced ? 1 : 0) << "once";
        m_pIBIS.reset();
        EventManager::Instance().m_iActiveAccidentID = EventManager::NO_ACCIDENT;
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0.0f, 0.0f, 0.0f);
        VisEntityManager::Instance().RemoveAll();
    }
}

// The camera moving away from an accident it started near brings the announcement then.
TEST_F(VehicleIBISComponentTest, AnAccidentStartedNearTheCameraIsAnnouncedOnceTheCameraIsFarther)
{
    MakeIBIS();
    PlaceAccident();
    m_pBus->m_bPlayerInside = true;
    Power(true);
    Run(3.2f);
    Click("ENTER");
    EventManager::Instance().m_iActiveAccidentID = kAccidentID;
    for (const float x : {1000.0f, 4000.0f, 4999.0f})
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(x, 0.0f, 9000.0f), Run(1.0f);
    EXPECT_FALSE(EventManager::Instance().m_bReported) << "the height does not count";
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(5001.0f, 0.0f, 0.0f);
    Run(1.0f);
    EXPECT_TRUE(EventManager::Instance().m_bReported);
    EXPECT_EQ(Greetings(), 1);
}

// Line and tour entered on the screen bind their schedule to the device, tell the fare box to
// show them and say the route is in service while the schedule runs.
TEST_F(VehicleIBISComponentTest, LineAndTourEnteredOnTheScreenBindTheScheduleAndAnswerForItsService)
{
    Schedule schedule;
    schedule.m_iLineNumber = 45;
    schedule.m_iTourID = 12;
    schedule.m_bActive = true;
    ObjectiveManager::Instance().m_Schedules.push_back(&schedule);
    Player player;
    GameManager::Instance().m_pPlayer = &player;
    IBIS& ibis = MakeIBIS();
    VehicleFareBoxComponent fareBox(m_pBus);
    ibis.GetDialog()->m_pFareBoxComponent = &fareBox;
    Power(true);
    Run(3.2f);
    Click("ENTER");
    EXPECT_FALSE(ibis.IsRouteInService());
    EnterRoute(ibis, 45, 12);
    EXPECT_EQ(ibis.m_pSchedule, &schedule);
    EXPECT_TRUE(fareBox.m_bRefresh);
    EXPECT_TRUE(ibis.IsRouteInService());
    schedule.m_bActive = false;
    EXPECT_FALSE(ibis.IsRouteInService());
    EnterRoute(ibis, 45, 13);
    EXPECT_EQ(ibis.m_pSchedule, nullptr) << "no timetable of tour 13";
}

} // namespace
