// Dialog layouts and the menu system's resource file: what a good file builds, and that every
// kind of bad file gives nothing and one warning naming it.
#include "engine/gui/VCheckBox.h"
#include "engine/gui/VEditControl.h"
#include "engine/gui/VImageControl.h"
#include "engine/gui/VListControl.h"
#include "engine/gui/VPushButton.h"
#include "engine/gui/VSliderControl.h"
#include "engine/gui/VTextLabel.h"
#include "engine_gui/GUITestSupport.h"

namespace {

// A dialog class that is no RecordingDialog, to see the class the file names is the one made.
class OtherDialog : public VDialog
{
    V_DECLARE_TYPE(OtherDialog)
};
// Registers the type under its class name, which is how the class attribute of a layout can find
// it.
V_IMPLEMENT_TYPE(OtherDialog, VDialog)

class LayoutReader : public GUITest
{
};

// One layout holds seven controls that between them use a look, a font, a texture, a range and
// list items. The resource file is loaded first, then the dialog is built, and the controls are
// looked up by name and compared with their attributes.
TEST_F(LayoutReader, AGoodFileMakesItsClassWithEveryControlAsTheFileSays)
{
    Write("MenuSystem.xml", R"(<menusystem>
        <font name="Big" file="GUI\Fonts\Arial_32.fnt"/>
        <look name="Button"><state name="all" textColor="10,20,30,255"/>
            <state name="mouseover" textColor="255,255,255,255"/></look>
    </menusystem>)");
    // Must come before the dialog is created: the layout refers to the look "Button" and the font
    // "Big", and a name that is not found fails the whole layout.
    ASSERT_TRUE(VGUIManager::GlobalManager().LoadResourceFile("MenuSystem.xml"));
    const std::string file = WriteDialog("Good.xml", R"(
        <control type="VPushButton" name="OK" pos="10,20" size="100,30" text="Fine" look="Button" result="1">
            <state name="disabled" textColor="128,128,128,255"/></control>
        <control type="VTextLabel" name="Title" pos="5,5" text="Hello" font="Big" sizeToText="true"/>
        <control type="VImageControl" name="Picture" pos="0,100" size="64,64" texture="GUI\Textures\mouseHigh.png"/>
        <control type="VCheckBox" name="Tick" pos="0,200" size="16,16" checked="true"/>
        <control type="VSliderControl" name="Volume" pos="0,250" size="200,20" range="0,100" steps="10" value="55"/>
        <control type="VListControl" name="Saves" pos="200,0" size="150,100">
            <item text="One"/><item text="Two" enabled="false"/></control>
        <control type="VEditControl" name="Name" pos="200,200" size="150,20" maxLength="4" text="Alphabet"/>)");
    RecordingDialog* pDialog = Create(file);
    ASSERT_NE(pDialog, nullptr);
    // Keeps a reference until the test body ends, so this hold on the dialog is let go before
    // TearDown takes the GUI manager down.
    const VSmartPtr<VDialog> spHold = pDialog;
    EXPECT_EQ(pDialog->m_iInits, 1);
    EXPECT_EQ(pDialog->GetFileName(), file);
    EXPECT_EQ(pDialog->GetPosX(), 100.0f);
    EXPECT_EQ(pDialog->GetLayoutSizeX(), 400.0f);
    EXPECT_EQ(pDialog->GetControlCount(), 7);

    // The layout says OK; asking for ok checks that control names ignore case.
    VPushButton* pOk = pDialog->FindControl<VPushButton>("ok");
    ASSERT_NE(pOk, nullptr);
    EXPECT_EQ(pOk->GetText(), "Fine");
    EXPECT_EQ(pOk->GetDialogResult(), 1);
    // The absolute position is the dialog's 100 plus the control's own 10.
    EXPECT_EQ(pOk->GetAbsPosX(), 110.0f);
    // Three layers meet here: the look's "all" entry sets every state to 10,20,30, its "mouseover"
    // entry then replaces that one state, and the control's own "disabled" element replaces
    // another without touching the rest.
    EXPECT_EQ(pOk->GetLook().Get(VWindowState::Normal).m_textColor, VColorRef(10, 20, 30, 255));
    EXPECT_EQ(pOk->GetLook().Get(VWindowState::MouseOver).m_textColor, VColorRef(255, 255, 255, 255));
    EXPECT_EQ(pOk->GetLook().Get(VWindowState::Disabled).m_textColor, VColorRef(128, 128, 128, 255));

    VTextLabel* pTitle = pDialog->FindControl<VTextLabel>("Title");
    ASSERT_NE(pTitle, nullptr);
    // The expected size is measured with the font itself instead of being written as numbers. It
    // is loaded by path here, while the label got it through the name Big.
    VisFont_cl* pBig = VGUIManager::GlobalManager().LoadFont("GUI\\Fonts\\Arial_32.fnt");
    float fWidth = 0.0f, fHeight = 0.0f;
    pBig->GetTextDimension("Hello", fWidth, fHeight);
    EXPECT_EQ(pTitle->GetSizeX(), fWidth) << "sized to its text in its own font";
    EXPECT_EQ(pTitle->GetSizeY(), fHeight);

    EXPECT_NE(pDialog->FindControl<VImageControl>("Picture")->GetTexture(), nullptr);
    EXPECT_TRUE(pDialog->FindControl<VCheckBox>("Tick")->IsChecked());
    VSliderControl* pVolume = pDialog->FindControl<VSliderControl>("Volume");
    EXPECT_EQ(pVolume->GetRangeMax(), 100.0f);
    // Ten steps over 0 to 100 are 10 apart, so 55 lies halfway between 50 and 60 and goes up.
    EXPECT_EQ(pVolume->GetValue(), 60.0f) << "snapped to the ten steps";
    EXPECT_TRUE(pDialog->m_values.empty()) << "the layout's value is no change to tell";
    VListControl* pSaves = pDialog->FindControl<VListControl>("Saves");
    ASSERT_EQ(pSaves->GetItemCount(), 2);
    // Indices count from 0, so item 1 is "Two", the one the layout disables.
    EXPECT_FALSE(pSaves->GetItemAt(1)->IsEnabled());
    // maxLength also cuts the text the layout gives, so "Alphabet" keeps its first four letters.
    EXPECT_EQ(pDialog->FindControl<VEditControl>("Name")->GetText(), "Alph");
    EXPECT_EQ(pDialog->FindControl<VSliderControl>("OK"), nullptr) << "a name of another type";
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(LayoutReader, TheDialogIsOfTheClassTheFileNames)
{
    // The class name is in lower case, so the type lookup has to ignore case.
    Write("Other.xml", R"(<dialog class="otherdialog" size="10,10"/>)");
    // Goes to the manager directly, since Create returns null for any dialog that is no
    // RecordingDialog.
    VDialog* pDialog = VGUIManager::GlobalManager().CreateDialogInstance("Other.xml", m_spContext.GetPtr());
    ASSERT_NE(pDialog, nullptr);
    const VSmartPtr<VDialog> spHold = pDialog;
    // Asks for the exact class, so a plain VDialog made in its place would not pass.
    EXPECT_EQ(pDialog->GetTypeId(), &OtherDialog::s_Type);
    EXPECT_EQ(pDialog->GetContext(), m_spContext.GetPtr());
}

// Each row goes through the same steps: write the text under a new file name, empty the log,
// create the dialog, then expect null and a single warning that begins with that file's name. A
// new row should hold just one defect, since the checks can't tell which of two was refused.
TEST_F(LayoutReader, EveryBadFileGivesNullAndOneWarningNamingIt)
{
    // Some rows sit close to valid input: 256 is one above the largest colour value, "A" and "a"
    // clash because names ignore case, and "nan" is text that a number parser may accept but a
    // slider must refuse.
    const struct
    {
        const char* m_szWhat;
        const char* m_szText; // null: no file at all
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"truncated", R"(<dialog class="RecordingDialog"><control type="VPushButton")"},
        {"not XML", "this is no layout"},
        {"another root", R"(<menusystem/>)"},
        {"no class", R"(<dialog size="10,10"/>)"},
        {"unknown class", R"(<dialog class="NoSuchDialog"/>)"},
        {"a class that is no dialog", R"(<dialog class="VPushButton"/>)"},
        {"an abstract class", R"(<dialog class="VWindowBase"/>)"},
        {"a bad position", R"(<dialog class="RecordingDialog" pos="left,top"/>)"},
        {"a position of one number", R"(<dialog class="RecordingDialog" pos="10"/>)"},
        {"a negative size", R"(<dialog class="RecordingDialog" size="-1,10"/>)"},
        {"an unknown font", R"(<dialog class="RecordingDialog" font="NoSuchFont"/>)"},
        {"an unknown look", R"(<dialog class="RecordingDialog" look="NoSuchLook"/>)"},
        {"an unknown state", R"(<dialog class="RecordingDialog"><state name="pressed"/></dialog>)"},
        {"a colour out of range",
         R"(<dialog class="RecordingDialog"><state name="all" textColor="0,0,256,0"/></dialog>)"},
        {"a control without a type", R"(<dialog class="RecordingDialog"><control name="A"/></dialog>)"},
        {"an unknown control type", R"(<dialog class="RecordingDialog"><control type="VKnob"/></dialog>)"},
        {"a control type that is no control",
         R"(<dialog class="RecordingDialog"><control type="RecordingDialog"/></dialog>)"},
        {"an abstract control type",
         R"(<dialog class="RecordingDialog"><control type="VDlgControlBase"/></dialog>)"},
        {"two controls of one name",
         R"(<dialog class="RecordingDialog"><control type="VTextLabel" name="A"/><control type="VPushButton" name="a"/></dialog>)"},
        {"an unknown element", R"(<dialog class="RecordingDialog"><button name="A"/></dialog>)"},
        {"a bad result",
         R"(<dialog class="RecordingDialog"><control type="VPushButton" result="yes"/></dialog>)"},
        {"a bad alignment",
         R"(<dialog class="RecordingDialog"><control type="VTextLabel" align="middle"/></dialog>)"},
        {"a slider range the wrong way",
         R"(<dialog class="RecordingDialog"><control type="VSliderControl" range="10,0"/></dialog>)"},
        {"a slider with negative steps",
         R"(<dialog class="RecordingDialog"><control type="VSliderControl" steps="-2"/></dialog>)"},
        {"a slider value that is no number",
         R"(<dialog class="RecordingDialog"><control type="VSliderControl" value="nan"/></dialog>)"},
        {"a negative maximum length",
         R"(<dialog class="RecordingDialog"><control type="VEditControl" maxLength="-1"/></dialog>)"},
        {"a bad list item",
         R"(<dialog class="RecordingDialog"><control type="VListControl"><item enabled="maybe"/></control></dialog>)"},
        {"a bad check",
         R"(<dialog class="RecordingDialog"><control type="VCheckBox" checked="2"/></dialog>)"},
    };
    int iCase = 0;
    for (const auto& c : cases) {
        // The counter goes up for every row, so the first one, "missing", asks for Bad0.xml, which
        // is not written, and no row meets a file left by another.
        const std::string file = "Bad" + std::to_string(iCase++) + ".xml";
        // An empty string is not null, so the "empty" row does write a file, one of zero length.
        if (c.m_szText)
            Write(file, c.m_szText);
        // Cleared right before the call, so the counts below belong to this row alone.
        m_log.Clear();
        EXPECT_EQ(VGUIManager::GlobalManager().CreateDialogInstance(file.c_str(), m_spContext.GetPtr()),
                  nullptr)
            << c.m_szWhat;
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1) << c.m_szWhat;
        // Together with the total of one above, this means the sole warning is the one that names
        // the file.
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Dialog layout '" + file + "'"), 1)
            << c.m_szWhat;
    }
}

