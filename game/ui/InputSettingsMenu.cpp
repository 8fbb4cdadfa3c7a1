/*
 * Lets the player edit copies of the input bindings and mouse and wheel settings; the InputManager
 * gets them only in ApplyBindings. BuildRows fills the rows and slider copies from it, and
 * ShowPage and ShowDeviceColumn choose which of the overlapping rows are visible. A click on a row
 * starts a capture, whose result returns through the static OnKeyCaptured to Capture, where
 * conflicts and the steering pair are settled. ApplyAndSave writes everything out and takes it
 * back if saving fails. ResetToDefaults bypasses the rows and reloads the bindings from a file.
 */
#include "game/ui/InputSettingsMenu.h"

#include "engine/base/VInputCodes.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VSystemFolders.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VPushButton.h"
#include "engine/gui/VSliderControl.h"
#include "engine/gui/VTextLabel.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/GameController.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/core/input/JoystickControl.h"
#include "game/ui/InputBindingsSnapshot.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/WindowProtocol.h"

V_IMPLEMENT_TYPE(InputSettingsMenu, VDialog)

InputSettingsMenu* InputSettingsMenu::s_pInstance = nullptr;

namespace {

constexpr float LABEL_X = 400.0f;
constexpr float BUTTON_X = 800.0f;
// Row i of a list stands at 100 + 20 * i, so the third row is at y = 140. The lists of all groups
// and both columns start at this same height.
constexpr float FIRST_ROW_Y = 100.0f;
constexpr float ROW_SPACING = 20.0f;
// Indexed by device column: the first colour is for keyboard and mouse, the second for the
// controller.
const VColorRef COLUMN_COLOURS[] = {VColorRef(180, 180, 180, 255), VColorRef(0, 160, 200, 255)};
const VColorRef HIGHLIGHT(0, 192, 255, 255);
const VColorRef WHITE(255, 255, 255, 255);
const VColorRef GREY(128, 128, 128, 255);
// The name GetControlName gives for a binding it cannot name; AddRow shows the empty-slot text in
// its place.
constexpr const char* UNKNOWN_NAME = "Unknown";

// Ties a button of the dialog to the page it opens. The page is either a binding group, used
// directly as an index into the rows, or one of the PAGE_ constants for a page without rows.
struct PageButton
{
    const char* control;
    int page;
};
constexpr PageButton PAGE_BUTTONS[] = {{"MOVEMENT", InputManager::GROUP_MOVEMENT},
                                       {"INTERACTION", InputManager::GROUP_INTERACTION},
                                       {"CAR", InputManager::GROUP_CAR},
                                       {"STREETCAR", InputManager::GROUP_STREETCAR},
                                       {"CABLECAR", InputManager::GROUP_CABLECAR},
                                       {"MOUSE_SETTINGS", InputSettingsMenu::PAGE_MOUSE},
                                       {"STEERING_WHEEL_SETTINGS", InputSettingsMenu::PAGE_STEERING_WHEEL}};
constexpr const char* MOUSE_CONTROLS[] = {"X_AXIS_TEXT", "X_AXIS_SPEED", "Y_AXIS_TEXT",   "Y_AXIS_SPEED",
                                          "Z_AXIS_TEXT", "Z_AXIS_SPEED", "INVERT_Y_TEXT", "INVERT_Y_AXIS"};
constexpr const char* WHEEL_CONTROLS[] = {"STEERING_WHEEL_THRESHOLD_TEXT", "STEERING_WHEEL_THRESHOLD"};

} // namespace

InputSettingsMenu::~InputSettingsMenu()
{
    // A capture running when the menus close would hand the game's next key to a row that is gone.
    InputManager& input = InputManager::Instance();
    if (input.captureCallback == &InputSettingsMenu::OnKeyCaptured) {
        EndCapture();
        input.inputMode = InputManager::INPUT_MODE_GAME;
    }
    ClearRows();
    s_pInstance = nullptr;
}

