// The game, graphics and audio settings menus behind the settings hub: what they show of the
// stored settings (a hand-edited value outside a button's names included), how their buttons
// step, and that APPLY writes Settings.xml and applies what it can, live in a game and with a
// new video mode in the start menu.
#include "engine/core/VVideo.h"
#include "engine/gui/VSliderControl.h"
#include "engine/sound/VSoundManager.h"
#include "game/ui/AudioSettingsMenu.h"
#include "game/ui/GameSettingsMenu.h"
#include "game/ui/GraphicsSettingsMenu.h"
#include "tests/game_ui/MenuFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Plays scripted visits to the settings menus and compares the controls, the settings in memory,
// the settings file and the live sound and video state. A test first sets the stored values, then
// queues steps on the script, and only opening the main menu (or the menu key in a game) plays
// them. Whatever a step notes is therefore ready only after that call. Steps look up a menu
// through its s_pInstance while they run, because the menu does not exist yet when they are
// queued.
class SettingsMenusTest : public MenuFixture
{
protected:
    void TearDown() override
    {
        // Several tests swap in their own list of video modes, which is global and would otherwise
        // reach the next test.
        VVideo::ResetHeadlessDisplay();
        MenuFixture::TearDown();
    }
    // A reference to the live settings, so tests can plant values in them, even ones no button
    // would give.
    static GameSettings& Settings() { return g_pGameApp->m_Settings; }
    // What Settings.xml holds now.
    static GameSettings FromFile()
    {
        // LoadSettings reads into the live settings. They are set aside here and put back below,
        // so looking at the file does not change what the game uses.
        const GameSettings kept = Settings();
        g_pGameApp->LoadSettings();
        const GameSettings read = Settings();
        Settings() = kept;
        return read;
    }
    // Into a settings menu from the main menu.
    VGUIScriptedDriver& OpenSettings(const char* szMenu) { return Script().Click("SETTINGS").Click(szMenu); }
    static std::string Text(Interface* pMenu, const char* szControl)
    {
        // A missing control yields a readable text, so the comparison fails with it instead of
        // reading through a null pointer.
        VDlgControlBase* control = Control(pMenu, szControl);
        return control ? control->GetText() : "(no control)";
    }
    // The file gives way to a folder of its name: nothing can write it, whoever runs the test.
    static void Unwritable(std::string path)
    {
        std::replace(path.begin(), path.end(), '\\', '/');
        // The file has to go first, since a folder cannot be created under a name that is taken.
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
    }
    // Reads the text of the message box that APPLY opens, then OK in it; the menu is there again.
    static void ExpectToldAfterApply(VGUIScriptedDriver& script, const char* szKey, Interface* (*menu)())
    {
        // These steps go onto the end of the script, so the caller has to queue its change to the
        // menu before and the way out after.
        script.Click("APPLY")
            .Call([szKey](IVGUIContext&, VDialog& dialog) {
                VDlgControlBase* text = dialog.FindControl("TEXT");
                EXPECT_EQ(text ? text->GetText() : "(no message box)", GameString(szKey));
            })
            .Click("OK")
            .Wait(1)
            .Call([menu](IVGUIContext&, VDialog& dialog) {
                // menu is a function and is called only when this step runs; a pointer read while
                // queueing would be from before the menu opened.
                EXPECT_EQ(&dialog, menu()) << "APPLY left the menu";
                EXPECT_TRUE(menu() && menu()->IsVisible() && menu()->IsEnabled());
            });
    }
    // On the dialog the player is in.
    static Step SetSlider(const char* szControl, float fValue)
    {
        // Captures by value, because the step runs long after this function has returned.
        return [szControl, fValue](IVGUIContext&, VDialog& dialog) {
            auto* slider = dialog.FindControl<VSliderControl>(szControl);
            // ASSERT_NE returns from this lambda only, so a missing slider skips the step but not
            // the rest of the script.
            ASSERT_NE(slider, nullptr) << szControl;
            slider->SetValue(fValue, false);
        };
    }
};

TEST_F(SettingsMenusTest, AVolumeOf55Point9IsStored55AndSetsTheGroupTo055)
{
    OpenSettings("AUDIO_SETTINGS").Call(SetSlider("AMBIENT_VOLUME", 55.9f)).Click("APPLY").Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    // The fraction is cut off, not rounded: 55.9 becomes 55 and not 56. The sound group runs from
    // 0 to 1 and gets 55 / 100 = 0.55.
    EXPECT_EQ(Settings().AmbientVolume, 55);
    EXPECT_EQ(FromFile().AmbientVolume, 55) << "Settings.xml does not hold the new volume";
    EXPECT_NEAR(VSoundManager::Instance().GetGroupVolume(VSoundManager::GROUP_AMBIENT), 0.55f, 1e-5f);
}

