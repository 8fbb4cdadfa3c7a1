// The load and save pages, made directly from their layouts (nothing in the menus leads to them):
// the save files in the slots, loading one, naming a new save, names that would leave the saves
// folder, and a save that writes nothing saying so.
#include "engine/gui/VEditControl.h"
#include "engine/gui/VGUIKeys.h"
#include "engine/gui/VGUIManager.h"
#include "game/gameplay/GameStateManager.h"
#include "game/ui/LoadGameMenu.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/SaveGameMenu.h"
#include "game/ui/WindowProtocol.h"
#include "tests/game_ui/MenuFixture.h"

#include <filesystem>
#include <fstream>

namespace {

// Drives the load and save pages without the menus that would normally surround them. Create
// builds a page from its layout and keeps it in m_spDialog, Click and DoubleClick hand it item
// events made by hand, and the tests then look at its slots, its dialog result and the files in
// the saves folder. The slots are filled while the page is made, so save files have to be there
// before Create. A save needs a running game state, which is why tests that expect a written file
// call NewGame first.
class SaveLoadMenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // ProvideSave opens its files with an ofstream, which does not create missing folders. The
        // base SetUp runs before this, as the path comes from the GameManager.
        std::filesystem::create_directories(SavesFolder());
        InterfaceManager::Instance().LoadMenuSystem();
    }
    void TearDown() override
    {
        // The page is let go before the base class takes down what it was built on.
        m_spDialog = nullptr;
        MenuFixture::TearDown();
    }
    static std::filesystem::path SavesFolder()
    {
        std::string folder = GameManager::Instance().m_szSavesFolder;
        // Outside Windows std::filesystem takes a backslash for an ordinary character of a name,
        // so the separators are turned round first.
        std::replace(folder.begin(), folder.end(), '\\', '/');
        return folder;
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when this returns.
    static void ProvideSave(const char* szName) { std::ofstream(SavesFolder() / szName) << "save"; }
    template <class T> T& Create(const char* szFile)
    {
        VDialog* dialog = VGUIManager::GlobalManager().CreateDialogInstance(
            WindowProtocol::LayoutPath(szFile).c_str(), InterfaceManager::Instance().GetContext());
        // The caller only gets a reference; this pointer is what holds the page. A second Create
        // in the same test would give up the first page.
        m_spDialog = dialog;
        EXPECT_TRUE(dialog && dialog->IsOfType(&T::s_Type)) << szFile;
        return *static_cast<T*>(dialog);
    }
    static void Click(VDialog& dialog, const char* szControl)
    {
        VItemEvent event;
        event.m_pDialog = &dialog;
        event.m_pItem = dialog.FindControl(szControl);
        event.m_iButtons = VGUIUserInfo_t::BUTTON_LEFT;
        dialog.OnItemClicked(&event);
    }
    static void DoubleClick(VDialog& dialog, const char* szControl)
    {
        VItemEvent event;
        event.m_pDialog = &dialog;
        event.m_pItem = dialog.FindControl(szControl);
        dialog.OnItemDoubleClicked(&event);
    }

    VSmartPtr<VDialog> m_spDialog;
};

TEST_F(SaveLoadMenuTest, TheLoadPageFillsItsSlotsWithTheSaveFilesAndLoadsTheChosenOne)
{
    GameStateManager::Instance().NewGame();
    ASSERT_TRUE(SaveGameMenu::SaveSlot("Evening"));
    // Sits in the same folder but must not take the second slot.
    ProvideSave("notes.txt");
    LoadGameMenu& menu = Create<LoadGameMenu>("\\Dialog_LoadGame.xml");
    EXPECT_TRUE(menu.m_slots[0].used);
    EXPECT_EQ(menu.m_slots[0].control->GetText(), "Evening");
    EXPECT_FALSE(menu.m_slots[1].used) << "only .sav files fill slots";

    // Cleared beforehand, so that the flag found set below can only come from the click.
    GameManager::Instance().m_iFlags &= ~GameManager::FLAG_LOAD_REQUESTED;
    Click(menu, "LOAD_GAME");
    EXPECT_EQ(menu.GetDialogResult(), 0) << "nothing is selected yet";
    Click(menu, "SLOT_1");
    // Control names count from 1 and the slots from 0, so SLOT_1 is index 0.
    EXPECT_EQ(menu.m_slots.GetSelected(), 0);
    EXPECT_TRUE(menu.m_slots[0].control->IsSelected());
    Click(menu, "LOAD_GAME");
    // The page only asks for the load: it raises the flag and leaves the menus to close.
    EXPECT_TRUE(GameManager::Instance().m_iFlags & GameManager::FLAG_LOAD_REQUESTED);
    EXPECT_TRUE(InterfaceManager::Instance().IsClosePending());
}

TEST_F(SaveLoadMenuTest, MoreThanTenSavesFillOnlyTheTenSlots)
{
    // Twelve files, Save0 to Save11, are two more than there are slots.
    for (int i = 0; i < 12; ++i)
        ProvideSave(("Save" + std::to_string(i) + ".sav").c_str());
    LoadGameMenu& menu = Create<LoadGameMenu>("\\Dialog_LoadGame.xml");
    for (int i = 0; i < SaveSlotList::SLOT_COUNT; ++i)
        EXPECT_TRUE(menu.m_slots[i].used) << i;
}