bool InputSettingsMenu::Open()
{
    const auto build = [](InputSettingsMenu& menu) { menu.BuildRows(); };
    return WindowProtocol::Open(
        s_pInstance, WindowVariations::SUB_MENU, "\\Dialog_InputSettings.xml", [](auto&) {}, build);
}

void InputSettingsMenu::OnInitDialog()
{
    // The strings are needed before any row is built: AddRow writes m_szEmptySlot into unbound
    // rows, and Capture later compares row names with it.
    Interface::OnInitDialog();
    TiXmlDocument strings;
    StringTable::Load("Strings\\GameStrings.xml", strings);
    m_szOff = StringTable::GetString(strings, "Off");
    m_szOn = StringTable::GetString(strings, "On");
    m_szEmptySlot = StringTable::GetString(strings, "EmptyInputSlot");
    MarkDeviceButtons();
}

// Takes the controls out of the dialog before the rows are dropped, because the rows hold the
// pointers by which they are found. With no rows it does nothing, so BuildRows can call it the
// first time too.
void InputSettingsMenu::ClearRows()
{
    for (int group = 0; group < InputBindingRows::GROUPS; ++group)
        for (int column = 0; column < InputBindingRows::COLUMNS; ++column)
            for (auto& row : m_rows.GetList(group, column)) {
                RemoveControl(row->label);
                RemoveControl(row->button);
            }
    m_rows.Clear();
}

void InputSettingsMenu::BuildRows()
{
    ClearRows();
    VisFont_cl* font = VGUIManager::GlobalManager().LoadFont(FONT);
    InputManager& input = InputManager::Instance();
    // Both columns are filled from the same action list in the same order, so index i means the
    // same action in either one. ApplyBindings relies on this when it pairs the two lists.
    for (int group = 0; group < InputBindingRows::GROUPS; ++group)
        for (int column = 0; column < InputBindingRows::COLUMNS; ++column) {
            float y = FIRST_ROW_Y;
            for (size_t i = 0; i < input.actions[group].size(); ++i, y += ROW_SPACING)
                AddRow(group, column, int(i), y, font);
        }
    m_rows.SetSteeringPair(CAR_STEER_LEFT, CAR_STEER_RIGHT);
    m_fMouseX = input.mouseSensitivityX;
    m_fMouseY = input.mouseSensitivityY;
    m_fMouseZ = input.mouseSensitivityZ;
    m_bInvertY = (input.mouseFlags & InputManager::MOUSE_INVERT_Y_AXIS) != 0;
    m_fWheelThreshold = input.wheelThreshold;
    // Has to come before ShowPage, which begins by taking over any slider value that differs from
    // m_afShown. Without this call the sliders' initial positions could overwrite the copies just
    // read from the InputManager.
    SetSlidersFromCopies();
    ShowInvertY();
    m_iDeviceColumn = 0;
    MarkDeviceButtons();
    ShowPage(0);
    if (VDlgControlBase* controller = FindControl("CONTROLLER"))
        controller->SetStatus(STATUS_ENABLED, input.gameController != nullptr);
}

// Creates the label and button for one action in one column and the row that refers to them. The
// row keeps plain pointers, while the smart pointers here end with the method, so the controls
// live on through the dialog they were added to.
void InputSettingsMenu::AddRow(int iGroup, int iColumn, int iPosition, float y, VisFont_cl* pFont)
{
    const InputAction& action = *InputManager::Instance().actions[iGroup][iPosition];
    const InputAction::Control& binding = iColumn == 0 ? action.control1 : action.control2;
    const VColorRef colour = COLUMN_COLOURS[iColumn];

    VSmartPtr<VTextLabel> label = new VTextLabel;
    label->SetText(action.displayName.c_str());
    label->GetLook().SetFont(pFont);
    label->GetLook().SetTextColor(colour);
    label->SetPosition(LABEL_X, y);
    label->SizeToText();
    AddControl(label.GetPtr());

    VSmartPtr<VPushButton> button = new VPushButton;
    button->GetLook().SetFont(pFont);
    VControlLook& look = button->GetLook();
    look.Get(VWindowState::Normal).m_textColor = colour;
    look.Get(VWindowState::MouseOver).m_textColor = WHITE;
    look.Get(VWindowState::Selected).m_textColor = GREY;
    look.Get(VWindowState::Disabled).m_textColor = GREY;
    button->SetPosition(BUTTON_X, y);
    AddControl(button.GetPtr());

    // The name is left empty here and filled in below, once the control's name has been looked up.
    InputControlElement& row = m_rows.Add(InputControlElement{
        iGroup, iColumn, label.GetPtr(), button.GetPtr(), "", binding.device, binding.code, iPosition});
    std::string name = InputManager::Instance().GetControlName(binding.device, binding.code);
    row.name = name == UNKNOWN_NAME ? m_szEmptySlot : name;
    ShowBinding(row);
}