TEST_F(SettingsMenusTest, BackLeavesTheVolumesAsTheyWere)
{
    const int before = Settings().MusicVolume;
    OpenSettings("AUDIO_SETTINGS").Call(SetSlider("MUSIC_VOLUME", 3.0f)).Click("BACK").Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    EXPECT_EQ(Settings().MusicVolume, before);
    // The file is checked as well as the memory, because BACK must not write it either.
    EXPECT_EQ(FromFile().MusicVolume, before);
}

// One stored value and the text its button should show. The pointer to member lets a single loop
// set a different field of the settings for each row.
struct NameCase
{
    const char* control;
    int GameSettings::*field;
    int value;
    const char* key; // the GameStrings text shown, or null for the number itself
};

TEST_F(SettingsMenusTest, StoredLevelsShowTheirNamesAndValuesOutsideTheTablesTheirNumber)
{
    const NameCase cases[] = {
        {"SHADOW_MAP_DETAIL", &GameSettings::ShadowMapDetail, 0, "Off"},
        {"SHADOW_MAP_DETAIL", &GameSettings::ShadowMapDetail, 3, "High"},
        {"SHADOW_MAP_DETAIL", &GameSettings::ShadowMapDetail, 5, "UserDefined"},
        {"SHADOW_MAP_DETAIL", &GameSettings::ShadowMapDetail, 9, nullptr},
        {"TEXTURE_DETAIL", &GameSettings::TextureDetail, 1, "Medium"},
        {"TEXTURE_DETAIL", &GameSettings::TextureDetail, -3, nullptr},
        {"VIEW_DISTANCE", &GameSettings::ViewDistance, 3, "UltraHigh"},
        {"VIEW_DISTANCE", &GameSettings::ViewDistance, 7, nullptr},
        {"STENCIL_SHADOW_DETAIL", &GameSettings::StencilShadowDetail, 4, "On"},
        {"CUBEMAP", &GameSettings::CubeMap, 1, "Dynamic"},
    };
    bool first = true;
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.value));
        // Planted before the menu opens, since the button takes its text from the stored value at
        // that point.
        Settings().*c.field = c.value;
        std::string shown;
        OpenSettings("GRAPHICS_SETTINGS")
            .Call(
                [&](IVGUIContext&, VDialog&) { shown = Text(GraphicsSettingsMenu::s_pInstance, c.control); })
            .Call(Leave());
        // The first round opens the main menu and the later ones reopen it. std::exchange hands
        // back the old value and sets first to false in the same step.
        if (std::exchange(first, false))
            OpenMainMenu();
        else
            OpenMainMenuAgain();
        // Without a key the button has no name for the value and shows the number, so 9 appears as
        // "9" and -3 as "-3".
        EXPECT_EQ(shown, c.key ? GameString(c.key) : std::to_string(c.value));
    }
}

TEST_F(SettingsMenusTest, DifficultyOutsideItsNamesShowsItsNumberAndAClickComesBackToEasy)
{
    // 2 is the last of the names, so one click wraps round to 0.
    Settings().Difficulty = 2;
    std::string hard, easy;
    OpenSettings("GAME_SETTINGS")
        .Call([&](IVGUIContext&, VDialog&) { hard = Text(GameSettingsMenu::s_pInstance, "DIFFICULTY"); })
        .Click("DIFFICULTY")
        .Call([&](IVGUIContext&, VDialog&) { easy = Text(GameSettingsMenu::s_pInstance, "DIFFICULTY"); })
        .Click("APPLY")
        .Call(Leave());
    OpenMainMenu();
    EXPECT_EQ(hard, GameString("DifficultyHard"));
    EXPECT_EQ(easy, GameString("DifficultyEasy"));
    EXPECT_EQ(Settings().Difficulty, 0);
    EXPECT_EQ(FromFile().Difficulty, 0);

    // Set only in memory; the menu shows it without anything being applied.
    Settings().Difficulty = 6;
    std::string outside;
    OpenSettings("GAME_SETTINGS")
        .Call([&](IVGUIContext&, VDialog&) { outside = Text(GameSettingsMenu::s_pInstance, "DIFFICULTY"); })
        .Call(Leave());
    OpenMainMenuAgain();
    EXPECT_EQ(outside, "6");
}

