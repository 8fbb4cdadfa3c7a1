// The main menu as a player meets it, headless through the module's run call: after the logos,
// over a running game on the menu key, and the ways out of it (a new game, back to the game,
// back to the start, quit), with the settings hub kept while the menus stay open.
#include "engine/core/VBackend.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VisFont_cl.h"
#include "game/core/app/GameApp.h"
#include "game/ui/NewGameMenu.h"
#include "game/ui/SettingsMenu.h"
#include "support/HeadlessDrawing.h"
#include "tests/game_ui/MenuFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace {

class MainMenuTest : public MenuFixture
{
protected:
    struct ItemState
    {
        const char* control;
        bool usable;
    };
    // Each item usable (enabled and shown) or not (disabled and hidden), as the table says.
    static Step ExpectItems(std::initializer_list<ItemState> items)
    {
        // The array behind an initializer_list lives only until the end of the caller's
        // expression, while the step runs later, so the items are copied into a vector that the
        // step owns.
        std::vector<ItemState> list(items);
        return [list](IVGUIContext&, VDialog&) {
            ASSERT_NE(MainMenu::s_pInstance, nullptr);
            for (const ItemState& item : list) {
                VDlgControlBase* control = Control(MainMenu::s_pInstance, item.control);
                ASSERT_NE(control, nullptr) << item.control;
                EXPECT_EQ(control->IsEnabled(), item.usable) << item.control;
                EXPECT_EQ(control->IsVisible(), item.usable) << item.control;
            }
        };
    }
    // The items shown stand one under the other at one spacing, none outside the menu: no empty
    // slot where an item is hidden.
    static Step ExpectNoEmptySlot()
    {
        // Collects the top edges of the shown items, sorts them and takes the smallest gap as the
        // spacing that each gap must equal. Tops of 0, 30 and 90 would give gaps of 30 and 60, and
        // the 60 fails: a hidden item's slot stands empty there.
        return [](IVGUIContext&, VDialog& dialog) {
            std::vector<float> tops;
            for (const char* name :
                 {"BACK_TO_GAME", "NEWGAME", "LOAD_GAME", "PROFILES", "SETTINGS", "BACK_TO_MENU", "QUIT"}) {
                VDlgControlBase* control = dialog.FindControl(name);
                if (!control || !control->IsVisible())
                    continue;
                tops.push_back(control->GetPosY());
                EXPECT_LE(control->GetPosY() + control->GetSizeY(), dialog.GetSizeY()) << name;
            }
            std::sort(tops.begin(), tops.end());
            // A single item has no gap to measure, and min_element on an empty list would give
            // nothing to read.
            ASSERT_GE(tops.size(), 2u);
            std::vector<float> spacings;
            for (size_t i = 1; i < tops.size(); ++i)
                spacings.push_back(tops[i] - tops[i - 1]);
            const float spacing = *std::min_element(spacings.begin(), spacings.end());
            for (size_t i = 0; i < spacings.size(); ++i)
                EXPECT_FLOAT_EQ(spacings[i], spacing) << "an empty slot under shown item " << i;
        };
    }
};

TEST_F(MainMenuTest, TheLogosEndInTheModalMainMenuWithTheItemsForNoGame)
{
    bool modal = false, startScreen = false;
    Script()
        .Call([&](IVGUIContext&, VDialog& dialog) {
            // A depth of 1 means the main menu's modal show is the only one running.
            modal = &dialog == MainMenu::s_pInstance && IVGUIContext::GetModalDepth() == 1;
            VisScreenMask_cl* screen = InterfaceManager::Instance().GetStartScreen();
            startScreen = screen && screen->IsVisible();
        })
        .Call(ExpectItems({{"BACK_TO_GAME", false},
                           {"NEWGAME", true},
                           {"LOAD_GAME", false},
                           {"PROFILES", true},
                           {"SETTINGS", true},
                           {"QUIT", true}}))
        .Call([](IVGUIContext&, VDialog& dialog) {
            EXPECT_FALSE(dialog.FindControl("BACK_TO_MENU")->IsEnabled()) << "no game to go back from";
        })
        .Call(ExpectNoEmptySlot())
        .Key(VKEY_ESCAPE)
        .Key(VKEY_ESCAPE)
        .Wait(2)
        .Call([](IVGUIContext&, VDialog& dialog) {
            EXPECT_EQ(&dialog, MainMenu::s_pInstance) << "Escape without a game does nothing";
        })
        .Call(Leave());
    OpenMainMenu();
    EXPECT_FALSE(g_pGameApp->IsLogoSequenceActive());
    EXPECT_TRUE(modal);
    EXPECT_TRUE(startScreen);
    ExpectPlayed();
}