void InputSettingsMenu::ShowBinding(InputControlElement& row)
{
    SetButtonText(row.button, row.name);
}

// Switches enabled together with visible, since rows of other pages and columns lie at the same
// coordinates and a hidden one must not take the click meant for the visible one.
void InputSettingsMenu::ShowRow(InputControlElement& row, bool bShown)
{
    for (VDlgControlBase* control :
         {static_cast<VDlgControlBase*>(row.label), static_cast<VDlgControlBase*>(row.button)}) {
        control->SetStatus(STATUS_ENABLED, bShown);
        control->SetStatus(STATUS_VISIBLE, bShown);
    }
}

// Switches to a binding group or to one of the pages without rows. The first loop shows both
// columns of the group, and ShowDeviceColumn at the end hides the one not chosen.
void InputSettingsMenu::ShowPage(int iPage)
{
    for (int group = 0; group < InputBindingRows::GROUPS; ++group)
        for (int column = 0; column < InputBindingRows::COLUMNS; ++column)
            for (auto& row : m_rows.GetList(group, column))
                ShowRow(*row, group == iPage);
    // Knob movements are taken over before SetSlidersFromCopies below writes the copies back; the
    // other way round they would be lost.
    TakeSliderValues();
    const bool mouse = iPage == PAGE_MOUSE, wheel = iPage == PAGE_STEERING_WHEEL;
    for (const char* name : MOUSE_CONTROLS)
        ShowControl(name, mouse);
    for (const char* name : WHEEL_CONTROLS)
        ShowControl(name, wheel);
    SetSlidersFromCopies();
    for (const char* name : {"KEYBOARD_MOUSE", "CONTROLLER"})
        ShowControl(name, !mouse && !wheel);
    if (!mouse && !wheel) {
        if (VDlgControlBase* controller = FindControl("CONTROLLER"))
            controller->SetStatus(STATUS_ENABLED, InputManager::Instance().gameController != nullptr);
    }
    m_iPage = iPage;
    MarkPageButtons();
    // A negative page has no rows and would index outside the lists in ShowDeviceColumn.
    if (iPage >= 0)
        ShowDeviceColumn();
}

void InputSettingsMenu::MarkPageButtons()
{
    for (const PageButton& page : PAGE_BUTTONS) {
        VDlgControlBase* button = FindControl(page.control);
        if (!button)
            continue;
        // The Selected colour is rewritten for the other buttons as well, so the button of the
        // page just left loses its white.
        const bool selected = page.page == m_iPage;
        button->SetSelected(selected);
        button->GetLook().Get(VWindowState::Selected).m_textColor = selected ? WHITE : GREY;
    }
}

void InputSettingsMenu::ShowDeviceColumn()
{
    for (int column = 0; column < InputBindingRows::COLUMNS; ++column)
        for (auto& row : m_rows.GetList(m_iPage, column))
            ShowRow(*row, column == m_iDeviceColumn);
}

void InputSettingsMenu::MarkDeviceButtons()
{
    SetTextColor(FindControl("KEYBOARD_MOUSE"), m_iDeviceColumn == 0 ? HIGHLIGHT : WHITE);
    SetTextColor(FindControl("CONTROLLER"), m_iDeviceColumn == 1 ? HIGHLIGHT : WHITE);
}

