/*
 * Carries a window from opening to closing and keeps pause, input mode, HUD and open bit in step
 * with it. Open in the header calls Prepare, then CreateDialog, and then either Abandon or
 * ShowModal. Close runs from a window's handler while its modal show is still going, and
 * LeaveModal follows once that show returns. s_iModalDepth links them: it tells whether another
 * window lies beneath, which decides if the game resumes and the HUD returns.
 */
#include "game/ui/WindowProtocol.h"

#include "engine/base/VMessageLog.h"
#include "engine/gui/IVGUIContext.h"
#include "engine/gui/VGUIManager.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputManager.h"
#include "game/population/Player.h"
#include "game/ui/Interface.h"
#include "game/ui/InterfaceManager.h"

int WindowProtocol::s_iModalDepth = 0;

namespace {

// The compiler takes the delete through the reference-counting base for a delete at an offset.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
void Discard(VDialog* pDialog)
{
    // Takes a reference and drops it at the end of the scope, which deletes a dialog that nothing
    // else holds.
    const VSmartPtr<VDialog> drop(pDialog);
}
#pragma GCC diagnostic pop

} // namespace

WindowProtocol::Opening WindowProtocol::Prepare(const WindowVariation& variation)
{
    GameManager& game = GameManager::Instance();
    InterfaceManager& ui = InterfaceManager::Instance();
    // Input mode and pause state are recorded before the steps below change them, since Abandon
    // goes by these values.
    Opening opening{variation, InputManager::Instance().inputMode, game.IsPaused(), false};
    // The row picks whether the pause comes before or after the menu system and screen; exactly
    // one of the two calls runs.
    if (variation.pausesBeforeMenuSystem)
        Pause(variation.pause);
    if (variation.loadsMenuSystem)
        ui.LoadMenuSystem();
    ShowScreen(variation.screen);
    if (!variation.pausesBeforeMenuSystem)
        Pause(variation.pause);
    if (variation.changesInputMode)
        InputManager::Instance().inputMode = InputManager::INPUT_MODE_WINDOW;
    if (variation.hidesHUD && game.m_pPlayer) {
        HidePlayerHUD(game.m_pPlayer);
        // Set only when the HUD was hidden here, so Abandon does not show one that this opening
        // left alone.
        opening.hidHUD = true;
    }
    SetOpenBit(variation.openBit, true);
    return opening;
}

void WindowProtocol::Abandon(const Opening& opening)
{
    GameManager& game = GameManager::Instance();
    // A game that was already paused before the opening stays paused.
    if (!opening.wasPaused)
        Resume(opening.variation.pause);
    InputManager::Instance().inputMode = opening.previousInputMode;
    // At a depth above 0 a window is still open beneath, so the HUD stays hidden.
    if (opening.hidHUD && game.m_pPlayer && s_iModalDepth == 0)
        ShowPlayerHUD(game.m_pPlayer);
    SetOpenBit(opening.variation.openBit, false);
    InterfaceManager& ui = InterfaceManager::Instance();
    if (s_iModalDepth == 0) {
        // Nothing is open: the menu system goes with the screens at the next run call.
        ui.m_bMenuOpen = false;
        ui.CloseDialog(nullptr);
    }
}

void WindowProtocol::LeaveModal(const WindowVariation& variation)
{
    // Lowered first, so that 0 below means no other window is open. Only the variation is used, as
    // the window itself may be gone by now.
    --s_iModalDepth;
    GameManager& game = GameManager::Instance();
    if (variation.showsHUDAfterwards && game.m_pPlayer && s_iModalDepth == 0)
        ShowPlayerHUD(game.m_pPlayer);
    SetOpenBit(variation.openBit, false);
}

void WindowProtocol::Close(Interface* pWindow, const WindowVariation& variation)
{
    // The depth still counts the closing window here: at 1 it is the last one and the game
    // resumes, at 2 one lies beneath and the game stays paused.
    InterfaceManager::Instance().CloseDialog(pWindow);
    // A window or menu still open beneath wants the game paused.
    if (s_iModalDepth <= 1)
        Resume(variation.pause);
    if (variation.changesInputMode)
        InputManager::Instance().inputMode = InputManager::INPUT_MODE_GAME;
}

