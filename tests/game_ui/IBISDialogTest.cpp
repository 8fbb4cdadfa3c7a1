// The IBIS screen as the driver uses it: keys that enter line, tour and codes, the blinking field,
// the scrolling text line, and the dispatcher's messages with their delays, their queue and their
// confirmation, over a small catalogue of the test's own.
#include "game/ui/IBISDialog.h"
#include "IBISTestSupport.h"
#include "engine/base/VFileManager.h"
#include "engine/base/VRandom.h"
#include "engine/core/VisEntityManager.h"
#include "engine/gui/VGUIManager.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/population/Player.h"
#include "game/ui/MonitorGUIContext.h"
#include "game/vehicles/IBISMessage.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/components/VehicleMatrixDisplayComponent.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives the screen through clicks on named controls and fixed time steps, then reads back label
// texts, positions, mode, queue and sounds. The base fixture fills the global managers with a
// small catalogue and takes everything out again, since that state would otherwise reach the next
// test. SendCode types a message code and Run lets time pass while counting how often a text
// starts to scroll. The route fixture adds a player, a bus and two timetables on top. The step of
// a sixteenth is exact in binary, so summed times have no rounding error and 60 seconds are
// exactly 960 ticks.
constexpr float kTick = 1.0f / 16.0f;

// One row of the test catalogue. The receive code names the entry that answers this one: 101 is
// answered by 500, and 301 by 99877. The rows are filled by position, so the order of the members
// matters.
struct CatalogueEntry
{
    int code;
    const char* text;
    bool mustConfirm;
    int receiveCode;
    bool delayed;
    bool player;
};

// Player messages first, as the vehicle manager reads them.
const CatalogueEntry kCatalogue[] = {
    {101, "CALL THE CONTROL CENTRE", false, 500, false, true},
    {102, "VEHICLE BREAKDOWN", false, 99809, false, true},
    {150, "FIRST DELAYED", false, 0, true, true},
    {151, "SECOND DELAYED", false, 0, true, true},
    {160, "PLEASE CONFIRM", true, 0, false, true},
    {301, "REQUEST TO END THE RUN", false, 99877, false, true},
    {500, "CONTROL CENTRE HERE", false, 0, true, false},
    {170, "SPOKEN", false, 0, false, false},
    {2000, "GOOD MORNING CAR $", true, 0, false, false},
    {99809, "A SERVICE CAR IS COMING", false, 0, true, false},
    {99877, "RUN ENDED", false, 0, false, false},
};