// Pairs each slider with the member holding its value. TakeSliderValues and SetSlidersFromCopies
// both walk this table, and m_afShown uses the same index, so a new slider needs an entry here and
// a larger SLIDER_COUNT.
const InputSettingsMenu::SliderCopy InputSettingsMenu::SLIDER_COPIES[SLIDER_COUNT] = {
    {"X_AXIS_SPEED", &InputSettingsMenu::m_fMouseX},
    {"Y_AXIS_SPEED", &InputSettingsMenu::m_fMouseY},
    {"Z_AXIS_SPEED", &InputSettingsMenu::m_fMouseZ},
    {"STEERING_WHEEL_THRESHOLD", &InputSettingsMenu::m_fWheelThreshold}};

void InputSettingsMenu::TakeSliderValues()
{
    // A value the slider could not show (past its end, between its steps) stays until the player
    // moves the knob.
    for (size_t i = 0; i < std::size(SLIDER_COPIES); ++i)
        if (auto* control = Find<VSliderControl>(SLIDER_COPIES[i].control))
            if (control->GetValue() != m_afShown[i])
                this->*SLIDER_COPIES[i].copy = control->GetValue();
}

void InputSettingsMenu::SetSlidersFromCopies()
{
    for (size_t i = 0; i < std::size(SLIDER_COPIES); ++i)
        if (auto* control = Find<VSliderControl>(SLIDER_COPIES[i].control)) {
            control->SetValue(this->*SLIDER_COPIES[i].copy, false);
            // Read back from the slider instead of taken from the copy, because the slider may
            // have changed the value to fit its range or steps.
            m_afShown[i] = control->GetValue();
        }
}

void InputSettingsMenu::ShowInvertY()
{
    SetButtonText(FindControl("INVERT_Y_AXIS"), m_bInvertY ? m_szOn : m_szOff);
}

// Searches only the visible page and column and returns null for any other control, so
// OnItemClicked can pass in whatever was clicked.
InputControlElement* InputSettingsMenu::FindShownRow(const VDlgControlBase* pButton)
{
    if (m_iPage < 0 || !pButton)
        return nullptr;
    for (auto& row : m_rows.GetList(m_iPage, m_iDeviceColumn))
        if (row->button == pButton)
            return row.get();
    return nullptr;
}

void InputSettingsMenu::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    InputManager& input = InputManager::Instance();
    // The press that ended a capture reaches the menu too: it does nothing else.
    if (input.inputMode != InputManager::INPUT_MODE_GAME) {
        input.inputMode = InputManager::INPUT_MODE_GAME;
        SetDialogResult(0);
        return;
    }
    // A true result means the click has been dealt with as APPLY or BACK, and nothing below may
    // act on it.
    if (SettingsMenu::LeaveOnApplyOrBack(this, pEvent, [this] { return ApplyAndSave(); }))
        return;
    if (IsControl(pEvent, "RESET_TO_DEFAULTS")) {
        ResetToDefaults();
        return;
    }
    SetDialogResult(0);
    for (const PageButton& page : PAGE_BUTTONS)
        if (IsControl(pEvent, page.control))
            ShowPage(page.page);
    // Stays -1 for a click on anything else; a click on the column already shown changes nothing.
    const int column = IsControl(pEvent, "KEYBOARD_MOUSE") ? 0 : IsControl(pEvent, "CONTROLLER") ? 1 : -1;
    if (column >= 0 && column != m_iDeviceColumn) {
        m_iDeviceColumn = column;
        ShowDeviceColumn();
        MarkDeviceButtons();
    }
    if (IsControl(pEvent, "INVERT_Y_AXIS")) {
        m_bInvertY = !m_bInvertY;
        ShowInvertY();
    }
    if (InputControlElement* row = FindShownRow(pEvent ? pEvent->m_pItem : nullptr)) {
        // The blank button shows that the row is waiting for input. Capture writes a name again on
        // each of its paths, also when the old binding is kept.
        SetButtonText(row->button, "");
        input.captureCallback = &InputSettingsMenu::OnKeyCaptured;
        // The row's address travels with the capture and comes back as pRow in OnKeyCaptured. It
        // is valid until ClearRows, which is why the destructor ends a running capture first.
        input.captureUserData = row;
        input.inputMode = InputManager::INPUT_MODE_CAPTURE;
    }
}

