// The one open and close protocol of the game's windows, row by row of its variations: what an
// opening pauses, captures, hides and marks, and that closing gives it all back. A window that
// cannot be created leaves nothing behind, and a window closing over another keeps the game
// paused for the one beneath.
#include "game/ui/WindowProtocol.h"
#include "engine/base/VMouse.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/sound/VSoundManager.h"
#include "game/core/input/InputManager.h"
#include "game/population/Player.h"
#include "game/ui/HUDContext.h"
#include "game/ui/MessageWindow.h"
#include "tests/game_ui/MenuFixture.h"

namespace {

// Gives the singleton GameManager a running game and a player whose map and vehicle panels stand
// for the HUD, so that what the protocol hides can be read off the two contexts. The managers are
// shared by the tests, so each test has to close what it opened.
class WindowProtocolTest : public MenuFixture
{
protected:
    // The running flag matters as much as the player: without it an opening pauses nothing, which
    // a test below turns to its own use.
    void SetUp() override
    {
        MenuFixture::SetUp();
        m_player.m_pMapPanel = &m_map;
        m_player.m_pVehiclePanel = &m_vehicle;
        Game().m_pPlayer = &m_player;
        Game().m_bGameRunning = true;
    }
    void TearDown() override
    {
        // The game manager outlives the test while m_player is a member of it, so the pointer is
        // taken out before the members are destroyed, and the panels are detached from the player.
        Game().m_bGameRunning = false;
        Game().m_pPlayer = nullptr;
        m_player.m_pMapPanel = m_player.m_pVehiclePanel = nullptr;
        MenuFixture::TearDown();
    }
    static GameManager& Game() { return GameManager::Instance(); }
    static int InputMode() { return InputManager::Instance().inputMode; }
    // Not the opposite of HUDHidden: with one panel shown and the other hidden both answer false,
    // so a HUD switched only halfway fails whichever of the two is expected.
    bool HUDShown() const { return m_map.IsVisible() && m_vehicle.IsVisible(); }
    bool HUDHidden() const { return !m_map.IsVisible() && !m_vehicle.IsVisible(); }
    // A screen that was never created counts as not shown, so rows without a screen need no case
    // of their own.
    static bool Shown(VisScreenMask_cl* pScreen) { return pScreen && pScreen->IsVisible(); }