TEST_F(LayoutReader, IdentifiersIgnoreCaseAndStayTheSame)
{
    const int iId = VGUIManager::GetID("START_GAME");
    EXPECT_NE(iId, 0);
    EXPECT_EQ(VGUIManager::GetID("start_game"), iId);
    EXPECT_NE(VGUIManager::GetID("START_GAMES"), iId);
    // 0 stands for no name, whether empty or null, which is why a real name must give something
    // else.
    EXPECT_EQ(VGUIManager::GetID(""), 0);
    EXPECT_EQ(VGUIManager::GetID(nullptr), 0);
    // Identifiers outlive the resources, so one stored before a cleanup still matches its name
    // afterwards.
    VGUIManager::GlobalManager().CleanupResources();
    EXPECT_EQ(VGUIManager::GetID("Start_Game"), iId);
}

// Follows one file through three stages: a first load, a second load after its text has changed,
// and a cleanup.
TEST_F(LayoutReader, TheResourceFileGivesFontsLooksAndTheCursorAndIsReadOnceUntilCleanedUp)
{
    Write("Menu.xml", R"(<menusystem>
        <font name="Small" file="GUI\Fonts\Arial_20.fnt"/>
        <cursor texture="GUI\Textures\mouseHigh.png" size="24,24"/>
        <look name="Item"><state name="selected" textColor="1,2,3,4" plain="true" imageColor="9,9,9,9"/></look>
    </menusystem>)");
    VGUIManager& manager = VGUIManager::GlobalManager();
    ASSERT_TRUE(manager.LoadResourceFile("Menu.xml"));
    // Held as a reference, so the checks after the second load and after the cleanup see the
    // manager's current resources.
    const VGUIResources& resources = manager.GetResources();
    // Both calls must give the same pointer: the font found by name and the one loaded by path are
    // a single shared object.
    EXPECT_EQ(resources.FindFont("small"), manager.LoadFont("GUI\\Fonts\\Arial_20.fnt"));
    ASSERT_NE(resources.FindLook("ITEM"), nullptr);
    const VControlLook::State& selected = resources.FindLook("Item")->Get(VWindowState::Selected);
    EXPECT_EQ(selected.m_textColor, VColorRef(1, 2, 3, 4));
    // The selected state names no texture, yet "plain" with an image colour is enough for a face;
    // the normal state is given nothing and has none.
    EXPECT_TRUE(selected.HasFace());
    EXPECT_FALSE(resources.FindLook("Item")->Get(VWindowState::Normal).HasFace());
    ASSERT_NE(resources.GetCursor(), nullptr);
    EXPECT_EQ(resources.GetCursorSizeX(), 24.0f);
    // The test never hands the context a cursor; it takes the one from the resources.
    EXPECT_EQ(m_spContext->GetCursor(), resources.GetCursor());

    // The new text has no look in it, so the look found after the second load can only come from
    // the first. That second load still returns true.
    Write("Menu.xml", "<menusystem/>");
    ASSERT_TRUE(manager.LoadResourceFile("Menu.xml"));
    EXPECT_NE(resources.FindLook("Item"), nullptr) << "a loaded file is not read again";
    // Drops the looks and empties the list of loaded files, while the manager itself stays
    // initialised.
    manager.CleanupResources();
    EXPECT_EQ(resources.FindLook("Item"), nullptr);
    EXPECT_TRUE(manager.GetLoadedResources().empty());
}