TEST_F(SaveLoadMenuTest, ANameTypedIntoAFreeSlotShowsThereAndEscapeLeavesTheSlotAsItWas)
{
    SaveGameMenu& menu = Create<SaveGameMenu>("\\Dialog_SaveGame.xml");
    ASSERT_NE(menu.m_pEditName, nullptr);
    EXPECT_FALSE(menu.m_pEditName->IsVisible());
    // The edit field takes the place of the third slot, index 2: the slot's own control is hidden,
    // and saving and the other slots are blocked until the entry ends.
    DoubleClick(menu, "SLOT_3");
    EXPECT_TRUE(menu.m_pEditName->IsVisible() && menu.m_pEditName->IsEnabled());
    EXPECT_FALSE(menu.m_slots[2].control->IsVisible());
    EXPECT_FALSE(menu.FindControl("SAVE_GAME")->IsEnabled());
    EXPECT_FALSE(menu.m_slots[0].control->IsEnabled());
    EXPECT_EQ(menu.m_pEditName->GetPosY(), menu.m_slots[2].control->GetPosY());

    menu.m_pEditName->SetEditText("Morning");
    // RETURN takes the name into both the slot's text and its stored name, then undoes what the
    // double click had blocked.
    menu.OnKeyPressed(VGUIKeys::RETURN);
    EXPECT_EQ(menu.m_slots[2].control->GetText(), "Morning");
    EXPECT_EQ(menu.m_slots[2].name, "Morning");
    EXPECT_TRUE(menu.m_slots[2].control->IsVisible());
    EXPECT_TRUE(menu.FindControl("SAVE_GAME")->IsEnabled());
    EXPECT_TRUE(menu.m_slots[0].control->IsEnabled());
    EXPECT_FALSE(menu.m_pEditName->IsVisible());

    // Read from the page, so the test does not depend on what a free slot shows.
    const std::string before = menu.m_slots[4].control->GetText();
    DoubleClick(menu, "SLOT_5");
    menu.m_pEditName->SetEditText("Never");
    menu.OnKeyPressed(VGUIKeys::ESCAPE);
    EXPECT_EQ(menu.m_slots[4].control->GetText(), before);
    EXPECT_TRUE(menu.m_slots[4].name.empty());
    EXPECT_EQ(menu.GetDialogResult(), 0) << "Escape during the entry closed the page";
}

TEST_F(SaveLoadMenuTest, ANameThatWouldLeaveTheSavesFolderIsRefused)
{
    GameStateManager::Instance().NewGame();
    SaveGameMenu& menu = Create<SaveGameMenu>("\\Dialog_SaveGame.xml");
    // Both kinds of separator, the parent folder by itself and a drive prefix, since each of them
    // can lead a path away from the folder.
    for (const char* name : {"../Outside", "..\\Outside", "sub/Inside", "sub\\Inside", "..", "C:Drive", ""}) {
        SCOPED_TRACE(name);
        DoubleClick(menu, "SLOT_1");
        menu.m_pEditName->SetEditText(name);
        menu.OnKeyPressed(VGUIKeys::RETURN);
        EXPECT_TRUE(menu.m_pEditName->IsVisible()) << "the entry took the name";
        EXPECT_TRUE(menu.m_slots[0].name.empty());
        // Ends the refused entry, so the next name starts again from a double click on a free
        // slot.
        menu.OnKeyPressed(VGUIKeys::ESCAPE);
        // Saving by name refuses as well, without the edit field in front of it. A game is
        // running, so the refusal comes from the name.
        EXPECT_FALSE(SaveGameMenu::SaveSlot(name));
    }
    EXPECT_FALSE(std::filesystem::exists(SavesFolder().parent_path() / "Outside.sav"));
    EXPECT_FALSE(std::filesystem::exists(SavesFolder() / "sub"));
    // The counter-check: an ordinary name is saved under the same conditions.
    EXPECT_TRUE(SaveGameMenu::SaveSlot("Evening"));
}

TEST_F(SaveLoadMenuTest, SaveGameThatWritesNothingSaysSoAndKeepsThePage)
{
    SaveGameMenu& menu = Create<SaveGameMenu>("\\Dialog_SaveGame.xml");
    // Sets the name directly, past the edit field, because only the saving matters here.
    menu.m_slots.SetName(0, "Evening");
    menu.m_slots.Select(0);
    bool told = false;
    // Queued before the click, as the message box is answered while that click is still being
    // handled.
    Script().Call([&](IVGUIContext&, VDialog& dialog) {
        told = &dialog == MessageWindow::s_pInstance &&
               Control(MessageWindow::s_pInstance, "TEXT")->GetText() == GameString("SaveGameFailed");
    });
    Script().Click("OK");
    Click(menu, "SAVE_GAME"); // no game state: there is nothing to write
    EXPECT_TRUE(told);
    EXPECT_EQ(menu.GetDialogResult(), 0);
    EXPECT_FALSE(std::filesystem::exists(SavesFolder() / "Evening.sav"));

    // The same click on the same page now has something to write, so the result turns from 0 to 1
    // and the file appears.
    GameStateManager::Instance().NewGame();
    Click(menu, "SAVE_GAME");
    EXPECT_EQ(menu.GetDialogResult(), 1);
    EXPECT_TRUE(std::filesystem::exists(SavesFolder() / "Evening.sav"));
}

} // namespace
