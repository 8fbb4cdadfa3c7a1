// What the mouse and keyboard do to a shown dialog: hit-testing, mouse-over, clicks with their
// buttons, double clicks, sliders, lists, the keyboard focus and the edit control.
#include "engine/gui/VCheckBox.h"
#include "engine/gui/VEditControl.h"
#include "engine/gui/VGUIKeys.h"
#include "engine/gui/VListControl.h"
#include "engine/gui/VPushButton.h"
#include "engine/gui/VSliderControl.h"
#include "engine/gui/VTextLabel.h"
#include "engine_gui/GUITestSupport.h"

namespace {

// The dialog is already shown when a test starts. Tests feed it through MouseAt, Press and Key and
// then read the clicks, slider values and keys that the RecordingDialog noted. Screen positions
// are the file's positions plus (100, 50).
class DialogInput : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        // Dialog at (100, 50); the label lies over the lower half of button B.
        WriteDialog("Input.xml", R"(
            <control type="VPushButton" name="A" pos="10,10" size="100,30"/>
            <control type="VPushButton" name="B" pos="10,50" size="100,30"/>
            <control type="VTextLabel" name="LABEL" pos="10,65" size="100,30" text="over B"/>
            <control type="VPushButton" name="HIDDEN" pos="200,10" size="50,30" visible="false"/>
            <control type="VPushButton" name="OFF" pos="200,50" size="50,30" enabled="false"/>
            <control type="VCheckBox" name="TICK" pos="200,100" size="20,20"/>
            <control type="VSliderControl" name="SLIDER" pos="10,150" size="110,20" range="0,100" knobSize="10,20"/>
            <control type="VListControl" name="LIST" pos="200,150" size="150,100" itemHeight="20"/>
            <control type="VEditControl" name="EDIT" pos="10,250" size="150,20" maxLength="5" allowed="abc12"/>)");
        m_spDialog = Create("Input.xml");
        ASSERT_TRUE(m_spDialog);
        m_spContext->ShowDialog(m_spDialog.GetPtr());
    }
    void TearDown() override
    {
        // Closed while the fixture still holds it, so a test that closes the dialog itself has to
        // show it again.
        m_spContext->CloseDialog(m_spDialog.GetPtr());
        m_spDialog = nullptr;
        GUITest::TearDown();
    }
    // The name must be one that is on the dialog, because FindControl gives null for an unknown
    // name and the result is dereferenced at once.
    VDlgControlBase& Control(const char* szName) { return *m_spDialog->FindControl(szName); }
    // Long enough after a press that the next one is no double click.
    void WaitPastDoubleClick()
    {
        // One frame more than the whole steps that fit in the limit, so the time is past it even
        // when it divides evenly. With a limit of 0.5 and a step of 0.125 this would run five
        // frames, 0.625 seconds.
        for (int i = 0; i <= int(IVGUIContext::DOUBLE_CLICK_SECONDS / VTimer::DEFAULT_FIXED_STEP); ++i)
            Frame();
    }
    // Lists the clicks in the order they arrived, with "double " before a double click's name, so
    // one comparison checks the targets, their order and their kind.
    std::vector<std::string> Clicked() const
    {
        std::vector<std::string> names;
        for (const RecordingDialog::Click& c : m_spDialog->m_clicks)
            names.push_back(std::string(c.m_bDouble ? "double " : "") + c.m_sControl);
        return names;
    }

    VSmartPtr<RecordingDialog> m_spDialog;
};

TEST_F(DialogInput, AClickGoesToTheVisibleEnabledControlOnTopUnderTheCursor)
{
    // A covers x 110 up to but not including 210, hence a hit at 209 and none at 210. The label
    // starts at y 115 and B ends at y 130, so (115, 120) lies in both and the click must reach B.
    const struct
    {
        float x, y;
        const char* m_szClicked; // null: nothing
    } cases[] = {
        {115, 65, "A"},      {209, 65, "A"},  {210, 65, nullptr},
        {115, 105, "B"},     {115, 120, "B"}, // under the label, which lets clicks through
        {305, 65, nullptr},                   // hidden
        {305, 105, nullptr},                  // disabled
        {99, 65, nullptr},                    // outside the dialog
    };
    for (const auto& c : cases) {
        // The first two cases both press A, so without this pause the second would arrive as
        // "double A".
        WaitPastDoubleClick();
        m_spDialog->m_clicks.clear();
        MouseAt(c.x, c.y, true);
        MouseAt(c.x, c.y, false);
        // A null name becomes an empty list: the dialog must not be told of any click, not even
        // one without a control.
        const std::vector<std::string> expected =
            c.m_szClicked ? std::vector<std::string>{c.m_szClicked} : std::vector<std::string>{};
        EXPECT_EQ(Clicked(), expected) << c.x << ", " << c.y;
    }
}