// A failed load must leave earlier resources alone and add none of its own, even when the error
// lies deep inside an element that began well.
TEST_F(LayoutReader, ABadResourceFileIsReportedOnceAndChangesNothing)
{
    // Loaded first, as the state that has to survive each bad file below.
    Write("Menu.xml", R"(<menusystem><look name="Kept"/></menusystem>)");
    VGUIManager& manager = VGUIManager::GlobalManager();
    ASSERT_TRUE(manager.LoadResourceFile("Menu.xml"));
    const struct
    {
        const char* m_szWhat;
        const char* m_szText;
    } cases[] = {
        {"not XML", "<menusystem"},
        {"another root", "<dialog/>"},
        {"a font without a file", R"(<menusystem><font name="A"/></menusystem>)"},
        {"a look without a name", R"(<menusystem><look/></menusystem>)"},
        {"a look of an unknown font",
         R"(<menusystem><look name="B"><state name="all" font="None"/></look></menusystem>)"},
        {"a cursor without a texture", R"(<menusystem><cursor size="1,1"/></menusystem>)"},
        {"a bad cursor size", R"(<menusystem><cursor texture="a.png" size="big"/></menusystem>)"},
        {"an unknown element", R"(<menusystem><colour/></menusystem>)"},
    };
    int iCase = 0;
    for (const auto& c : cases) {
        const std::string file = "BadMenu" + std::to_string(iCase++) + ".xml";
        Write(file, c.m_szText);
        m_log.Clear();
        EXPECT_FALSE(manager.LoadResourceFile(file.c_str())) << c.m_szWhat;
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1) << c.m_szWhat;
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "GUI resource file '" + file + "'"), 1)
            << c.m_szWhat;
        EXPECT_NE(manager.GetResources().FindLook("Kept"), nullptr) << c.m_szWhat;
        // Only the row with the unknown font defines "B". That look has a valid name and fails on
        // its state, so it must not be registered half read.
        EXPECT_EQ(manager.GetResources().FindLook("B"), nullptr) << c.m_szWhat;
    }
    // Drops the last row's warning, which would otherwise make the count 2. A file that does not
    // exist then fails like a bad one, with false and one warning.
    m_log.Clear();
    EXPECT_FALSE(manager.LoadResourceFile("NoSuchMenu.xml"));
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
}

} // namespace