TEST_F(SettingsMenusTest, ANonListedScreenSizeKeepsTheLayoutTextAndApplySwitchesToTheFirstMode)
{
    // The screen offers 800 x 600, yet the menu does not list it: its first mode is 1024 x 768.
    // The stored size therefore matches no entry.
    VVideo::SetHeadlessDisplay({{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}}, {1920, 1080});
    Settings().ScreenWidth = 800;
    Settings().ScreenHeight = 600;
    std::string shown;
    OpenSettings("GRAPHICS_SETTINGS")
        .Call([&](IVGUIContext&, VDialog&) { shown = Text(GraphicsSettingsMenu::s_pInstance, "RESOLUTION"); })
        .Click("APPLY")
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    // With no matching entry nothing replaces the text that came with the layout. It is not the
    // mode that APPLY takes, which is the first listed one, 1024 x 768.
    EXPECT_EQ(shown, "1280 x 720") << "the layout's own text";
    EXPECT_EQ(Settings().ScreenWidth, 1024);
    EXPECT_EQ(Settings().ScreenHeight, 768);
    EXPECT_EQ(FromFile().ScreenWidth, 1024);
    // No game is running, so APPLY also switches the video mode itself.
    EXPECT_EQ(VVideo::GetConfig().m_iXRes, 1024);
    EXPECT_EQ(VVideo::GetConfig().m_iYRes, 768);
}

TEST_F(SettingsMenusTest, TheResolutionStepsBothWaysAroundTheList)
{
    VVideo::SetHeadlessDisplay({{1024, 768}, {1280, 720}, {1920, 1080}}, {1920, 1080});
    // Starts on the first of three modes. The right button steps back from index 0 to 2, the left
    // one forward from 2 to 0, so both ends of the list are crossed.
    Settings().ScreenWidth = 1024;
    Settings().ScreenHeight = 768;
    std::string back, forward;
    OpenSettings("GRAPHICS_SETTINGS")
        .Click("RESOLUTION", VGUIUserInfo_t::BUTTON_RIGHT)
        .Call([&](IVGUIContext&, VDialog&) { back = Text(GraphicsSettingsMenu::s_pInstance, "RESOLUTION"); })
        .Click("RESOLUTION", VGUIUserInfo_t::BUTTON_LEFT)
        .Call(
            [&](IVGUIContext&, VDialog&) { forward = Text(GraphicsSettingsMenu::s_pInstance, "RESOLUTION"); })
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    EXPECT_EQ(back, "1920 x 1080");
    EXPECT_EQ(forward, "1024 x 768");
}

TEST_F(SettingsMenusTest, DuringAGameTheTenVideoAndWorldControlsAreDisabledAndApplyKeepsTheMode)
{
    StartGame();
    VVideo::SetHeadlessDisplay({{1024, 768}, {1920, 1080}}, {1920, 1080});
    // Taken after the display is replaced, so any difference later on comes from APPLY.
    const VVideoConfig before = VVideo::GetConfig();
    // Each of these has a label named after it with _TEXT added, which is greyed together with the
    // control.
    const char* disabled[] = {"RESOLUTION",     "FULLSCREEN",        "VSYNC",
                              "TEXTURE_DETAIL", "SHADOW_MAP_DETAIL", "STENCIL_SHADOW_DETAIL",
                              "VIEW_DISTANCE",  "TERRAIN_DETAIL",    "PARTICLE_DETAIL",
                              "MIRRORS"};
    const char* live[] = {"CONTRAST_AND_BRIGHTNESS", "ANISOTROPY", "MOTION_BLUR",
                          "ENHANCHED_SHADOWS",       "GLOW",       "RIM_LIGHT",
                          "DEPTH_OF_FIELD",          "CUBEMAP"};
    OpenSettings("GRAPHICS_SETTINGS")
        .Call([&](IVGUIContext&, VDialog&) {
            Interface* menu = GraphicsSettingsMenu::s_pInstance;
            for (const char* name : disabled) {
                // Asserted before the control is used in the next line; a missing one ends this
                // step.
                ASSERT_NE(Control(menu, name), nullptr) << name;
                EXPECT_FALSE(Control(menu, name)->IsEnabled()) << name;
                const std::string label = std::string(name) + "_TEXT";
                EXPECT_EQ(Control(menu, label.c_str())->GetLook().Get(VWindowState::Normal).m_textColor,
                          VColorRef(128, 128, 128, 255))
                    << label;
            }
            for (const char* name : live)
                EXPECT_TRUE(Control(menu, name)->IsEnabled()) << name;
        })
        .Click("GLOW")
        .Click("APPLY")
        .Call(Leave());
    // The click on GLOW is only queued so far. The script plays in PressMenuKey below, so this is
    // still the old value.
    const bool glow = Settings().Glow;
    PressMenuKey();
    ExpectPlayed();
    EXPECT_EQ(Settings().Glow, !glow) << "the live settings apply";
    EXPECT_EQ(VVideo::GetConfig().m_iXRes, before.m_iXRes);
    EXPECT_EQ(VVideo::GetConfig().m_iYRes, before.m_iYRes);
}