TEST_F(DialogInput, TheMouseOverStateFollowsTheCursorAndOnlyOneControlHasIt)
{
    VDlgControlBase &a = Control("A"), &b = Control("B");
    MouseAt(115, 65, false);
    EXPECT_TRUE(a.IsMouseOver());
    EXPECT_EQ(a.GetCurrentState(), VWindowState::MouseOver);
    MouseAt(115, 105, false);
    EXPECT_FALSE(a.IsMouseOver());
    EXPECT_TRUE(b.IsMouseOver());
    // Outside the dialog, so the mouse-over has to be taken away without another control receiving
    // it.
    MouseAt(5, 5, false);
    EXPECT_FALSE(b.IsMouseOver());
    MouseAt(115, 105, false);
    // Closed while the cursor is still over B: closing itself has to clear the state, as no mouse
    // movement follows that could do it.
    m_spContext->CloseDialog(m_spDialog.GetPtr());
    EXPECT_FALSE(b.IsMouseOver()) << "a dialog shown again later does not keep a stale mouse-over";
    m_spContext->ShowDialog(m_spDialog.GetPtr());
    // The state is read without running a frame in between, so it has to follow the enabled flag
    // at once.
    b.SetEnabled(false);
    EXPECT_EQ(b.GetCurrentState(), VWindowState::Disabled);
}

TEST_F(DialogInput, TheClickCarriesTheButtonMaskAndHoldingDoesNotClickAgain)
{
    Press(Control("A"), VMOUSE_BUTTON_RIGHT);
    // The first call is the press of the left button, the second a frame with it still held, the
    // third the release. Together with the right press before, that makes two clicks, not three.
    MouseAt(115, 65, true);
    MouseAt(115, 65, true);
    MouseAt(115, 65, false);
    ASSERT_EQ(m_spDialog->m_clicks.size(), 2u);
    EXPECT_EQ(m_spDialog->m_clicks[0].m_iButtons, VGUIUserInfo_t::BUTTON_RIGHT);
    EXPECT_EQ(m_spDialog->m_clicks[1].m_iButtons, VGUIUserInfo_t::BUTTON_LEFT);
}

TEST_F(DialogInput, TwoQuickPressesOnOneControlAreAClickThenADoubleClick)
{
    Press(Control("A"));
    Press(Control("A"));
    Press(Control("A"));
    // A double click uses up both its presses, so the third press starts over as a single click
    // instead of making a second double with the one before.
    EXPECT_EQ(Clicked(), (std::vector<std::string>{"A", "double A", "A"}));
    m_spDialog->m_clicks.clear();
    // The press before this one was on A and the next one is on A again; B in between keeps either
    // from pairing up, however quick they are.
    Press(Control("B"));
    Press(Control("A"));
    EXPECT_EQ(Clicked(), (std::vector<std::string>{"B", "A"})) << "presses on two controls";
    m_spDialog->m_clicks.clear();
    // The last press was on A too, so the elapsed time is all that keeps the next one from being a
    // double click.
    WaitPastDoubleClick();
    Press(Control("A"));
    EXPECT_EQ(Clicked(), (std::vector<std::string>{"A"})) << "too long after the last press";
}

TEST_F(DialogInput, AClickResultOfTheControlBecomesTheDialogsResult)
{
    Control("B").SetDialogResult(7);
    Press(Control("A"));
    // A has no result of its own, and clicking it leaves the dialog's result at 0.
    EXPECT_EQ(m_spDialog->GetDialogResult(), 0);
    Press(Control("B"));
    EXPECT_EQ(m_spDialog->GetDialogResult(), 7);
}

TEST_F(DialogInput, ACheckBoxTicksBeforeTheDialogIsTold)
{
    VCheckBox& tick = static_cast<VCheckBox&>(Control("TICK"));
    bool bCheckedWhenTold = false;
    // The handler runs while the click is being reported, so it catches the tick as the dialog
    // sees it. Reading it after Press() would not show which of the two came first.
    m_spDialog->m_onClick = [&](RecordingDialog&) { bCheckedWhenTold = tick.IsChecked(); };
    Press(tick);
    EXPECT_TRUE(tick.IsChecked());
    EXPECT_TRUE(bCheckedWhenTold);
    EXPECT_EQ(tick.GetCurrentState(), VWindowState::Selected);
}