    // Held by the test as well, so that the player's references never free them.
    HUDContext& m_map = *new HUDContext("MAP");
    HUDContext& m_vehicle = *new HUDContext("VEHICLE");
    // Declared before m_player and therefore destroyed after it, as members go in reverse order:
    // the player is gone before the last references to the panels are dropped.
    VSmartPtr<HUDContext> m_spMap{&m_map}, m_spVehicle{&m_vehicle};
    Player m_player;
};

// What one variation is expected to do between Prepare and LeaveModal. The flags are written out
// by hand instead of being read from the variation, so that a changed row in WindowVariations
// shows up as a failure.
struct RowCase
{
    const char* name;
    WindowVariation row;
    bool pauses; // the game's paused bit
    bool pausesSounds;
    bool fuelWindow; // the fuel-window bit instead of a pause
    bool takesInput; // input mode 2
    bool hidesHUD;
    // Counts only where hidesHUD is set; the sub-menu row has false here and its HUD is still
    // expected to be visible, as it was never hidden.
    bool showsHUDAfterwards;
    // The player's complete mode flags while the window is open, not one bit among others: the
    // comparison is exact, and 0 means that no bit may be set.
    int openBit;
    WindowVariation::Screen screen;
};

// A row sets pauses or fuelWindow or neither, not both. Petrol station and fuel mission differ
// only in the open bit, and quick trip is the one row that hides the HUD and leaves it hidden
// after the close.
const RowCase ROWS[] = {
    {"standard", WindowVariations::STANDARD, true, false, false, true, true, true, 0,
     WindowVariation::NO_SCREEN},
    {"help", WindowVariations::HELP, true, true, false, true, true, true, 0, WindowVariation::NO_SCREEN},
    {"map", WindowVariations::MAP, true, true, false, false, true, true, 0,
     WindowVariation::BACKGROUND_SCREEN},
    {"quick trip", WindowVariations::QUICK_TRIP, true, false, false, true, true, false, 0x200,
     WindowVariation::NO_SCREEN},
    {"object requirements", WindowVariations::OBJECT_REQUIREMENTS, true, false, false, false, true, true, 0,
     WindowVariation::NO_SCREEN},
    {"petrol station", WindowVariations::PETROL_STATION, false, false, true, true, true, true, 0x1,
     WindowVariation::NO_SCREEN},
    {"fuel mission", WindowVariations::FUEL_MISSION, false, false, true, true, true, true, 0,
     WindowVariation::NO_SCREEN},
    {"main menu", WindowVariations::MAIN_MENU, true, true, false, false, true, true, 0,
     WindowVariation::START_SCREEN},
    {"sub-menu", WindowVariations::SUB_MENU, false, false, false, false, false, false, 0,
     WindowVariation::BACKGROUND_SCREEN},
};

TEST_F(WindowProtocolTest, EachRowOpensAndClosesAsItsClassDoes)
{
    // The rows run one after another on the same managers, so each starts from what the one before
    // left behind, and a state that is not given back also shows in the next row.
    for (const RowCase& c : ROWS) {
        SCOPED_TRACE(c.name);
        InterfaceManager& ui = InterfaceManager::Instance();
        // Prepare alone has to bring about the whole opening state; no window exists at this
        // point.
        WindowProtocol::Prepare(c.row);
        EXPECT_EQ(Game().IsPaused(), c.pauses);
        EXPECT_EQ(VSoundManager::Instance().AreAllGroupsPaused(), c.pausesSounds);
        EXPECT_EQ((Game().m_iFlags & WindowProtocol::FUEL_WINDOW_FLAG) != 0, c.fuelWindow);
        EXPECT_EQ(InputMode(),
                  c.takesInput ? InputManager::INPUT_MODE_WINDOW : InputManager::INPUT_MODE_GAME);
        EXPECT_EQ(HUDHidden(), c.hidesHUD);
        EXPECT_EQ(m_player.m_iModeFlags, uint32_t(c.openBit));
        EXPECT_EQ(Shown(ui.GetStartScreen()), c.screen == WindowVariation::START_SCREEN);
        EXPECT_EQ(Shown(ui.GetBackgroundScreen()), c.screen == WindowVariation::BACKGROUND_SCREEN);
        // An implication: a row that loads the menu system must find the GUI context active, while
        // one that does not load it is accepted either way.
        EXPECT_TRUE(InterfaceManager::IsGUIContextActive() || !c.row.loadsMenuSystem);

        WindowProtocol::EnterModal();
        // Null stands for the window, as only the state around it is tested. The order of
        // EnterModal, Close and LeaveModal is the one the nested test below uses too.
        WindowProtocol::Close(nullptr, c.row);
        WindowProtocol::LeaveModal(c.row);
        EXPECT_FALSE(Game().IsPaused());
        EXPECT_FALSE(VSoundManager::Instance().AreAllGroupsPaused());
        EXPECT_FALSE(Game().m_iFlags & WindowProtocol::FUEL_WINDOW_FLAG);
        EXPECT_EQ(InputMode(), InputManager::INPUT_MODE_GAME);
        EXPECT_EQ(m_player.m_iModeFlags, 0u);
        // Both pointers have to be null; a screen that is merely hidden would fail here.
        EXPECT_FALSE(ui.GetStartScreen() || ui.GetBackgroundScreen()) << "the close releases the screens";
        // Quick trip hides the HUD and does not show it again, so false is expected; the sub-menu
        // never hid it, so true is expected.
        EXPECT_EQ(HUDShown(), c.hidesHUD ? c.showsHUDAfterwards : true);
        // Quick trip leaves the panels hidden, and the sub-menu row, which expects a visible HUD,
        // would fail if they were not shown again by hand.
        m_map.SetVisible(true);
        m_vehicle.SetVisible(true);
        ui.Update();
    }
}

// HELP is used because its row in the table pauses both the game and the sounds, so an opening
// that ignored the missing game would be noticed in either.
TEST_F(WindowProtocolTest, OutsideAGameNothingPausesAndWithoutAPlayerNoHUDIsTouched)
{
    Game().m_bGameRunning = false;
    Game().m_pPlayer = nullptr;
    WindowProtocol::Prepare(WindowVariations::HELP);
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_FALSE(VSoundManager::Instance().AreAllGroupsPaused());
    EXPECT_TRUE(HUDShown());
    WindowProtocol::EnterModal();
    WindowProtocol::Close(nullptr, WindowVariations::HELP);
    WindowProtocol::LeaveModal(WindowVariations::HELP);
    EXPECT_EQ(InputMode(), InputManager::INPUT_MODE_GAME);
}

TEST_F(WindowProtocolTest, AWindowThatCannotBeCreatedShowsNothingAndLeavesNothingBehind)
{
    // A language without layouts makes the box's creation fail.
    Game().m_szLanguage = "Nowhere";
    m_log.Clear();
    MessageWindow::s_iResult = 0; // as the last box left with OK
    MessageWindow::Open("Is anybody there?");
    EXPECT_EQ(MessageWindow::s_pInstance, nullptr);
    // The 0 set above is the answer for OK, so a failed opening has to overwrite it with 1, or the
    // caller would take the last box's yes for this one's.
    EXPECT_EQ(MessageWindow::s_iResult, 1) << "a box nobody saw answered yes";
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning) > 0, true) << "the missing layout is not reported";
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_EQ(InputMode(), InputManager::INPUT_MODE_GAME);
    EXPECT_TRUE(HUDShown());
    EXPECT_FALSE(InterfaceManager::Instance().GetStartScreen() ||
                 InterfaceManager::Instance().GetBackgroundScreen());
    // A depth left above zero would count a window as open that never appeared.
    EXPECT_EQ(WindowProtocol::GetModalDepth(), 0);
    // The menu system is expected to be gone only once frames have run, so this is not checked
    // straight after the failed opening.
    Run();
    EXPECT_FALSE(InterfaceManager::IsGUIContextActive()) << "the menu system stayed active";
    EXPECT_FALSE(InterfaceManager::Instance().IsMenuOpen());
}