TEST_F(SettingsMenusTest, EveryControlOfAPageStandsInsideItsPanelAndOverNoOther)
{
    // The loop adds the steps for three pages to this one script, which plays in a single visit to
    // the main menu.
    VGUIScriptedDriver& script = Script().Click("SETTINGS");
    for (const char* page : {"GAME_SETTINGS", "GRAPHICS_SETTINGS", "AUDIO_SETTINGS"})
        script.Click(page)
            .Call([page](IVGUIContext&, VDialog& dialog) {
                struct Box
                {
                    std::string name;
                    float left, top, right, bottom;
                };
                std::vector<Box> boxes;
                // The boxes are gathered first, because each is then compared with those after it.
                for (int i = 0; i < dialog.GetControlCount(); ++i) {
                    const VDlgControlBase* c = dialog.GetControlAt(i);
                    boxes.push_back({c->GetName(), c->GetPosX(), c->GetPosY(), c->GetPosX() + c->GetSizeX(),
                                     c->GetPosY() + c->GetSizeY()});
                }
                for (size_t i = 0; i < boxes.size(); ++i) {
                    const Box& a = boxes[i];
                    // An edge may lie exactly on the panel's edge.
                    EXPECT_TRUE(a.left >= 0.0f && a.top >= 0.0f && a.right <= dialog.GetSizeX() &&
                                a.bottom <= dialog.GetSizeY())
                        << page << ": " << a.name << " runs past the panel";
                    // Starting at i + 1 compares each pair once and no control with itself.
                    for (size_t j = i + 1; j < boxes.size(); ++j) {
                        const Box& b = boxes[j];
                        // The comparisons are strict, so neighbours may touch: a control that ends
                        // at 100 does not lie over one that begins at 100. They overlap only if
                        // they do so both across and down.
                        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom &&
                                     b.top < a.bottom)
                            << page << ": " << a.name << " lies over " << b.name;
                    }
                }
            })
            .Click("BACK");
    script.Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
}

TEST_F(SettingsMenusTest, BrightnessAndContrastFollowTheirSwitch)
{
    // Starts with the switch off, so the sliders must open disabled and grey.
    Settings().ContrastAndBrightness = false;
    // Builds a step for the script. The inner lambda copies enabled and colour, since it runs
    // after this call is over.
    const auto expectSliders = [](bool enabled, VColorRef colour) {
        return [=](IVGUIContext&, VDialog&) {
            Interface* menu = GraphicsSettingsMenu::s_pInstance;
            for (const char* name : {"BRIGHTNESS", "CONTRAST"})
                EXPECT_EQ(Control(menu, name)->IsEnabled(), enabled) << name;
            for (const char* name : {"BRIGHTNESS_TEXT", "CONTRAST_TEXT"})
                EXPECT_EQ(Control(menu, name)->GetLook().Get(VWindowState::Normal).m_textColor, colour)
                    << name;
        };
    };
    // The switch works on the sliders at once, before any APPLY. BACK drops the change, so on the
    // second visit they are grey again.
    OpenSettings("GRAPHICS_SETTINGS")
        .Call(expectSliders(false, VColorRef(128, 128, 128, 255)))
        .Click("CONTRAST_AND_BRIGHTNESS")
        .Call(expectSliders(true, VColorRef(180, 180, 180, 255)))
        .Click("BACK")
        .Click("GRAPHICS_SETTINGS")
        .Call(expectSliders(false, VColorRef(128, 128, 128, 255)))
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    EXPECT_FALSE(Settings().ContrastAndBrightness) << "BACK applied the switch";
}

// A menu, one change to make in it, and a way to read the setting that the change would touch.
struct UnsavedCase
{
    const char* menu;
    // A function and not a pointer, because the menu is created only while the script plays.
    Interface* (*instance)();
    const char* change; // a control clicked, or for audio the slider set
    // Called before and after the visit, so it reads the setting afresh each time.
    std::function<int()> value;
};

// Gives the different menu classes one function type, so that they fit into the same table. The
// pointer returned is null while that menu is closed.
template <class T> Interface* Kept()
{
    return T::s_pInstance;
}