class IBISDialogTest : public ::testing::Test
{
protected:
    // The data directories are registered before the GUI starts and the dialog is created, because
    // the layout, sounds and strings are looked up through them. The catalogue is in place before
    // the dialog exists.
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder / "Sounds/Game");
        WriteTestWav(m_folder / "Sounds/Game/incomming.wav", 0.1f);
        WriteTestWav(m_folder / "Sounds/Game/button_01.wav", 0.1f);
        std::ofstream(m_folder / "IBIS.xml") << IBISLayout();
        VFileManager::Instance().AddDataDirectory(m_folder.Path());
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        VGUIManager::GlobalManager().OneTimeInit();
        GameManager::Instance().m_iFlags = 0;
        // Reply delays are random; seeding before each test gives the same sequence whatever ran
        // earlier.
        VRandom::Seed(VRandom::DEFAULT_SEED);
        VehicleManager& vehicles = VehicleManager::Instance();
        for (const CatalogueEntry& c : kCatalogue) {
            // Each message is its own heap object, so its address stays valid while the vector
            // grows.
            IBISMessage& message = *vehicles.m_IBISMessages.emplace_back(std::make_unique<IBISMessage>());
            // Values are matched by position, so a change in the member order of IBISMessage has
            // to be followed here.
            message = IBISMessage{c.code,    c.text, "",      c.mustConfirm, c.receiveCode,
                                  c.delayed, 0.0f,   nullptr, c.player};
        }
        vehicles.m_pIBISStrings = std::make_unique<TiXmlDocument>();
        StringTable::Load("Strings\\IBIS\\Strings.xml", *vehicles.m_pIBISStrings);
        m_spMonitor = new MonitorGUIContext(nullptr);
        VDialog* pDialog =
            VGUIManager::GlobalManager().CreateDialogInstance("IBIS.xml", m_spMonitor.GetPtr());
        ASSERT_TRUE(pDialog && pDialog->IsOfType(&IBISDialog::s_Type));
        m_spIBIS = static_cast<IBISDialog*>(pDialog);
        m_spMonitor->ShowDialog(m_spIBIS.GetPtr());
        m_spIBIS->SetEnabled(true);
    }
    // Undoes SetUp from the dialog outwards. The screen goes first, since its queue entries refer
    // to catalogue messages and its controls need the GUI manager. Disposing the sounds lets the
    // sound counts of the next test begin at zero.
    void TearDown() override
    {
        m_spMonitor->CloseDialog(m_spIBIS.GetPtr());
        m_spIBIS = nullptr;
        m_spMonitor = nullptr;
        VehicleManager::Instance().m_IBISMessages.clear();
        VehicleManager::Instance().m_pIBISStrings.reset();
        VSoundManager::Instance().DisposeAllInstances();
        GameManager::Instance().m_iFlags = 0;
        VGUIManager::GlobalManager().OneTimeDeInit();
        VFileManager::Instance().RemoveAllDataDirectories();
    }

    // Calls the click handler directly with the control found by name, so neither mouse position
    // nor visibility plays a part. That is why keys can also be pressed here while the device is
    // off.
    void Click(const char* szKey) const
    {
        VItemEvent event;
        event.m_pDialog = m_spIBIS.GetPtr();
        event.m_pItem = m_spIBIS->FindControl(szKey);
        ASSERT_NE(event.m_pItem, nullptr) << szKey;
        event.m_iButtons = VGUIUserInfo_t::BUTTON_LEFT;
        m_spIBIS->OnItemClicked(&event);
    }
    void Keys(const std::vector<const char*>& keys) const
    {
        for (const char* szKey : keys)
            Click(szKey);
    }
    // The code typed after MESSAGE and sent with ENTER.
    void SendCode(int iCode) const
    {
        Click("MESSAGE");
        for (const char c : std::to_string(iCode))
            Click((std::string("NUM_") + c).c_str());
        Click("ENTER");
    }
    // The control is dereferenced without a check, so the name has to be one the layout contains.
    const VDlgControlBase& Field(const char* szName) const { return *m_spIBIS->FindControl(szName); }
    const std::string& Text() const { return Field("DISPLAY_TEXT").GetText(); }
    // Text alone would match during the whole pass. The exact position narrows it to the moment
    // before the first movement, which is what lets Run count passes.
    bool Starts(const std::string& text) const
    {
        return Text() == text && Field("DISPLAY_TEXT").GetPosX() == IBISDialog::TEXT_START_X;
    }

    // Runs the screen for a while; counts how often the text starts from the right, one that
    // already stands there counting as started, and when it first did.
    struct Watch
    {
        int starts = 0;
        // Seconds since Run began, not since the code was sent; it stays at -1 if the text never
        // started, so a lower bound on it fails as well.
        float first = -1.0f;
    };
    // Looks before it ticks, so a text already at its start position counts at time 0. With an
    // empty text it only lets time pass.
    Watch Run(float fSeconds, const std::string& text = "") const
    {
        Watch watch;
        bool bWasStarting = false;
        for (float t = 0.0f; t < fSeconds; t += kTick) {
            const bool bStarting = !text.empty() && Starts(text);
            // Counts the change from not starting to starting, so a text that rests at the start
            // for several ticks counts once. The increment happens on each such change, but the
            // time is stored only when the count was still 0.
            if (bStarting && !bWasStarting && watch.starts++ == 0)
                watch.first = t;
            bWasStarting = bStarting;
            m_spIBIS->OnTick(kTick);
        }
        return watch;
    }
    // Counts the instances the sound manager holds at this moment, adding each comparison as 0 or
    // 1.
    static int SoundsOf(const char* szFile)
    {
        int iCount = 0;
        for (int i = 0; i < VSoundManager::Instance().GetInstanceCount(); ++i)
            iCount += VSoundManager::Instance().GetInstance(i)->GetFileName() == szFile;
        return iCount;
    }

    MessageCapture m_log;
    TempDir m_folder;
    VSmartPtr<MonitorGUIContext> m_spMonitor;
    VSmartPtr<IBISDialog> m_spIBIS;
};