void WindowProtocol::Pause(WindowVariation::Pause pause)
{
    GameManager& game = GameManager::Instance();
    if (pause == WindowVariation::PAUSE_GAME || pause == WindowVariation::PAUSE_GAME_AND_SOUNDS) {
        game.Pause(pause == WindowVariation::PAUSE_GAME_AND_SOUNDS);
    } else if (pause == WindowVariation::FUEL_WINDOW) {
        // The fuel window does not call GameManager's Pause; it sets its own flag and the blur,
        // and Resume has to take back the same two.
        game.m_iFlags |= FUEL_WINDOW_FLAG;
        game.SetPauseBlur(true);
    }
}

void WindowProtocol::Resume(WindowVariation::Pause pause)
{
    GameManager& game = GameManager::Instance();
    if (pause == WindowVariation::FUEL_WINDOW) {
        game.m_iFlags &= ~FUEL_WINDOW_FLAG;
        game.SetPauseBlur(false);
    } else if (pause != WindowVariation::NO_PAUSE) {
        game.Resume();
    }
}

void WindowProtocol::SetOpenBit(int iBit, bool bSet)
{
    Player* player = GameManager::Instance().m_pPlayer;
    // The bits live in the player, so without one there is nothing to mark; a zero bit means the
    // window has none.
    if (!player || !iBit)
        return;
    player->m_iModeFlags = bSet ? (player->m_iModeFlags | iBit) : (player->m_iModeFlags & ~iBit);
}

std::string WindowProtocol::LayoutPath(const char* szFile)
{
    // szFile brings its own leading backslash: with the language "English", "\Dialog_Settings.xml"
    // gives "GUI\Dialogs\English\Dialog_Settings.xml".
    return "GUI\\Dialogs\\" + GameManager::Instance().m_szLanguage + szFile;
}

Interface* WindowProtocol::CreateDialog(const char* szFile, const VType* pType)
{
    IVGUIContext* context = InterfaceManager::Instance().GetContext();
    if (!context)
        return nullptr;
    const std::string path = LayoutPath(szFile);
    VDialog* dialog = VGUIManager::GlobalManager().CreateDialogInstance(path.c_str(), context, nullptr, 0);
    // The type is checked before the casts here and in Open, which do no check of their own; a
    // layout that makes another class ends as null, and Open then calls Abandon.
    if (dialog && !dialog->IsOfType(pType)) {
        VMessageLog::Warning("%s does not make a %s", path.c_str(), pType->m_szName);
        Discard(dialog);
        return nullptr;
    }
    return static_cast<Interface*>(dialog);
}

void WindowProtocol::ShowModal(Interface* pWindow, const WindowVariation& variation)
{
    EnterModal();
    // The context is not null here, because CreateDialog has already needed it to make the window.
    InterfaceManager::Instance().GetContext()->ShowDialogModal(pWindow);
    LeaveModal(variation);
}

bool WindowProtocol::ShowKept(Interface* pWindow, const WindowVariation& variation)
{
    if (!pWindow)
        return false;
    // A kept menu skips Prepare and the modal show, so pause, input mode, HUD, open bit and depth
    // are left as they are.
    ShowScreen(variation.screen);
    pWindow->SetStatus(Interface::STATUS_ENABLED, true);
    pWindow->SetStatus(Interface::STATUS_VISIBLE, true);
    if (IVGUIContext* context = pWindow->GetContext())
        context->SetFocus(pWindow);
    return true;
}

void WindowProtocol::ShowScreen(WindowVariation::Screen screen)
{
    // A variation with neither of these screens leaves the display unchanged.
    InterfaceManager& ui = InterfaceManager::Instance();
    if (screen == WindowVariation::START_SCREEN)
        ui.ShowMenuStartScreen();
    else if (screen == WindowVariation::BACKGROUND_SCREEN)
        ui.ShowMenuBackground();
}