TEST_F(SettingsMenusTest, AnApplyThatCannotWriteSettingsXmlTellsThePlayerAndKeepsTheOldValues)
{
    const UnsavedCase cases[] = {
        {"GAME_SETTINGS", &Kept<GameSettingsMenu>, "DIFFICULTY", [] { return Settings().Difficulty; }},
        {"GRAPHICS_SETTINGS", &Kept<GraphicsSettingsMenu>, "GLOW", [] { return int(Settings().Glow); }},
        {"AUDIO_SETTINGS", &Kept<AudioSettingsMenu>, nullptr, [] { return Settings().AmbientVolume; }},
    };
    const std::string file = g_pGameApp->GetSettingsPath();
    // Read before the file is made unwritable; after that there is nothing left to load.
    const GameSettings stored = FromFile();
    Unwritable(file);
    const float ambient = VSoundManager::Instance().GetGroupVolume(VSoundManager::GROUP_AMBIENT);
    bool first = true;
    for (const UnsavedCase& c : cases) {
        SCOPED_TRACE(c.menu);
        const int before = c.value();
        VGUIScriptedDriver& script = Script().Click("SETTINGS").Click(c.menu);
        // The audio menu has no button to click here and moves its slider to half the volume plus
        // one: a stored 80 would become 41.
        if (c.change)
            script.Click(c.change);
        else
            script.Call(SetSlider("AMBIENT_VOLUME", float(before / 2 + 1)));
        // Queued after the change, so APPLY has something new that it fails to write.
        ExpectToldAfterApply(script, "SettingsNotSaved", c.instance);
        script.Call(Leave());
        if (std::exchange(first, false))
            OpenMainMenu();
        else
            OpenMainMenuAgain();
        ExpectPlayed();
        EXPECT_EQ(c.value(), before) << "the settings in force changed";
    }
    // Compared exactly: a failed APPLY must not touch the group at all, not even by setting it to
    // the same volume in a roundabout way.
    EXPECT_EQ(VSoundManager::Instance().GetGroupVolume(VSoundManager::GROUP_AMBIENT), ambient);
    // Removes the empty folder that stands in the file's place, so the path can be written again.
    std::filesystem::remove(file);
    // Writes the settings in memory. If the file then matches what it held at the start, the three
    // failed visits left nothing behind.
    g_pGameApp->SaveSettings();
    EXPECT_EQ(FromFile().Difficulty, stored.Difficulty);
    EXPECT_EQ(FromFile().Glow, stored.Glow);
    EXPECT_EQ(FromFile().AmbientVolume, stored.AmbientVolume);
}

TEST_F(SettingsMenusTest, AModeTheScreenDoesNotTakeTellsThePlayerAndKeepsTheOldMode)
{
    // The mode stored below, 1920 x 1080, is one this screen has, so only the later change of
    // screen can make it fail.
    VVideo::SetHeadlessDisplay({{1024, 768}, {1920, 1080}}, {1920, 1080});
    Settings().ScreenWidth = 1920;
    Settings().ScreenHeight = 1080;
    Settings().Fullscreen = false;
    const VVideoConfig mode = VVideo::GetConfig();
    // The full screen is chosen first and the screen replaced afterwards, while the menu is still
    // open. APPLY then asks for 1920 x 1080 on a screen that only has 1280 x 720.
    VGUIScriptedDriver& script =
        OpenSettings("GRAPHICS_SETTINGS").Click("FULLSCREEN").Call([](IVGUIContext&, VDialog&) {
            // Another screen, which lacks the chosen mode.
            VVideo::SetHeadlessDisplay({{1280, 720}}, {1280, 720});
        });
    ExpectToldAfterApply(script, "ResolutionNotChanged", &Kept<GraphicsSettingsMenu>);
    script.Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    // The menu's choice has to be taken back in memory and in the file alike; otherwise the next
    // start would ask for the refused mode again.
    EXPECT_FALSE(Settings().Fullscreen);
    EXPECT_FALSE(FromFile().Fullscreen) << "Settings.xml holds the full screen the screen did not take";
    EXPECT_EQ(FromFile().ScreenWidth, 1920);
    // Size and full screen are compared with the mode from before the visit, so it must not fall
    // back to the new screen's 1280 x 720 either.
    EXPECT_EQ(VVideo::GetConfig().m_iXRes, mode.m_iXRes);
    EXPECT_EQ(VVideo::GetConfig().m_iYRes, mode.m_iYRes);
    EXPECT_EQ(VVideo::GetConfig().m_bFullScreen, mode.m_bFullScreen);
}

} // namespace