TEST_F(DialogInput, ASliderSetInCodeCanStayQuietWhileDraggingTellsTheDialog)
{
    VSliderControl& slider = static_cast<VSliderControl&>(Control("SLIDER"));
    // With false as second argument the value changes but the dialog hears nothing. Leaving the
    // argument out, as in the next call, reports the change.
    slider.SetValue(55.9f, false);
    EXPECT_FLOAT_EQ(slider.GetValue(), 55.9f);
    EXPECT_TRUE(m_spDialog->m_values.empty());
    slider.SetValue(20.0f);
    EXPECT_EQ(m_spDialog->m_values, std::vector<float>{20.0f});
    slider.SetValue(500.0f, false);
    EXPECT_EQ(slider.GetValue(), 100.0f) << "kept inside the range";
    // The slider now stands at 100, so the press at the left end below is a real change and is
    // reported as 0.
    m_spDialog->m_values.clear();
    // The track is 100 pixels long: from x 115 (the knob's centre at 0) to 215.
    MouseAt(115, 210, true);
    MouseAt(165, 210, true);
    // Far right of the slider, which ends at x 220: the drag goes on outside the control, and the
    // value stops at the end of the range.
    MouseAt(300, 210, true);
    MouseAt(300, 210, false);
    MouseAt(140, 210, false);
    EXPECT_EQ(m_spDialog->m_values, (std::vector<float>{0.0f, 50.0f, 100.0f}))
        << "no change after the release";
    // The press counts as one click; dragging and releasing add none.
    ASSERT_EQ(m_spDialog->m_clicks.size(), 1u);
}

TEST_F(DialogInput, AListClickSelectsAnEnabledItemAndTellsItsUserPointerADisabledOneNothing)
{
    VListControl& list = static_cast<VListControl&>(Control("LIST"));
    int first = 1, second = 2, third = 3;
    // An index of -1 appends the item. The list stores the pointer as it is given, so the tests
    // compare addresses and not the numbers behind them.
    list.AddItem("First", -1, &first);
    list.AddItem("Second", -1, &second)->SetEnabled(false);
    list.AddItem("Third", -1, &third);
    // The list covers (300, 200) to (450, 300), a row every 20 pixels.
    MouseAt(350, 225, true); // the second row
    MouseAt(350, 225, false);
    // Row (225 - 200) / 20 = 1 is the disabled item. It is neither selected nor reported to the
    // dialog.
    EXPECT_EQ(list.GetSelectedItem(), nullptr);
    EXPECT_TRUE(m_spDialog->m_clicks.empty());
    MouseAt(350, 245, true); // the third row
    MouseAt(350, 245, false);
    EXPECT_EQ(list.GetSelectionIndex(), 2);
    ASSERT_EQ(m_spDialog->m_clicks.size(), 1u);
    EXPECT_EQ(m_spDialog->m_clicks[0].m_pListUserData, &third);
    // A second press on the same row without a pause: the double click has to carry the item's
    // pointer just as the single one did.
    MouseAt(350, 245, true);
    EXPECT_TRUE(m_spDialog->m_clicks.back().m_bDouble);
    EXPECT_EQ(m_spDialog->m_clicks.back().m_pListUserData, &third);
    MouseAt(350, 245, false);
    m_spDialog->m_clicks.clear();
    // (280 - 200) / 20 gives row 4, but there are three items, so the press reaches the list
    // without hitting an item.
    MouseAt(350, 280, true); // below the last item
    EXPECT_TRUE(m_spDialog->m_clicks.empty());
    EXPECT_FALSE(list.SetSelection(list.GetItemAt(1)))
        << "a disabled item cannot be selected from code either";
    EXPECT_EQ(list.FindItemByUserData(&second), list.GetItemAt(1));
    // This is the item the clicks selected. Once it is removed the list must not hand it out as
    // the selection any more.
    list.RemoveItem(list.GetItemAt(2));
    EXPECT_EQ(list.GetSelectedItem(), nullptr);
}