TEST_F(MainMenuTest, TheVersionStandsInWhiteTwentyPixelsFromTheBottomLeftCorner)
{
    const std::string version = GameApp::GetVersionString();
    EXPECT_EQ(version, "v 1.0.6");
    bool drawn = false;
    float x = 0.0f, y = 0.0f;
    VColorRef colour;
    // The wait leaves time for the label to be drawn before the records are searched.
    Script().Wait(2).Call([&](IVGUIContext&, VDialog&) {
        for (const VDrawRecord& record : Headless().GetDrawRecords())
            if (record.m_eKind == VDrawRecord::Kind::Text && record.m_sText == version) {
                drawn = true;
                x = record.m_vPos[0];
                y = record.m_vPos[1];
                colour = record.m_color;
            }
    });
    Script().Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    ASSERT_TRUE(drawn) << "no version label";
    // The text is measured with the menu's own font because y is the top of the text: screen
    // height less text height less 20 puts its bottom 20 pixels above the edge.
    VisFont_cl* font = VGUIManager::GlobalManager().LoadFont(MainMenu::FONT);
    float w = 0.0f, h = 0.0f;
    font->GetTextDimension(version.c_str(), w, h);
    EXPECT_EQ(x, 20.0f);
    EXPECT_FLOAT_EQ(y, float(VVideo::GetConfig().m_iYRes) - h - 20.0f);
    EXPECT_EQ(colour, VColorRef(255, 255, 255, 255));
}

TEST_F(MainMenuTest, NewGameAndStartGameLoadTheWorldAndStartTheGame)
{
    StartNewGameFromMenu();
    EXPECT_TRUE(g_pGameApp->m_bSceneLoaded);
    EXPECT_FALSE(InterfaceManager::Instance().IsMenuOpen());
    // The menu counts as closed at once, but the context and the menu object are checked only
    // after one more run, which gives a put-off close time to be applied.
    Run();
    EXPECT_FALSE(InterfaceManager::IsGUIContextActive());
    EXPECT_EQ(MainMenu::s_pInstance, nullptr);
    EXPECT_FALSE(GameManager::Instance().IsPaused());
}

TEST_F(MainMenuTest, TheMenuKeyOpensTheMenuOverTheGameAndTheNextEscapeResumesIt)
{
    StartGame();
    bool paused = false;
    // The wait is there to catch an opening press that also closes the menu again: the step that
    // reads the pause would then not see it. The Escape at the end is what closes the menu, so the
    // script needs no leave step.
    Script()
        .Wait(5)
        .Call([&](IVGUIContext&, VDialog&) { paused = GameManager::Instance().IsPaused(); })
        .Call(ExpectItems(
            {{"BACK_TO_GAME", true}, {"NEWGAME", false}, {"LOAD_GAME", false}, {"BACK_TO_MENU", true}}))
        .Call(ExpectNoEmptySlot())
        .Key(VKEY_ESCAPE);
    PressMenuKey();
    EXPECT_TRUE(paused) << "the menu did not pause the game, or the opening press closed it";
    EXPECT_FALSE(GameManager::Instance().IsPaused());
    EXPECT_TRUE(GameManager::Instance().m_bGameRunning);
    EXPECT_FALSE(InterfaceManager::Instance().IsMenuOpen());
}

TEST_F(MainMenuTest, SettingsBackSettingsShowsTheOneKeptHubAgain)
{
    SettingsMenu* first = nullptr;
    SettingsMenu* second = nullptr;
    int depth = 0;
    Script()
        .Click("SETTINGS")
        .Call([&](IVGUIContext&, VDialog&) { first = SettingsMenu::s_pInstance; })
        .Click("BACK")
        .Call([](IVGUIContext&, VDialog& dialog) {
            // BACK hides the hub without ending its modal show, so the driver still reports the
            // hub as the dialog while the main menu is the one shown.
            EXPECT_EQ(&dialog, SettingsMenu::s_pInstance) << "the hub's modal show goes on underneath";
            EXPECT_TRUE(MainMenu::s_pInstance->IsVisible());
            EXPECT_FALSE(SettingsMenu::s_pInstance->IsVisible());
        })
        .Click("SETTINGS")
        .Call([&](IVGUIContext&, VDialog&) {
            // If reopening the hub started another modal show on top of the first, the depth would
            // be 3 here.
            second = SettingsMenu::s_pInstance;
            depth = IVGUIContext::GetModalDepth();
        })
        .Call(Leave());
    OpenMainMenu();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(depth, 2) << "one modal show for the main menu and one for the hub";
    EXPECT_EQ(SettingsMenu::s_pInstance, nullptr) << "one close ended both";
    EXPECT_EQ(MainMenu::s_pInstance, nullptr);
    ExpectPlayed();
}