TEST_F(WindowProtocolTest, AWindowClosingOverAnotherKeepsTheGamePausedForTheOneBeneath)
{
    // Two openings in a row put one window over another, both with the same variation, so the
    // closing one cannot be told apart by its row.
    WindowProtocol::Prepare(WindowVariations::STANDARD);
    WindowProtocol::EnterModal();
    WindowProtocol::Prepare(WindowVariations::STANDARD);
    WindowProtocol::EnterModal();
    WindowProtocol::Close(nullptr, WindowVariations::STANDARD);
    WindowProtocol::LeaveModal(WindowVariations::STANDARD);
    // The first close would give back the pause and the HUD if it looked only at its own
    // variation; the window beneath still needs both.
    EXPECT_TRUE(Game().IsPaused()) << "the window beneath is still open";
    EXPECT_TRUE(HUDHidden());

    WindowProtocol::Close(nullptr, WindowVariations::STANDARD);
    WindowProtocol::LeaveModal(WindowVariations::STANDARD);
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_TRUE(HUDShown());
}

TEST_F(WindowProtocolTest, AMessageBoxReportsOkAsZeroAndCancelOrEscapeAsOne)
{
    struct Case
    {
        const char* name;
        std::function<void(VGUIScriptedDriver&)> leave;
        int result;
    };
    // The two ways to say no share the result 1, so a caller cannot tell CANCEL from Escape.
    const Case cases[] = {{"OK", [](VGUIScriptedDriver& s) { s.Click("OK"); }, 0},
                          {"CANCEL", [](VGUIScriptedDriver& s) { s.Click("CANCEL"); }, 1},
                          {"Escape", [](VGUIScriptedDriver& s) { s.Key(VKEY_ESCAPE); }, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start with values that the checks below reject, so a script step that never ran
        // fails the test instead of passing unnoticed.
        std::string text;
        bool paused = false;
        VGUIScriptedDriver script;
        // Open returns only after the box has been left, so the text and the pause are noted from
        // inside, in a step queued ahead of the one that leaves the box.
        script.Call([&](IVGUIContext&, VDialog& dialog) {
            text = dialog.FindControl("TEXT")->GetText();
            paused = Game().IsPaused();
        });
        c.leave(script);
        MessageWindow::Open("Go on?");
        EXPECT_EQ(MessageWindow::s_iResult, c.result);
        EXPECT_EQ(text, "Go on?");
        EXPECT_TRUE(paused);
        EXPECT_FALSE(Game().IsPaused()) << "the box's close gives the game back";
        EXPECT_TRUE(HUDShown());
        // The devices are singletons that outlive the script; button and key are let go so that no
        // press carries over into the next case.
        VInputDeviceManager::Instance().GetMouse().SetButtonDown(VMOUSE_BUTTON_LEFT, false);
        VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(VKEY_ESCAPE, false);
        Run();
    }
}

} // namespace