TEST_F(DialogInput, AListItemsUserPointerSurvivesItsNeighboursRemoval)
{
    VListControl& list = static_cast<VListControl&>(Control("LIST"));
    int a = 0, b = 0;
    list.AddItem("a", -1, &a);
    // Index 0 inserts before "a", so the order is now b, a.
    list.AddItem("b", 0, &b);
    EXPECT_EQ(list.GetItemAt(0)->GetUserData(), &b) << "inserted at the front";
    // Moves "a" from index 1 to index 0, and its pointer has to move along with it.
    list.RemoveItem(list.GetItemAt(0));
    EXPECT_EQ(list.GetItemAt(0)->GetUserData(), &a);
    // An index past the end or below zero gives null instead of an item.
    EXPECT_EQ(list.GetItemAt(5), nullptr);
    EXPECT_EQ(list.GetItemAt(-1), nullptr);
}

TEST_F(DialogInput, KeysGoToTheFocusedDialogAndTextToItsFocusedEditControl)
{
    // A second dialog from the same file covers the same rectangle, so just the focus can tell
    // which of the two gets the input.
    const VSmartPtr<RecordingDialog> spOther = Create("Input.xml");
    m_spContext->ShowDialog(spOther.GetPtr());
    EXPECT_EQ(m_spContext->GetFocus(), spOther.GetPtr()) << "showing gives the focus";
    m_spContext->SetFocus(m_spDialog.GetPtr());
    Key(VKEY_ENTER);
    // The dialog receives the GUI's own key code, RETURN, and not the input device's VKEY_ENTER.
    EXPECT_EQ(m_spDialog->m_keys, std::vector<int>{VGUIKeys::RETURN});
    EXPECT_TRUE(spOther->m_keys.empty());

    VEditControl& edit = static_cast<VEditControl&>(Control("EDIT"));
    Press(edit);
    EXPECT_EQ(m_spDialog->GetFocusControl(), &edit);
    EXPECT_TRUE(edit.HasFocus());
    m_spDialog->m_keys.clear();
    // The x is dropped because it is not in "abc12". The characters a, b, c, 1 and 2 then fill the
    // five places, and the last c no longer fits.
    VInputDeviceManager::Instance().GetKeyboard().AddText("abxc12c");
    Frame();
    EXPECT_EQ(edit.GetText(), "abc12") << "only allowed characters, up to the maximum length";
    // Backspace turns "abc12" into "abc1", Left puts the caret before the 1 and Delete removes it,
    // leaving "abc". The A key adds nothing, because characters come in through AddText and not as
    // key presses.
    Key(VKEY_BACKSPACE);
    Key(VKEY_LEFT);
    Key(VKEY_DELETE);
    Key(VKEY_A);
    EXPECT_EQ(edit.GetText(), "abc");
    EXPECT_TRUE(m_spDialog->m_keys.empty()) << "the edit control used the keys";
    Key(VKEY_ESCAPE);
    EXPECT_EQ(m_spDialog->m_keys, std::vector<int>{VGUIKeys::ESCAPE}) << "Escape goes on to the dialog";
    // The fixture's TearDown closes just its own dialog.
    m_spContext->CloseDialog(spOther.GetPtr());
}

TEST_F(DialogInput, APressTheGameTookForItselfDoesNotReachTheDialog)
{
    VKeyboard& keyboard = VInputDeviceManager::Instance().GetKeyboard();
    keyboard.SetKeyDown(VKEY_ESCAPE, true);
    VMouse& mouse = VInputDeviceManager::Instance().GetMouse();
    mouse.SetPosition(115, 65);
    mouse.SetButtonDown(VMOUSE_BUTTON_LEFT, true);
    // Called after the key and the button have gone down but before the frame that would pass them
    // on.
    m_spContext->SkipInputThisFrame();
    Frame();
    // Released in a later frame that is not skipped: the release must not bring the swallowed
    // press back as a click or a key.
    keyboard.SetKeyDown(VKEY_ESCAPE, false);
    mouse.SetButtonDown(VMOUSE_BUTTON_LEFT, false);
    Frame();
    EXPECT_TRUE(m_spDialog->m_keys.empty());
    EXPECT_TRUE(m_spDialog->m_clicks.empty());
    EXPECT_TRUE(Control("A").IsMouseOver()) << "the cursor still moved";
    Key(VKEY_ESCAPE);
    EXPECT_EQ(m_spDialog->m_keys, std::vector<int>{VGUIKeys::ESCAPE}) << "only that one frame";
}