TEST_F(MainMenuTest, BackToMenuUnloadsTheWorldAndAFreshMenuComesWithoutBackToGame)
{
    StartGame();
    MainMenu* during = nullptr;
    MainMenu* after = nullptr;
    bool running = true;
    Script()
        .Call([&](IVGUIContext&, VDialog&) { during = MainMenu::s_pInstance; })
        .Click("BACK_TO_MENU")
        .Wait(1)
        .Call([&](IVGUIContext&, VDialog&) {
            after = MainMenu::s_pInstance;
            running = GameManager::Instance().m_bGameRunning;
        })
        .Call(ExpectItems({{"BACK_TO_GAME", false}, {"NEWGAME", true}}))
        .Call(Leave());
    PressMenuKey();
    // The steps after BACK_TO_MENU need further frames, in which the world goes and the fresh menu
    // opens.
    Run(3);
    // The two pointers are tested only against null, not against each other, since a new object
    // can be given the address of a deleted one.
    EXPECT_NE(during, nullptr);
    EXPECT_NE(after, nullptr) << "no fresh main menu after the world went";
    EXPECT_FALSE(running);
    EXPECT_FALSE(g_pGameApp->m_bSceneLoaded);
    ExpectPlayed();
}

TEST_F(MainMenuTest, QuitEndsTheProgramAfterResumingTheGame)
{
    StartGame();
    Script().Click("QUIT");
    // The key is set by hand here, so that the test sees what each GameModule::Run returns; false
    // is the call's report that the program ends.
    VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(VKEY_ESCAPE, true);
    bool goesOn = GameModule::Run();
    // Allows up to three further runs for the quit to take effect and stops at the first false.
    for (int i = 0; i < 3 && goesOn; ++i)
        goesOn = GameModule::Run();
    EXPECT_FALSE(goesOn) << "the run call did not report the end of the program";
    EXPECT_FALSE(GameManager::Instance().IsPaused());
    EXPECT_EQ(VBackend::Current().GetExitCode(), 0);
}

// A sub-menu whose layout does not read, the clicks that lead to it, the menu they leave, and a
// click on that menu that still leads on.
struct UnmadeMenu
{
    const char* layout;
    // The last click is the one that meets the broken layout; those before it must succeed.
    std::vector<const char*> clicks;
    // A function rather than a pointer, because the menu's instance does not exist yet when the
    // table is built; it is called from inside a step.
    Interface* (*opener)();
    const char* next;
    Interface* (*nextMenu)();
};

// Gives each menu class a plain function of one signature, so that menus of different types fit in
// one table.
template <class T> Interface* Kept()
{
    return T::s_pInstance;
}

TEST_F(MainMenuTest, AMenuThatCannotBeMadeLeavesTheMenuThatOpenedItShownAndUsable)
{
    Interface* (*mainMenu)() = &Kept<MainMenu>;
    Interface* (*hub)() = &Kept<SettingsMenu>;
    const UnmadeMenu cases[] = {
        {"Dialog_NewGame.xml", {"NEWGAME"}, mainMenu, "SETTINGS", hub},
        {"Dialog_Profiles.xml", {"PROFILES"}, mainMenu, "SETTINGS", hub},
        {"Dialog_Settings.xml", {"SETTINGS"}, mainMenu, "NEWGAME", &Kept<NewGameMenu>},
        {"Dialog_GameSettings.xml", {"SETTINGS", "GAME_SETTINGS"}, hub, "BACK", mainMenu},
        {"Dialog_GraphicsSettings.xml", {"SETTINGS", "GRAPHICS_SETTINGS"}, hub, "BACK", mainMenu},
        {"Dialog_AudioSettings.xml", {"SETTINGS", "AUDIO_SETTINGS"}, hub, "BACK", mainMenu},
        {"Dialog_InputSettings.xml", {"SETTINGS", "INPUT_SETTINGS"}, hub, "BACK", mainMenu},
    };
    bool first = true;
    for (const UnmadeMenu& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::string layout = std::string("GUI/Dialogs/English/") + c.layout;
        // The text stops inside an attribute, so the layout cannot be parsed.
        ProvideFile(layout, "<?xml version=\"1.0\"?>\n<dialog class=\"");
        // The log is cleared before each click, so the count below covers only what was logged
        // from the last click on.
        for (const char* click : c.clicks)
            Script().Call([this](IVGUIContext&, VDialog&) { m_log.Clear(); }).Click(click);
        int warnings = -1;
        bool shown = false, focused = false, modal = false, next = false;
        Script()
            .Wait(1)
            .Call([&](IVGUIContext& context, VDialog& dialog) {
                warnings = m_log.Count(VMessageLevel::Warning);
                Interface* opener = c.opener();
                shown = opener && opener->IsVisible() && opener->IsEnabled();
                focused = context.GetFocus() == opener;
                modal = &dialog == opener;
            })
            .Click(c.next)
            .Wait(1)
            .Call([&](IVGUIContext& context, VDialog&) {
                Interface* menu = c.nextMenu();
                next = menu && menu->IsVisible() && context.GetFocus() == menu;
            })
            .Call(Leave());
        // exchange gives true in the first round and leaves false for the rest, so only the first
        // opening goes through OpenMainMenu.
        if (std::exchange(first, false))
            OpenMainMenu();
        else
            OpenMainMenuAgain();
        // The broken file must go before the next round. Dialog_Settings.xml, spoiled in the third
        // case, is on the way to the menus of the four cases after it.
        std::filesystem::remove(m_home / ("world/" + layout));
        EXPECT_EQ(warnings, 1) << "one warning for the layout";
        EXPECT_TRUE(shown) << "the menu that opened it is not shown and enabled";
        EXPECT_TRUE(focused);
        EXPECT_TRUE(modal) << "its own modal show does not go on";
        EXPECT_TRUE(next) << c.next << " did not lead on";
        ExpectPlayed();
    }
}