// The expected label contents are strings because leading zeros matter there: the field shows
// "045" while the entered line is 45.
struct EntryCase
{
    const char* name;
    std::vector<const char*> keys;
    const char* line;
    const char* tour;
    int enteredLine;
    int enteredTour;
};

class IBISEntry : public IBISDialogTest, public ::testing::WithParamInterface<EntryCase>
{
};

// Digits fill the field from the left and never past its width; DELETE starts it again; while a
// field is being typed it reads as 0.
TEST_P(IBISEntry, TheKeysFillTheLineAndTourFields)
{
    const EntryCase& c = GetParam();
    Keys(c.keys);
    EXPECT_EQ(Field("DISPLAY_LINE").GetText(), c.line);
    EXPECT_EQ(Field("DISPLAY_TOUR").GetText(), c.tour);
    EXPECT_EQ(m_spIBIS->GetEnteredLine(), c.enteredLine);
    EXPECT_EQ(m_spIBIS->GetEnteredTour(), c.enteredTour);
}

// The line field holds three digits and starts as "000": typing 4 and 5 gives "400", then "450".
// The tour field holds two, so 0, 7, 9 leaves "07". In lineBeingTyped the second LINE resets the
// field, and the label still shows "000" after the 9 because no tick has redrawn it; ENTER updates
// it at once.
INSTANTIATE_TEST_SUITE_P(
    Entries, IBISEntry,
    ::testing::Values(
        EntryCase{"twoDigits", {"LINE", "NUM_4", "NUM_5", "ENTER"}, "450", "", 450, 0},
        EntryCase{"leadingZero", {"LINE", "NUM_0", "NUM_4", "NUM_5", "ENTER"}, "045", "", 45, 0},
        EntryCase{
            "fourthDigitIgnored", {"LINE", "NUM_1", "NUM_2", "NUM_3", "NUM_4", "ENTER"}, "123", "", 123, 0},
        EntryCase{"deleted", {"LINE", "NUM_4", "NUM_5", "DELETE", "ENTER"}, "000", "", 0, 0},
        EntryCase{"deletedThenTyped", {"LINE", "NUM_4", "DELETE", "NUM_7", "ENTER"}, "700", "", 700, 0},
        EntryCase{"tour", {"ROUTE", "NUM_0", "NUM_7", "NUM_9", "ENTER"}, "", "07", 0, 7},
        EntryCase{"lineAndTour",
                  {"LINE", "NUM_0", "NUM_4", "NUM_5", "ENTER", "ROUTE", "NUM_1", "NUM_2", "ENTER"},
                  "045",
                  "12",
                  45,
                  12},
        EntryCase{
            "lineBeingTyped", {"LINE", "NUM_0", "NUM_4", "NUM_5", "ENTER", "LINE", "NUM_9"}, "000", "", 0, 0},
        EntryCase{"digitsWithoutEntry", {"NUM_4", "NUM_5"}, "", "", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IBISDialogTest, TheFieldBeingTypedShowsItsDigitsForASecondAndNothingForHalfASecond)
{
    Keys({"LINE", "NUM_4"});
    EXPECT_EQ(Text(), "LINE:") << "the prompt";
    EXPECT_FLOAT_EQ(Field("DISPLAY_TEXT").GetPosX(), IBISDialog::TEXT_LEFT_X);
    std::string shown;
    // Samples are taken after each tick, 48 in all: 15 shown, 8 blank, 16 shown, 8 blank, 1 shown.
    // The first shown stretch is one shorter because its first image stood there before the first
    // tick.
    for (float t = 0.0f; t < 3.0f; t += kTick) {
        m_spIBIS->OnTick(kTick);
        shown += Field("DISPLAY_LINE").GetText().empty() ? '-' : '#';
    }
    // 16 ticks a second: 16 shown (the first with "000" from before the digit), 8 blank, ...
    EXPECT_EQ(shown,
              std::string(15, '#') + std::string(8, '-') + std::string(16, '#') + std::string(8, '-') + "#");
    EXPECT_EQ(Field("DISPLAY_LINE").GetText(), "400");
}

TEST_F(IBISDialogTest, ACodeThatIsNotInTheCatalogueShowsTheInvalidCodeTextOnce)
{
    SendCode(999);
    EXPECT_EQ(m_spIBIS->GetMode(), IBISDialog::MODE_TEXT);
    // The text already stands at its start when SendCode returns, so this one start is the pass
    // counted at time 0, and 60 seconds leave room for an unwanted second one.
    EXPECT_EQ(Run(60.0f, "INVALID CODE").starts, 1);
    EXPECT_EQ(m_spIBIS->GetMode(), IBISDialog::MODE_IDLE);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(Field("DISPLAY_CODE").IsVisible()) << "the code field goes with the entry";
}

TEST_F(IBISDialogTest, ALetterKeyWhileATextScrollsChangesNothing)
{
    Click("A");
    EXPECT_EQ(Text(), "REQUEST TO SPEAK");
    // Eight ticks move the text off its start position; otherwise a restart by the second key
    // could not be told from no change.
    Run(0.5f);
    const float fX = Field("DISPLAY_TEXT").GetPosX();
    EXPECT_LT(fX, IBISDialog::TEXT_START_X);
    Click("B");
    EXPECT_EQ(Text(), "REQUEST TO SPEAK");
    // No tick lies between the two readings, so any difference would come from the key.
    EXPECT_FLOAT_EQ(Field("DISPLAY_TEXT").GetPosX(), fX);
}

TEST_F(IBISDialogTest, APlayerMessagesDelayedReplyScrollsInDarkBlueTenToThirtySecondsLater)
{
    SendCode(101);
    EXPECT_TRUE(Starts("CALL THE CONTROL CENTRE"));
    EXPECT_EQ(Field("DISPLAY_TEXT").GetLook().Get(VWindowState::Normal).m_textColor,
              IBISDialog::DEVICE_COLOR);
    EXPECT_EQ(SoundsOf(IBISDialog::INCOMING_SOUND), 0) << "the driver's own text comes without";
    // Taken before time runs on.
    const int iClicks = SoundsOf(IBISDialog::BUTTON_SOUND);
    EXPECT_EQ(iClicks, 5) << "MESSAGE, three digits and ENTER, with the device on";
    // The clock starts with the driver's own text still to scroll, and the delay of the reply
    // begins after that. The upper limit therefore allows 10 seconds for the scrolling on top of
    // the longest delay of 30.
    const Watch reply = Run(60.0f, "CONTROL CENTRE HERE");
    EXPECT_EQ(reply.starts, 1);
    EXPECT_GE(reply.first, 10.0f);
    EXPECT_LE(reply.first, 30.0f + 10.0f) << "the delay runs once the driver's text is through";
    EXPECT_EQ(SoundsOf(IBISDialog::INCOMING_SOUND), 1);
    EXPECT_TRUE(m_spIBIS->GetQueue().empty());
}

TEST_F(IBISDialogTest, TheReplysColourIsTheDispatchersWhileItScrolls)
{
    SendCode(101);
    // Stops at the tick where the reply stands at its start, so the colour is read while it is
    // shown. The loop can also run out of time, hence the fatal check after it.
    for (float t = 0.0f; t < 60.0f && !Starts("CONTROL CENTRE HERE"); t += kTick)
        m_spIBIS->OnTick(kTick);
    ASSERT_TRUE(Starts("CONTROL CENTRE HERE"));
    EXPECT_EQ(Field("DISPLAY_TEXT").GetLook().Get(VWindowState::Normal).m_textColor,
              IBISDialog::DISPATCHER_COLOR);
}

// Fault: an entry that need not be confirmed was handled again whenever the screen was idle, so it
// scrolled for ever and nothing queued behind it ever came.
TEST_F(IBISDialogTest, ADelayedMessageThatNeedNotBeConfirmedIsShownOnceAndLeavesTheQueue)
{
    // Neither text appears at once; both wait in the queue with their delays.
    SendCode(150);
    SendCode(151);
    EXPECT_EQ(m_spIBIS->GetQueue().size(), 2u);
    EXPECT_EQ(Run(120.0f, "FIRST DELAYED").starts, 1);
    // Run watches one text at a time, so the pair is sent again to watch the second one.
    SendCode(150);
    SendCode(151);
    EXPECT_EQ(Run(120.0f, "SECOND DELAYED").starts, 1) << "the entry behind it comes too";
    EXPECT_TRUE(m_spIBIS->GetQueue().empty());
    EXPECT_EQ(m_spIBIS->GetMode(), IBISDialog::MODE_IDLE);
}

TEST_F(IBISDialogTest, AMessageThatMustBeConfirmedScrollsUntilEnter)
{
    SendCode(160);
    EXPECT_EQ(m_spIBIS->GetMode(), IBISDialog::MODE_CONFIRM);
    // More than two starts in 30 seconds shows that the text comes round again by itself, unlike
    // one that needs no confirmation.
    EXPECT_GT(Run(30.0f, "PLEASE CONFIRM").starts, 2);
    EXPECT_EQ(m_spIBIS->GetMode(), IBISDialog::MODE_CONFIRM);
    Click("ENTER");
    EXPECT_EQ(m_spIBIS->GetMode(), IBISDialog::MODE_IDLE);
    EXPECT_EQ(Text(), "");
}

// Fault: ENTER removed the first entry of the queue, whatever was shown: the dispatcher's
// greeting took the pending reply with it.
TEST_F(IBISDialogTest, ConfirmingRemovesTheConfirmedMessagesEntryNotTheFirst)
{
    SendCode(101);
    Run(8.0f); // the driver's text is through; the reply waits at least 10 s
    ASSERT_EQ(m_spIBIS->GetQueue().size(), 1u);
    // The greeting is queued behind the pending reply, so the confirmed entry is the second one
    // and removing the front would take the wrong message. The $ of the catalogue text is replaced
    // by nothing here, which leaves the space before it at the end.
    m_spIBIS->ShowStartMessage();
    EXPECT_TRUE(Starts("GOOD MORNING CAR ")) << "no vehicle number without a vehicle";
    EXPECT_EQ(m_spIBIS->GetMode(), IBISDialog::MODE_CONFIRM);
    ASSERT_EQ(m_spIBIS->GetQueue().size(), 2u);
    Click("ENTER");
    ASSERT_EQ(m_spIBIS->GetQueue().size(), 1u);
    // Code 500 is the reply to 101, so the greeting with code 2000 is the entry that went.
    EXPECT_EQ(m_spIBIS->GetQueue().front().message->code, 500);
    EXPECT_EQ(Run(60.0f, "CONTROL CENTRE HERE").starts, 1) << "the reply still comes";
}

// The dispatcher's voice sounds from the bus that carries the device, heard from 10 to 1000 units.
TEST_F(IBISDialogTest, AMessagesVoiceSoundsFromTheBus)
{
    WriteTestWav(m_folder / "Voice.wav", 0.1f);
    for (const std::unique_ptr<IBISMessage>& pMessage : VehicleManager::Instance().m_IBISMessages)
        if (pMessage->code == 170)
            pMessage->sound = "Voice.wav";
    const float origin[3] = {0, 0, 0};
    VisBaseEntity_cl* pBus = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", origin);
    // The voice is attached to the owner of the monitor, so the owner is set before the code that
    // plays it is sent.
    m_spMonitor->SetOwner(pBus);
    SendCode(170);
    const VSoundObject* pVoice = nullptr;
    for (int i = 0; i < VSoundManager::Instance().GetInstanceCount(); ++i)
        if (VSoundManager::Instance().GetInstance(i)->GetFileName() == "Voice.wav")
            pVoice = VSoundManager::Instance().GetInstance(i);
    ASSERT_NE(pVoice, nullptr);
    EXPECT_EQ(pVoice->GetGroup(), VSoundManager::GROUP_VOICE);
    EXPECT_EQ(pVoice->GetAttachedEntity(), pBus);
    EXPECT_FLOAT_EQ(pVoice->GetFadeMinDistance(), 10.0f);
    EXPECT_FLOAT_EQ(pVoice->GetFadeMaxDistance(), 1000.0f);
    // Removal is deferred, so the second call carries it out and no entity is left for the next
    // test.
    VisEntityManager::Instance().RemoveAll();
    VisEntityManager::Instance().ProcessDeferredRemovals();
}

TEST_F(IBISDialogTest, WhileTheGameIsPausedTheScreenStandsStill)
{
    Click("A");
    // TearDown sets the flags back to 0, so the pause does not outlast the test.
    GameManager::Instance().m_iFlags |= GameManager::FLAG_PAUSED;
    // 32 ticks would carry a running text well away from its start, and the exact position check
    // below would fail.
    Run(2.0f);
    EXPECT_TRUE(Starts("REQUEST TO SPEAK")) << "the text does not move";
    Click("LINE");
    EXPECT_EQ(m_spIBIS->GetMode(), IBISDialog::MODE_TEXT) << "keys do nothing";
}

TEST_F(IBISDialogTest, TheFieldsShowOnlyWhileTheDeviceIsOnAndTheButtonsClickOnlyThen)
{
    const char* const fields[] = {"DISPLAY_TEXT", "DISPLAY_LINE", "DISPLAY_TOUR", "DISPLAY_ZONE",
                                  "DISPLAY_CODE"};
    for (const char* szField : fields)
        EXPECT_TRUE(Field(szField).IsVisible()) << szField;
    m_spIBIS->SetEnabled(false);
    for (const char* szField : fields)
        EXPECT_FALSE(Field(szField).IsVisible()) << szField;
    // No key was pressed before this, so the sound count below covers just these three.
    Keys({"LINE", "NUM_4", "ENTER"});
    EXPECT_EQ(SoundsOf(IBISDialog::BUTTON_SOUND), 0);
    EXPECT_EQ(Field("DISPLAY_LINE").GetText(), "400") << "the logic runs on";
}

} // namespace

namespace {

// The player in a bus with a destination display, and two timetables of line 45.
class IBISRouteTest : public IBISDialogTest
{
protected:
    // The base fixture comes first because it resets the game state and builds the screen. Tour 12
    // is in service and tour 13 is not, which gives the cases one timetable of each kind.
    void SetUp() override
    {
        IBISDialogTest::SetUp();
        m_pPlayer = new Player();
        m_pPlayer->m_pVehicle = &m_bus;
        GameManager::Instance().m_pPlayer = m_pPlayer;
        AddSchedule(m_inService, 45, 12, "MAIN STATION", true);
        AddSchedule(m_notStarted, 45, 13, "DEPOT", false);
    }
    // The managers hold plain pointers to the timetables and the player, so these are taken out
    // before the objects are destroyed. The base fixture goes last, in reverse order of SetUp.
    void TearDown() override
    {
        ObjectiveManager::Instance().m_Schedules.clear();
        GameManager::Instance().m_pPlayer = nullptr;
        delete m_pPlayer;
        IBISDialogTest::TearDown();
    }
    // Registers the address of the timetable, not a copy, so the object has to live until the list
    // is cleared.
    static void AddSchedule(Schedule& schedule, int iLine, int iTour, const char* szDestination,
                            bool bInService)
    {
        schedule.m_iLineNumber = iLine;
        schedule.m_iTourID = iTour;
        schedule.m_szDestinationName = szDestination;
        schedule.m_bActive = bInService;
        ObjectiveManager::Instance().m_Schedules.push_back(&schedule);
    }
    // The cast is unchecked and relies on DisplayBus putting its matrix display first in the
    // component list.
    const VehicleMatrixDisplayComponent& Display() const
    {
        return static_cast<const VehicleMatrixDisplayComponent&>(*m_bus.m_Components.front());
    }

    DisplayBus m_bus;
    Player* m_pPlayer = nullptr;
    Schedule m_inService, m_notStarted;
};

struct RouteCase
{
    const char* name;
    std::vector<const char*> keys;
    int displayLine;
    const char* displayText;
    bool inService;
};

class IBISRoute : public IBISRouteTest, public ::testing::WithParamInterface<RouteCase>
{
};

// Line and tour of a timetable put its destination on the displays and answer for its service;
// without one the line still goes up, with the not-in-service text for the not-in-service tour.
TEST_P(IBISRoute, LineAndTourGoOntoTheDisplaysAndTellWhetherTheRouteIsInService)
{
    const RouteCase& c = GetParam();
    Keys(c.keys);
    EXPECT_EQ(Display().m_iLine, c.displayLine);
    EXPECT_EQ(Display().m_sText, c.displayText);
    EXPECT_EQ(m_spIBIS->IsRouteInService(), c.inService);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, IBISRoute,
    ::testing::Values(
        RouteCase{"inService",
                  {"LINE", "NUM_0", "NUM_4", "NUM_5", "ENTER", "ROUTE", "NUM_1", "NUM_2", "ENTER"},
                  45,
                  "MAIN STATION",
                  true},
        RouteCase{"notStarted",
                  {"LINE", "NUM_0", "NUM_4", "NUM_5", "ENTER", "ROUTE", "NUM_1", "NUM_3", "ENTER"},
                  45,
                  "DEPOT",
                  false},
        RouteCase{"notInServiceTour",
                  {"LINE", "NUM_0", "NUM_4", "NUM_5", "ENTER", "ROUTE", "NUM_0", "NUM_0", "ENTER"},
                  45,
                  "NOT IN SERVICE",
                  false},
        RouteCase{"noTimetable",
                  {"LINE", "NUM_0", "NUM_4", "NUM_6", "ENTER", "ROUTE", "NUM_1", "NUM_2", "ENTER"},
                  46,
                  "",
                  false},
        RouteCase{"lineBeingRetyped",
                  {"LINE", "NUM_0", "NUM_4", "NUM_5", "ENTER", "ROUTE", "NUM_1", "NUM_2", "ENTER", "LINE"},
                  45,
                  "MAIN STATION",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ViewCase
{
    int cameraKind;
    int view;
    bool reached;
};

// Through the vehicle camera the keys are reached only from the view that faces the device.
TEST_F(IBISRouteTest, TheKeysAreReachedFromTheViewThatFacesTheDevice)
{
    VehicleCamera camera;
    GameManager::Instance().m_pActiveCamera = &camera;
    // View 0 appears under both camera kinds: it blocks the keys with the vehicle camera and not
    // with the player's, so the view counts only for the former.
    for (const ViewCase& c :
         {ViewCase{Player::CAMERA_KIND_VEHICLE, 3, true}, ViewCase{Player::CAMERA_KIND_VEHICLE, 0, false},
          ViewCase{Player::CAMERA_KIND_VEHICLE, 4, false}, ViewCase{Player::CAMERA_KIND_PLAYER, 0, true}}) {
        m_pPlayer->m_iCameraKind = c.cameraKind;
        camera.SetView(c.view);
        Click("LINE");
        EXPECT_EQ(m_spIBIS->GetMode() == IBISDialog::MODE_LINE_ENTRY, c.reached)
            << "camera kind " << c.cameraKind << ", view " << c.view;
        // Ends the entry a reached LINE began, so the next case does not find the mode already
        // set. Where the keys are out of reach this click has no effect either.
        Click("ENTER");
    }
    // The camera is a local object, so the global pointer is cleared before it goes out of scope.
    GameManager::Instance().m_pActiveCamera = nullptr;
}

// The dispatcher's end of the run calls off only a run whose timetable is anchored.
TEST_F(IBISRouteTest, TheDispatchersEndOfTheRunEndsOnlyARunThatChecksItsStops)
{
    // Both rounds use the same timetable, so its flags are set anew each time. Code 301 is
    // answered by 99877, whose text is RUN ENDED, and just the round with stop checking may end
    // the run.
    for (const bool bChecking : {false, true}) {
        Mission& mission = *ObjectiveManager::Instance().m_Missions.emplace_back(std::make_unique<Mission>());
        mission.m_iState = Mission::STATE_RUNNING;
        mission.m_pSchedule = &m_inService;
        m_inService.m_bStopChecking = bChecking;
        m_inService.m_bEndedByDispatcher = false;
        SendCode(301);
        for (float t = 0.0f; t < 60.0f && !Starts("RUN ENDED"); t += kTick)
            m_spIBIS->OnTick(kTick);
        ASSERT_TRUE(Starts("RUN ENDED"));
        EXPECT_FALSE(m_inService.m_bEndedByDispatcher) << "not before it has scrolled through";
        // Lets the reply finish its pass, since the run is ended after the text and not when it
        // appears.
        Run(30.0f);
        EXPECT_EQ(m_inService.m_bEndedByDispatcher, bChecking) << "checking stops: " << bChecking;
        EXPECT_TRUE(m_spIBIS->GetQueue().empty());
        // The mission points at the fixture's timetable, and the next round should find its own
        // mission alone.
        ObjectiveManager::Instance().m_Missions.clear();
    }
}

} // namespace