TEST_F(DialogInput, ControlsAddedAndRemovedAtRunTimeTakeClicksAndStopTakingThem)
{
    // Created with new and handed to the dialog; the test never deletes it.
    VPushButton* pNew = new VPushButton();
    pNew->SetName("NEW");
    pNew->SetPosition(300, 250);
    pNew->SetSize(50, 20);
    ASSERT_TRUE(m_spDialog->AddControl(pNew));
    // A control that already sits on a dialog is refused, even when it is the same dialog.
    EXPECT_FALSE(m_spDialog->AddControl(pNew)) << "already on a dialog";
    Press(*pNew);
    EXPECT_EQ(Clicked(), std::vector<std::string>{"NEW"});
    // Removed from inside its own click handler.
    m_spDialog->m_onClick = [](RecordingDialog& dialog) { dialog.RemoveControl(dialog.FindControl("NEW")); };
    WaitPastDoubleClick();
    // NEW covers (400, 300) to (450, 320) on the screen. The press runs the handler, which takes
    // the control away while its own click is still being handled, and the release then finds it
    // gone. pNew must not be used after this.
    MouseAt(410, 305, true);
    MouseAt(410, 305, false);
    EXPECT_EQ(m_spDialog->FindControl("NEW"), nullptr);
    m_spDialog->m_clicks.clear();
    WaitPastDoubleClick();
    // The list ends at y 300, so with NEW gone there is no control under this point.
    MouseAt(410, 305, true);
    EXPECT_TRUE(m_spDialog->m_clicks.empty());

    // The copy has A's size but belongs to no dialog until AddControl. It gets its own name so
    // that FindControl can tell it from A.
    VDlgControlBase* pCopy = Control("A").Clone();
    pCopy->SetName("COPY");
    pCopy->SetPosition(300, 200);
    m_spDialog->AddControl(pCopy);
    EXPECT_EQ(pCopy->GetSizeX(), 100.0f);
    EXPECT_EQ(m_spDialog->FindControl("COPY"), pCopy);
}

TEST_F(DialogInput, SizeToTextMoveAndTheStatusBits)
{
    VDlgControlBase& label = Control("LABEL");
    label.SetText("Longer text");
    label.SizeToText();
    float fWidth = 0.0f, fHeight = 0.0f;
    // The expected size is measured with the label's own font for the normal state, so it holds
    // whichever font that is.
    label.GetFont(VWindowState::Normal)->GetTextDimension("Longer text", fWidth, fHeight);
    EXPECT_EQ(label.GetSizeX(), fWidth);
    EXPECT_EQ(label.GetSizeY(), fHeight);
    EXPECT_EQ(label.GetLayoutSizeX(), 100.0f) << "the layout's size is kept";
    // Positions are set relative to the dialog, so x 1 becomes 100 + 1 on the screen. The position
    // from the file is kept separately and stays 10.
    label.SetPosition(1, 2);
    EXPECT_EQ(label.GetAbsPosX(), 101.0f);
    EXPECT_EQ(label.GetLayoutPosX(), 10.0f);
    label.SetStatus(VWindowBase::STATUS_VISIBLE, false);
    EXPECT_FALSE(label.IsVisible());
    // The bits form a mask, so one call can set several of them together.
    label.SetStatus(VWindowBase::STATUS_ENABLED | VWindowBase::STATUS_VISIBLE, true);
    EXPECT_TRUE(label.IsVisible() && label.IsEnabled());
}

TEST_F(DialogInput, TheCursorFollowsTheRealMouseInsideTheClientArea)
{
    // Outside on both axes: x is held at the client area's width and y at 0, each axis on its own.
    MouseAt(2000, -5, false);
    EXPECT_EQ(m_spContext->GetUser().m_fMouseX, 1024.0f);
    EXPECT_EQ(m_spContext->GetUser().m_fMouseY, 0.0f);
    EXPECT_TRUE(VInputDeviceManager::Instance().GetMouse().IsPointerFree());
    // Deactivating takes back the free pointer that the active context had asked for.
    m_spContext->SetActivate(false);
    EXPECT_FALSE(VInputDeviceManager::Instance().GetMouse().IsPointerFree());
    // A point inside A, where an active context would report a click.
    MouseAt(115, 65, true);
    EXPECT_TRUE(m_spDialog->m_clicks.empty()) << "an inactive context takes no input";
    // Active again, so that TearDown closes the dialog through a working context.
    m_spContext->SetActivate(true);
}

} // namespace
