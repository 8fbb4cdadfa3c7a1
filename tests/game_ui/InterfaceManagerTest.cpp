// The interface manager's closes: asked for by a menu, applied later, and never left behind
// when the interface goes.
#include "game/ui/InterfaceManager.h"

#include "engine/gui/VGUIManager.h"
#include "support/GameFixture.h"

namespace {

class InterfaceManagerTest : public GameFixture
{
};

TEST_F(InterfaceManagerTest, DeInitAppliesAPendingCloseBeforeItLetsTheContextGo)
{
    InterfaceManager& ui = InterfaceManager::Instance();
    int shown = 0;
    VGUIScriptedDriver player;
    player.Call(CountMenuAndLeave(shown));
    ui.OpenMainMenu();
    ASSERT_EQ(shown, 1);
    ASSERT_FALSE(VGUIManager::GlobalManager().GetLoadedResources().empty());
    ui.DeInit();
    EXPECT_TRUE(VGUIManager::GlobalManager().GetLoadedResources().empty())
        << "the menu system's resources outlived the interface";
    EXPECT_FALSE(ui.IsClosePending());
    EXPECT_FALSE(InterfaceManager::IsGUIContextActive());
}

} // namespace