// The key that ended a capture arrives here as well and only sets the mode back. Otherwise a key
// just chosen as a binding could also leave the menu through LeaveOnKey.
void InputSettingsMenu::OnKeyPressed(int iKey)
{
    InputManager& input = InputManager::Instance();
    if (input.inputMode != InputManager::INPUT_MODE_GAME) {
        input.inputMode = InputManager::INPUT_MODE_GAME;
        return;
    }
    SettingsMenu::LeaveOnKey(this, iKey, [this] { return ApplyAndSave(); });
}

// Returns true only when the bindings were saved. On failure the InputManager gets its old values
// back before the message appears, while the rows keep the player's edits, so APPLY can be tried
// again.
bool InputSettingsMenu::ApplyAndSave()
{
    // Must be taken before ApplyBindings, which overwrites the values it keeps.
    const InputBindingsSnapshot before;
    ApplyBindings();
    if (InputManager::Instance().SaveBindings())
        return true;
    before.Restore();
    SettingsMenu::Ask(this, "InputNotSaved");
    return false;
}

void InputSettingsMenu::OnKeyCaptured(int iDeviceType, int iCode, void* pRow)
{
    // Ended first: nothing the player does under a conflict question is captured, and a capture
    // begun before the handling returns keeps its callback.
    EndCapture();
    // pRow is a parameter of its own, so it is still usable after EndCapture has cleared
    // captureUserData. The instance is checked because this callback is static and the menu may be
    // gone.
    if (s_pInstance && pRow)
        s_pInstance->Capture(*static_cast<InputControlElement*>(pRow), iDeviceType, iCode);
}

// Leaves inputMode as it is: OnItemClicked and OnKeyPressed recognise by it the press that ended
// the capture, and set it back themselves. The destructor, after which neither can run, resets it
// on its own.
void InputSettingsMenu::EndCapture()
{
    InputManager& input = InputManager::Instance();
    input.captureCallback = nullptr;
    input.captureUserData = nullptr;
}

// Settles one captured input for a row: Escape keeps the old binding, Delete empties a bound row,
// and anything else becomes the new binding unless the player refuses to override a conflict.
void InputSettingsMenu::Capture(InputControlElement& row, int iDeviceType, int iCode)
{
    const bool key = iDeviceType == InputAction::DEVICE_KEYBOARD;
    if (key && iCode == VKEY_ESCAPE) {
        ShowBinding(row);
        return;
    }
    // On an empty slot Delete is an ordinary key: the first press binds it to the row, and
    // capturing Delete there again clears it.
    if (key && iCode == VKEY_DELETE && row.name != m_szEmptySlot) {
        // The partner is looked up before the row is cleared, because FindSteeringPartner accepts
        // only a row whose device is still the controller.
        if (InputControlElement* partner = m_rows.FindSteeringPartner(row))
            ClearBinding(*partner);
        ClearBinding(row);
        return;
    }
    // A full copy, so that the name, device and code can be put back if the player declines.
    const InputControlElement old = row;
    // The new binding goes into the row before the search, since FindConflict compares the row's
    // own device and code with those of the others. The steering partner is not changed until the
    // question is answered, so a refusal has just this one row to undo.
    SetBinding(row, InputManager::Instance().GetControlName(iDeviceType, iCode), iDeviceType, iCode);
    InputControlElement* conflict = m_rows.FindConflict(row);
    if (conflict && !SettingsMenu::Ask(this, "OverrideInputAction")) {
        SetBinding(row, old.name, old.deviceType, old.code);
        return;
    }
    if (InputControlElement* partner = m_rows.FindSteeringPartner(row))
        SetBinding(*partner, row.name, row.deviceType, row.code);
    // The axis now steers both ways: whatever else had it gives it up, also for the pair.
    if (conflict)
        ClearBinding(*conflict);
}