struct AutosaveCase
{
    bool present;
};

class NewGameMenuTest : public MenuFixture, public ::testing::WithParamInterface<AutosaveCase>
{
};

TEST_P(NewGameMenuTest, GameExistShowsExactlyWhenThereIsAnAutosave)
{
    // The last character of the folder's name is its separator, which is cut off below before the
    // path is used or extended with a slash.
    const std::string saves = GameManager::Instance().m_szSavesFolder;
    std::filesystem::create_directories(std::filesystem::path(saves.substr(0, saves.size() - 1)));
    if (GetParam().present)
        std::ofstream(saves.substr(0, saves.size() - 1) + "/Autosave.sav") << "save";
    // Both start at the value that fails, so a step that never plays cannot pass. LOAD_GAME is
    // expected to be unusable with an autosave and without one.
    bool shown = !GetParam().present, loadGame = true;
    Script()
        .Click("NEWGAME")
        .Call([&](IVGUIContext&, VDialog&) {
            ASSERT_NE(NewGameMenu::s_pInstance, nullptr);
            VDlgControlBase* exists = Control(NewGameMenu::s_pInstance, "GAME_EXIST");
            ASSERT_NE(exists, nullptr);
            shown = exists->IsVisible();
            loadGame = Usable(Control(MainMenu::s_pInstance, "LOAD_GAME"));
        })
        .Call(Leave());
    OpenMainMenu();
    EXPECT_EQ(shown, GetParam().present);
    EXPECT_FALSE(loadGame);
    ExpectPlayed();
}

INSTANTIATE_TEST_SUITE_P(Autosave, NewGameMenuTest,
                         ::testing::Values(AutosaveCase{true}, AutosaveCase{false}));

class MaxFramesTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        // In place before the fixture's set-up and removed after its tear-down, so the limit
        // covers all that the fixture runs.
        setenv("SOLVARA_MAX_FRAMES", "200", 1);
        MenuFixture::SetUp();
    }
    void TearDown() override
    {
        MenuFixture::TearDown();
        unsetenv("SOLVARA_MAX_FRAMES");
    }
};

TEST_F(MaxFramesTest, TheFrameLimitEndsARunWithTheMenuOpen)
{
    bool menu = false;
    // No leave step follows: the menu stays open, so that the frame limit has to end the run.
    Script().Call([&](IVGUIContext&, VDialog& dialog) { menu = &dialog == MainMenu::s_pInstance; });
    // Escape cuts the logos short. Played in full they take 31 s at 60 frames a second, or 1860
    // frames, and the limit of 200 would be reached before the menu came up.
    VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(VKEY_ESCAPE, true);
    int calls = 0;
    // The open menu runs its frames inside a single call, so the limit has to be counted there as
    // well; five calls are far fewer than 200 frames of the outer loop.
    while (calls < 5 && GameModule::Run())
        ++calls;
    EXPECT_LT(calls, 5) << "the menu's frames ran past the limit";
    EXPECT_TRUE(menu);
    EXPECT_FALSE(g_pGameApp->IsLogoSequenceActive());
}

} // namespace
