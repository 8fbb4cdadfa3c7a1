// The input settings menu: a binding taken by pressing the input, Escape and Delete while
// capturing, the prompt where an action that can be active at the same time has the input, the
// steering pair that shares one controller axis, and APPLY and RESET_TO_DEFAULTS with Input.xml.
#include "game/ui/InputSettingsMenu.h"
#include "engine/gui/VPushButton.h"
#include "engine/gui/VSliderControl.h"
#include "engine/gui/VisFont_cl.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/ui/MessageWindow.h"
#include "support/HeadlessDrawing.h"
#include "tests/game_ui/MenuFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int KEY = InputAction::DEVICE_KEYBOARD;
constexpr int PAD = InputAction::DEVICE_GAME_CONTROLLER;
// The rows are made 800 pixels right of the dialog and 100 down, 20 apart; the dialog is at 0, 0.
constexpr float BUTTON_X = 806.0f, FIRST_ROW_Y = 108.0f, ROW_SPACING = 20.0f;

// Each test queues its steps on the script and then calls OpenMainMenu, which plays them while the
// menus run. Code inside a step therefore runs after the whole script is queued, and results
// wanted later go into locals captured by reference. Menu() and Row() dereference the live menu,
// so call them only from a step played while it exists.
class InputSettingsMenuTest : public MenuFixture
{
protected:
    VGUIScriptedDriver& OpenInputSettings() { return Script().Click("SETTINGS").Click("INPUT_SETTINGS"); }
    static InputSettingsMenu& Menu() { return *InputSettingsMenu::s_pInstance; }
    // Column 0 holds the keyboard and mouse bindings and column 1 the controller's. The group is
    // one of InputManager's GROUP values, with 0 for movement, and the row is the action's
    // position in that group; all three must exist in the open menu.
    static InputControlElement& Row(int iGroup, int iColumn, int iRow)
    {
        return *Menu().m_rows.GetList(iGroup, iColumn)[iRow];
    }
    // Finds a row by its action's name, so a test does not depend on the order of the list: the
    // index in the group's actions is the row number. An unknown name gives -1, which the caller
    // has to rule out before indexing with it.
    static int Position(int iGroup, const char* szAction)
    {
        const auto& actions = InputManager::Instance().actions[iGroup];
        for (size_t i = 0; i < actions.size(); ++i)
            if (actions[i]->name == szAction)
                return int(i);
        return -1;
    }
    // Hands the input straight to the menu, without a click on the button and without the input
    // manager's capture mode. The numbers are copied when the step is queued, but the row is
    // looked up only when it plays.
    static Step Capture(int iGroup, int iColumn, int iRow, int iDevice, int iCode)
    {
        return [=](IVGUIContext&, VDialog&) { Menu().Capture(Row(iGroup, iColumn, iRow), iDevice, iCode); };
    }
    // Writes the row's fields directly, so no conflict check runs and the button's text stays as
    // it was. That gives an action an input in advance, ready to collide with a later capture.
    static Step Bind(int iGroup, int iColumn, int iRow, int iDevice, int iCode)
    {
        return [=](IVGUIContext&, VDialog&) {
            InputControlElement& row = Row(iGroup, iColumn, iRow);
            row.deviceType = iDevice;
            row.code = iCode;
            row.name = "bound";
        };
    }
    static std::string Empty() { return GameString("EmptyInputSlot"); }
    // Whether the player is back in the menu, shown and usable.
    static Step NoteMenuUp(bool& up)
    {
        return [&up](IVGUIContext&, VDialog& dialog) {
            // The comparison has to come first: with no menu s_pInstance is null, the address of
            // dialog differs from it, and Menu() is not reached.
            up = &dialog == InputSettingsMenu::s_pInstance && Menu().IsVisible() && Menu().IsEnabled();
        };
    }
    // A file that cannot be opened reads as an empty string rather than failing the test.
    static std::string FileText(const std::string& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static std::string UserInputFile()
    {
        std::string path = InputManager::Instance().GetBindingsPath();
        // Where a backslash is an ordinary character in a file name, the file calls would not find
        // a path that holds one as a separator.
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }
};

TEST_F(InputSettingsMenuTest, AKeyPressedOnABindingButtonIsAppliedToInputXmlAndReadBack)
{
    OpenInputSettings()
        .ClickAt(BUTTON_X, FIRST_ROW_Y)
        .Call([](IVGUIContext&, VDialog&) {
            EXPECT_EQ(InputManager::Instance().inputMode, InputManager::INPUT_MODE_CAPTURE);
            EXPECT_EQ(Row(0, 0, 0).button->GetText(), "") << "the button waits for the input";
        })
        .Key(VKEY_K)
        .Wait(1)
        .Call([](IVGUIContext&, VDialog&) {
            EXPECT_EQ(Row(0, 0, 0).deviceType, KEY);
            EXPECT_EQ(Row(0, 0, 0).code, VKEY_K);
            EXPECT_EQ(InputManager::Instance().inputMode, InputManager::INPUT_MODE_GAME)
                << "the captured press reached the menu too";
        })
        .Click("APPLY")
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    InputAction* forward = InputManager::Instance().GetAction(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD);
    EXPECT_EQ(forward->control1.device, KEY);
    EXPECT_EQ(forward->control1.code, VKEY_K);
    // Clearing the binding in memory first means the K checked below can only have come from
    // LoadBindings reading the file.
    forward->control1 = {};
    InputManager::Instance().LoadBindings();
    forward = InputManager::Instance().GetAction(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD);
    EXPECT_EQ(forward->control1.code, VKEY_K) << "Input.xml does not hold the new key";
}

TEST_F(InputSettingsMenuTest, AClickElsewhereWhileCapturingBindsTheMouseButtonAndDoesNothingElse)
{
    // The first click starts a capture on the forward row; the second lands on APPLY but is taken
    // as the input to bind, so the button's own action must not run.
    OpenInputSettings()
        .ClickAt(BUTTON_X, FIRST_ROW_Y)
        .Click("APPLY")
        .Wait(1)
        .Call([](IVGUIContext&, VDialog& dialog) {
            EXPECT_EQ(&dialog, InputSettingsMenu::s_pInstance) << "the click applied and left";
            EXPECT_EQ(Row(0, 0, 0).deviceType, InputAction::DEVICE_MOUSE);
            EXPECT_EQ(Row(0, 0, 0).code, 31) << "the left button's code";
            EXPECT_EQ(InputManager::Instance().inputMode, InputManager::INPUT_MODE_GAME);
        })
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    // The row already holds the mouse button, but a row reaches its action only through APPLY. An
    // action still on another device shows that APPLY did not run.
    EXPECT_NE(
        InputManager::Instance().GetAction(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD)->control1.device,
        InputAction::DEVICE_MOUSE)
        << "the click on APPLY applied the rows";
}

TEST_F(InputSettingsMenuTest, WithoutAControllerItsColumnIsDisabledAndTheMenuOpensOnTheKeyboard)
{
    const auto expectKeyboardColumn = [](IVGUIContext&, VDialog&) {
        EXPECT_EQ(Menu().m_iDeviceColumn, 0);
        EXPECT_EQ(Menu().m_iPage, 0);
        EXPECT_EQ(Control(&Menu(), "KEYBOARD_MOUSE")->GetLook().Get(VWindowState::Normal).m_textColor,
                  VColorRef(0, 192, 255, 255));
        EXPECT_FALSE(Control(&Menu(), "CONTROLLER")->IsEnabled()) << "there is no controller";
        EXPECT_TRUE(Row(0, 0, 0).button->IsVisible());
        EXPECT_FALSE(Row(0, 1, 0).button->IsVisible());
        EXPECT_FALSE(Row(1, 0, 0).button->IsVisible()) << "another page's rows show";
    };
    OpenInputSettings()
        .Call(expectKeyboardColumn)
        .Call([](IVGUIContext&, VDialog&) {
            // Moves the menu to the controller column and the mouse page, so that the reopening
            // has something to put back; without this the second check would pass even if the menu
            // kept its last state.
            Menu().m_iDeviceColumn = 1;
            Menu().ShowPage(InputSettingsMenu::PAGE_MOUSE);
        })
        .Click("BACK")
        .Click("INPUT_SETTINGS")
        .Call(expectKeyboardColumn)
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
}

TEST_F(InputSettingsMenuTest, EscapeWhileCapturingKeepsTheOldBindingAndTheMenu)
{
    std::string before, after;
    // The old text has to be read before the click, since starting a capture blanks the button.
    // Escape must then end the capture and go no further, so that the menu is still up after the
    // wait.
    OpenInputSettings()
        .Call([&](IVGUIContext&, VDialog&) { before = Row(0, 0, 0).button->GetText(); })
        .ClickAt(BUTTON_X, FIRST_ROW_Y)
        .Key(VKEY_ESCAPE)
        .Wait(2)
        .Call([&](IVGUIContext&, VDialog& dialog) {
            after = Row(0, 0, 0).button->GetText();
            EXPECT_EQ(&dialog, InputSettingsMenu::s_pInstance) << "Escape left the menu";
            EXPECT_TRUE(Menu().IsVisible());
        })
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    // Two empty texts would also be equal, so the comparison means something only if the row was
    // bound at the start.
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
}

TEST_F(InputSettingsMenuTest, DeleteEmptiesABoundRowAndBindsTheDeleteKeyOnAnEmptyOne)
{
    // The same key has two meanings, decided by the row's state: the first capture meets a bound
    // row and empties it, the second meets the row just emptied and binds the Delete key itself.
    OpenInputSettings()
        .Call(Capture(0, 0, 0, KEY, VKEY_DELETE))
        .Call([](IVGUIContext&, VDialog&) {
            EXPECT_EQ(Row(0, 0, 0).name, Empty());
            EXPECT_EQ(Row(0, 0, 0).button->GetText(), Empty());
            EXPECT_EQ(Row(0, 0, 0).deviceType, InputAction::DEVICE_NONE);
        })
        .Call(Capture(0, 0, 0, KEY, VKEY_DELETE))
        .Call([](IVGUIContext&, VDialog&) {
            EXPECT_EQ(Row(0, 0, 0).deviceType, KEY);
            EXPECT_EQ(Row(0, 0, 0).code, VKEY_DELETE);
            EXPECT_EQ(Row(0, 0, 0).name, InputManager::Instance().GetControlName(KEY, VKEY_DELETE));
        })
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
}

TEST_F(InputSettingsMenuTest, AConflictPromptsAndOkClearsTheOtherWhileCancelRestores)
{
    static constexpr int CODE = VKEY_INSERT;
    // First round: the interaction row is given Insert, and the car row capturing the same key
    // raises the prompt. OK keeps Insert on the car row and empties the interaction row, device
    // and name alike. The second round uses the next row of each group with Home and ends in
    // CANCEL.
    OpenInputSettings()
        .Call(Bind(InputManager::GROUP_INTERACTION, 0, 0, KEY, CODE))
        .Call(Capture(InputManager::GROUP_CAR, 0, 0, KEY, CODE))
        // The prompt's modal show runs these steps.
        .Call([](IVGUIContext&, VDialog& dialog) { EXPECT_EQ(&dialog, MessageWindow::s_pInstance); })
        .Click("OK")
        .Call([](IVGUIContext&, VDialog& dialog) {
            EXPECT_EQ(&dialog, InputSettingsMenu::s_pInstance);
            EXPECT_TRUE(Menu().IsVisible());
            EXPECT_EQ(Row(InputManager::GROUP_CAR, 0, 0).code, CODE);
            EXPECT_EQ(Row(InputManager::GROUP_INTERACTION, 0, 0).deviceType, InputAction::DEVICE_NONE);
            EXPECT_EQ(Row(InputManager::GROUP_INTERACTION, 0, 0).name, Empty());
        })
        .Call(Bind(InputManager::GROUP_INTERACTION, 0, 1, KEY, VKEY_HOME))
        .Call([](IVGUIContext&, VDialog&) {
            // F3 gives the car row a known old binding to return to. Only the fields are set, not
            // the button, so the cancel has to write the name back to the button as well.
            InputControlElement& car = Row(InputManager::GROUP_CAR, 0, 1);
            car.deviceType = KEY;
            car.code = VKEY_F3;
            car.name = "F3";
        })
        .Call(Capture(InputManager::GROUP_CAR, 0, 1, KEY, VKEY_HOME))
        .Click("CANCEL")
        .Call([](IVGUIContext&, VDialog&) {
            const InputControlElement& car = Row(InputManager::GROUP_CAR, 0, 1);
            EXPECT_EQ(car.code, VKEY_F3);
            EXPECT_EQ(car.name, "F3");
            EXPECT_EQ(car.button->GetText(), "F3");
            EXPECT_EQ(Row(InputManager::GROUP_INTERACTION, 0, 1).code, VKEY_HOME);
            EXPECT_EQ(InputManager::Instance().captureCallback, nullptr);
        })
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
}

TEST_F(InputSettingsMenuTest, NoCaptureRunsUnderTheConflictPromptAndTheClickAfterItActs)
{
    static constexpr int CODE = VKEY_INSERT;
    // Both start at the values that fail the checks at the end, so a prompt that never came up
    // cannot pass.
    int during = InputManager::INPUT_MODE_CAPTURE;
    bool callbackDuring = true;
    // Here the capture starts with a real click and key press rather than the Capture step,
    // because the input manager's mode and callback are what is under test. The movement row takes
    // Insert, which the interaction row already holds, so the prompt opens.
    OpenInputSettings()
        .Call(Bind(InputManager::GROUP_INTERACTION, 0, 0, KEY, CODE))
        .ClickAt(BUTTON_X, FIRST_ROW_Y)
        .Key(CODE)
        .Call([&](IVGUIContext&, VDialog& dialog) {
            EXPECT_EQ(&dialog, MessageWindow::s_pInstance);
            during = InputManager::Instance().inputMode;
            callbackDuring = InputManager::Instance().captureCallback != nullptr;
        })
        // Where a binding of the hidden menu stood, then a key, both meant for nothing.
        .ClickAt(BUTTON_X, FIRST_ROW_Y + ROW_SPACING)
        .Key(VKEY_J)
        .Click("CANCEL")
        .Wait(1)
        .Click("CAR")
        .Call([](IVGUIContext&, VDialog& dialog) {
            // A capture left running would take the click on CAR as a mouse button to bind, and
            // the page would not change.
            EXPECT_EQ(&dialog, InputSettingsMenu::s_pInstance);
            EXPECT_EQ(Menu().m_iPage, InputManager::GROUP_CAR) << "the click after the prompt was swallowed";
            EXPECT_EQ(Row(0, 0, 0).deviceType, KEY) << "the row kept its own key";
            EXPECT_NE(Row(0, 0, 0).code, CODE);
            EXPECT_NE(Row(0, 0, 1).deviceType, InputAction::DEVICE_MOUSE)
                << "the click under the prompt bound";
            EXPECT_EQ(Row(InputManager::GROUP_INTERACTION, 0, 0).code, CODE);
        })
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    EXPECT_NE(during, InputManager::INPUT_MODE_CAPTURE) << "a capture ran under the prompt";
    EXPECT_FALSE(callbackDuring) << "the capture outlived its question";
    EXPECT_EQ(InputManager::Instance().inputMode, InputManager::INPUT_MODE_GAME);
    EXPECT_EQ(InputManager::Instance().captureCallback, nullptr);
}

TEST_F(InputSettingsMenuTest, TheConflictQuestionStandsInsideItsBox)
{
    static constexpr int CODE = VKEY_INSERT;
    bool drawn = false;
    OpenInputSettings()
        .Call(Bind(InputManager::GROUP_INTERACTION, 0, 0, KEY, CODE))
        .Call(Capture(InputManager::GROUP_CAR, 0, 0, KEY, CODE))
        .Wait(1)
        .Call([&](IVGUIContext&, VDialog& box) {
            const VDlgControlBase* label = box.FindControl("TEXT");
            ASSERT_NE(label, nullptr);
            const VisFont_cl* font = label->GetFont(VWindowState::Normal);
            // Draw records cover more than the question, so it is picked out by a word of its
            // text. Each record holding that word is measured with the label's font from its own
            // position: x plus the width must not pass the box's right edge, nor y plus the height
            // the label's bottom.
            for (const VDrawRecord& record : Headless().GetDrawRecords()) {
                if (record.m_eKind != VDrawRecord::Kind::Text ||
                    record.m_sText.find("already") == std::string::npos)
                    continue;
                drawn = true;
                float width = 0.0f, height = 0.0f;
                font->GetTextDimension(record.m_sText.c_str(), width, height);
                EXPECT_GE(record.m_vPos[0], box.GetAbsPosX()) << record.m_sText;
                EXPECT_LE(record.m_vPos[0] + width, box.GetAbsPosX() + box.GetSizeX()) << record.m_sText;
                EXPECT_LE(record.m_vPos[1] + height, label->GetAbsPosY() + label->GetSizeY())
                    << record.m_sText;
            }
        })
        .Click("CANCEL")
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    EXPECT_TRUE(drawn) << "the question was not drawn";
}

TEST_F(InputSettingsMenuTest, ACaptureEndsWhenItsMenuCloses)
{
    bool capturing = false;
    // The menu is closed between the click and any input, so the capture is still waiting when its
    // owner goes.
    OpenInputSettings()
        .ClickAt(BUTTON_X, FIRST_ROW_Y)
        .Call([&](IVGUIContext&, VDialog&) {
            capturing = InputManager::Instance().inputMode == InputManager::INPUT_MODE_CAPTURE;
        })
        .Call(Leave());
    OpenMainMenu();
    Run();
    ExpectPlayed();
    EXPECT_TRUE(capturing);
    EXPECT_EQ(InputSettingsMenu::s_pInstance, nullptr);
    EXPECT_NE(InputManager::Instance().inputMode, InputManager::INPUT_MODE_CAPTURE)
        << "the game's keys go to no menu";
    // Left set, these would keep a capture registered for a menu that no longer exists.
    EXPECT_EQ(InputManager::Instance().captureCallback, nullptr);
    EXPECT_EQ(InputManager::Instance().captureUserData, nullptr);
}

TEST_F(InputSettingsMenuTest, TheSameKeyForACarAndAStreetcarActionNeverPrompts)
{
    // The prompt depends on whether the two actions can be active together. Car and streetcar
    // actions cannot, so both rows keep the key and the input menu stays the modal dialog.
    OpenInputSettings()
        .Call(Bind(InputManager::GROUP_CAR, 0, 2, KEY, VKEY_KP_0))
        .Call(Capture(InputManager::GROUP_STREETCAR, 0, 2, KEY, VKEY_KP_0))
        .Call([](IVGUIContext&, VDialog& dialog) {
            EXPECT_EQ(&dialog, InputSettingsMenu::s_pInstance) << "a prompt came up";
            EXPECT_EQ(Row(InputManager::GROUP_CAR, 0, 2).code, VKEY_KP_0);
            EXPECT_EQ(Row(InputManager::GROUP_STREETCAR, 0, 2).code, VKEY_KP_0);
        })
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
}

TEST_F(InputSettingsMenuTest, TheSteeringPairSharesAnAxisAndAConfirmedConflictClearsTheOtherRowToo)
{
    constexpr int AXIS = 999;
    constexpr int CAR = InputManager::GROUP_CAR;
    // Filled by the first step below. The steering captures are written as lambdas by reference
    // because the Capture helper copies its arguments while the script is being queued, when both
    // are still -1.
    int left = -1, right = -1;
    OpenInputSettings()
        .Call([&](IVGUIContext&, VDialog&) {
            left = Position(CAR, "steerleft");
            right = Position(CAR, "steerright");
            ASSERT_GE(left, 0);
            ASSERT_GE(right, 0);
        })
        .Call(Bind(InputManager::GROUP_INTERACTION, 1, 3, PAD, AXIS))
        .Call([&](IVGUIContext&, VDialog&) { Menu().Capture(Row(CAR, 1, left), PAD, AXIS); })
        .Click("OK")
        .Call([&](IVGUIContext&, VDialog&) {
            EXPECT_EQ(Row(CAR, 1, right).deviceType, PAD);
            EXPECT_EQ(Row(CAR, 1, right).code, AXIS) << "one axis steers both ways";
            EXPECT_EQ(Row(InputManager::GROUP_INTERACTION, 1, 3).deviceType, InputAction::DEVICE_NONE)
                << "the confirmed override left the axis with the other action";
        })
        .Call([&](IVGUIContext&, VDialog&) { Menu().Capture(Row(CAR, 1, right), KEY, VKEY_DELETE); })
        .Call([&](IVGUIContext&, VDialog&) {
            // Delete was captured on the right row alone. Since both directions share the one
            // axis, emptying one has to empty both.
            EXPECT_EQ(Row(CAR, 1, left).deviceType, InputAction::DEVICE_NONE);
            EXPECT_EQ(Row(CAR, 1, right).deviceType, InputAction::DEVICE_NONE);
        })
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
}

TEST_F(InputSettingsMenuTest, ResetToDefaultsConfirmedRestoresTheShippedFileAndCancelledChangesNothing)
{
    // Applies a changed binding first, so that the player's file differs from the shipped one and
    // a reset has something to undo.
    OpenInputSettings().Call(Capture(0, 0, 0, KEY, VKEY_K)).Click("APPLY").Call(Leave());
    OpenMainMenu();
    const std::string shipped = FileText(std::string(SOLVARA_DATA_DIR) + "/Config/Input.xml");
    const std::string changed = FileText(UserInputFile());
    ASSERT_NE(changed, shipped);

    OpenInputSettings()
        .Click("RESET_TO_DEFAULTS")
        .Click("CANCEL")
        .Wait(1)
        .Call([](IVGUIContext&, VDialog& dialog) {
            EXPECT_EQ(&dialog, InputSettingsMenu::s_pInstance);
            EXPECT_TRUE(Menu().IsVisible());
        });
    Script().Call(Leave());
    OpenMainMenuAgain();
    EXPECT_EQ(FileText(UserInputFile()), changed);

    // The same question, now answered with OK: the file must equal the shipped one, and the
    // bindings in memory must change with it.
    OpenInputSettings().Click("RESET_TO_DEFAULTS").Click("OK").Call(Leave());
    OpenMainMenuAgain();
    ExpectPlayed();
    EXPECT_EQ(FileText(UserInputFile()), shipped);
    EXPECT_NE(
        InputManager::Instance().GetAction(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD)->control1.code,
        VKEY_K)
        << "the defaults are not active";
}

// The prompt after an OK cannot open: the player said nothing, so nothing is reset.
TEST_F(InputSettingsMenuTest, AResetPromptThatCannotOpenAfterAnOkResetsNothing)
{
    bool shown = false;
    // The first reset is confirmed so that the last answer given to a prompt is an OK. K is then
    // bound and applied, which gives the second reset something to destroy: if the old OK were
    // taken as the answer to the prompt that fails to open, K would be lost.
    OpenInputSettings()
        .Click("RESET_TO_DEFAULTS")
        .Click("OK")
        .Click("INPUT_SETTINGS")
        .Call(Capture(0, 0, 0, KEY, VKEY_K))
        .Click("APPLY")
        .Call([this](IVGUIContext&, VDialog&) {
            // An unfinished tag cannot be parsed. The layout is replaced only now, because the
            // first reset needed a working prompt.
            ProvideFile("GUI/Dialogs/English/Dialog_Message.xml", "<dialog");
        })
        .Click("INPUT_SETTINGS")
        .Click("RESET_TO_DEFAULTS")
        .Wait(1)
        .Call(NoteMenuUp(shown))
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    EXPECT_TRUE(shown) << "the input menu is not there to go on with";
    EXPECT_EQ(
        InputManager::Instance().GetAction(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD)->control1.code,
        VKEY_K)
        << "the bindings were reset";
    EXPECT_FALSE(FileText(UserInputFile()) == FileText(std::string(SOLVARA_DATA_DIR) + "/Config/Input.xml"))
        << "Input.xml was reset";
}

TEST_F(InputSettingsMenuTest, AnApplyWithTheSlidersUntouchedKeepsTheSpeedsTheyCameFrom)
{
    // Input.xml keeps whole speeds: the shipped one, which the slider shows as it is; one past its
    // top end; one below its bottom.
    const struct
    {
        float stored;
        bool shownAsIs;
    } cases[] = {{10.0f, true}, {40.0f, false}, {0.0f, false}};
    InputManager& input = InputManager::Instance();
    VGUIScriptedDriver& script = Script().Click("SETTINGS");
    // All three rounds are queued before any is played, so each step takes its own copy of c; the
    // loop variable is gone by then.
    for (const auto& c : cases) {
        script
            .Call([&input, c](IVGUIContext&, VDialog&) {
                // Set while the hub is up, before the menu opens, because the sliders take their
                // positions from these values.
                input.mouseSensitivityX = input.mouseSensitivityY = input.mouseSensitivityZ = c.stored;
            })
            .Click("INPUT_SETTINGS")
            .Click("MOUSE_SETTINGS")
            .Call([c](IVGUIContext&, VDialog& dialog) {
                // Only 10 is shown as it is. With 40 the slider can show no more than its top end,
                // so an APPLY that wrote the slider's value back would lower the speed; the test
                // wants 40 kept.
                if (c.shownAsIs) {
                    EXPECT_FLOAT_EQ(Find<VSliderControl>(dialog, "X_AXIS_SPEED")->GetValue(), c.stored)
                        << "the slider cannot show the shipped speed";
                }
            })
            .Click("APPLY")
            .Call([&input, c](IVGUIContext&, VDialog&) {
                SCOPED_TRACE(c.stored);
                EXPECT_FLOAT_EQ(input.mouseSensitivityX, c.stored);
                EXPECT_FLOAT_EQ(input.mouseSensitivityY, c.stored);
                EXPECT_FLOAT_EQ(input.mouseSensitivityZ, c.stored);
                // For the stored 10 the value goes to 0 and must come back as 10, which only the
                // file can supply.
                input.mouseSensitivityX = 0.0f;
                input.LoadBindings();
                EXPECT_FLOAT_EQ(input.mouseSensitivityX, c.stored) << "Input.xml holds another speed";
            });
    }
    script.Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    std::filesystem::remove(UserInputFile());
}

TEST_F(InputSettingsMenuTest, AnApplyThatCannotWriteInputXmlTellsThePlayerAndKeepsTheOldBindings)
{
    // Returns a copy of the control, so what is stored in before does not follow later changes to
    // the action.
    const auto forward = [] {
        return InputManager::Instance().GetAction(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD)->control1;
    };
    InputAction::Control before;
    std::string told;
    bool stays = false;
    OpenInputSettings()
        .Call([&](IVGUIContext&, VDialog&) {
            before = forward();
            std::filesystem::remove(UserInputFile());
            std::filesystem::create_directory(UserInputFile()); // nothing can write it, whoever runs the test
        })
        .Call(Capture(0, 0, 0, KEY, VKEY_K))
        .Click("APPLY")
        .Call([&](IVGUIContext&, VDialog& dialog) {
            // A missing label gives a text other than the expected message, so the test fails with
            // a readable reason instead of following a null pointer.
            VDlgControlBase* text = dialog.FindControl("TEXT");
            told = text ? text->GetText() : "(no message box)";
        })
        .Click("OK")
        .Wait(1)
        .Call(NoteMenuUp(stays))
        .Call(Leave());
    OpenMainMenu();
    ExpectPlayed();
    EXPECT_EQ(told, GameString("InputNotSaved"));
    EXPECT_TRUE(stays) << "APPLY left the menu";
    EXPECT_EQ(forward().device, before.device);
    EXPECT_EQ(forward().code, before.code) << "the binding that was not saved is in force";
    std::filesystem::remove(UserInputFile());
}

} // namespace