void InputSettingsMenu::SetBinding(InputControlElement& row, const std::string& name, int iDeviceType,
                                   int iCode)
{
    row.name = name;
    row.deviceType = iDeviceType;
    row.code = iCode;
    ShowBinding(row);
}

// The empty-slot text makes Capture treat the row as unbound, and DEVICE_NONE makes FindConflict
// pass over it.
void InputSettingsMenu::ClearBinding(InputControlElement& row)
{
    SetBinding(row, m_szEmptySlot, InputAction::DEVICE_NONE, 0);
}

// After confirmation, copies the default Input.xml over the player's file, loads it and leaves the
// menu. The edits in the rows are dropped, as ApplyBindings is not called. If the copy fails, a
// warning is logged and the file already in place is loaded.
void InputSettingsMenu::ResetToDefaults()
{
    InputManager& input = InputManager::Instance();
    const bool confirmed = SettingsMenu::Ask(this, "ResetToDefaults");
    if (!confirmed) {
        SetDialogResult(0);
        return;
    }
    std::string why;
    const std::string from = std::string(GameManager::DEFAULT_CONFIG_FOLDER) + "Input.xml";
    if (!VSystemFolders::CopyFile(from, input.GetBindingsPath(), &why))
        VMessageLog::Warning("InputSettingsMenu - could not copy %s (%s)", from.c_str(), why.c_str());
    input.LoadBindings();
    input.BuildInputMaps();
    SettingsMenu::ReturnFrom(this);
}

// Carries the rows, sliders and inversion over into the InputManager. Nothing is written to disk
// here; ApplyAndSave does that afterwards.
void InputSettingsMenu::ApplyBindings()
{
    InputManager& input = InputManager::Instance();
    for (int group = 0; group < InputBindingRows::GROUPS; ++group) {
        const InputBindingRows::List& first = m_rows.GetList(group, 0);
        const InputBindingRows::List& second = m_rows.GetList(group, 1);
        // Index i is both the position in the two lists and the action's position in its group, so
        // rows must not be reordered or removed one by one.
        for (size_t i = 0; i < first.size() && i < second.size(); ++i) {
            InputAction* action = input.GetAction(group, int(i));
            if (!action)
                continue;
            action->control1 = {first[i]->deviceType, first[i]->code};
            action->control2 = {second[i]->deviceType, second[i]->code};
            if (action->boundControl)
                action->boundControl->boundAction = nullptr;
            action->boundControl = nullptr;
            // The controller control is found by the row's name, so for these rows the name is a
            // lookup key and not only display text. Without a controller the device and code are
            // still stored, but no control is linked.
            if (second[i]->deviceType == InputAction::DEVICE_GAME_CONTROLLER && input.gameController) {
                action->boundControl = input.gameController->FindControlByName(second[i]->name.c_str());
                if (action->boundControl)
                    action->boundControl->boundAction = action;
            }
        }
    }
    // Knobs moved since the last page change are not yet in the copies, so they are collected
    // before the copies are stored.
    TakeSliderValues();
    input.mouseSensitivityX = m_fMouseX;
    input.mouseSensitivityY = m_fMouseY;
    input.mouseSensitivityZ = m_fMouseZ;
    // Changes the inversion bit alone; the other mouse flags keep their values.
    input.mouseFlags = m_bInvertY ? (input.mouseFlags | InputManager::MOUSE_INVERT_Y_AXIS)
                                  : (input.mouseFlags & ~InputManager::MOUSE_INVERT_Y_AXIS);
    input.wheelThreshold = m_fWheelThreshold;
    // The maps and dead zones are refreshed last, when the new bindings and wheel threshold are in
    // place.
    input.BuildInputMaps();
    if (input.gameController)
        input.gameController->UpdateDeadZones();
}
