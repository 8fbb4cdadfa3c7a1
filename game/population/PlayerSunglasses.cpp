// The player's sunglasses: the pair the game state says he wears, on his character's head with its
// colour grading, and the selection mode in which he turns to the camera and tries his pairs on.
#include "game/population/Player.h"

#include "engine/base/VInputMap.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/input/InputManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/ui/GUITextContext.h"

namespace {

constexpr int NO_COLOUR_GRADING = 0;
// Where the selection's hint stands: its bottom box near the foot of the screen.
constexpr float HINT_HEIGHT = 0.9351852f;
constexpr float MESSAGE_LINE_WIDTH = 0.8f;

bool IsNavigationPressed(int iTrigger)
{
    const VInputMap* pMap = InputManager::Instance().navigationMap.get();
    return pMap && pMap->GetTrigger(iTrigger) != 0.0f;
}

void TurnAround(VisBaseEntity_cl& character)
{
    float euler[3];
    character.GetOrientation(euler);
    character.SetOrientation(euler[0] + 180.0f, euler[1], euler[2]);
}

void ShowHint(const char* szText)
{
    GameManager& game = GameManager::Instance();
    game.SetMessageText(szText, 0.0f, 0.0f);
    GUITextContext* pLine = game.m_spMessageContext.GetPtr();
    if (!pLine)
        return;
    pLine->m_fDuration = -1.0f;
    pLine->m_iOptions |= GUITextContext::OPTION_BOTTOM_BOX;
    pLine->m_fPosY = HINT_HEIGHT * float(VVideo::GetConfig().m_iYRes);
}

void ClearHint()
{
    GameManager& game = GameManager::Instance();
    game.SetMessageText(nullptr, 0.0f, 0.0f);
    if (GUITextContext* pLine = game.m_spMessageContext.GetPtr())
        pLine->m_fTextWidth = MESSAGE_LINE_WIDTH * float(VVideo::GetConfig().m_iXRes);
}

} // namespace

void Player::SetSunglasses()
{
    KeyControlledCharacter* pCharacter = GetCharacter();
    GameState* pState = GameStateManager::Instance().m_pGameState;
    if (!pCharacter || !pState)
        return;
    const int iWorn = pState->m_iWornSunglass;
    const bool bWorn = iWorn >= 0 && iWorn < static_cast<int>(pState->m_Sunglasses.size());
    const Sunglass* pPair = bWorn ? &pState->m_Sunglasses[static_cast<size_t>(iWorn)] : nullptr;
    pCharacter->AttachSunglasses(pPair);
    // The mode he already sees in stays as it is: applying the plain one again would put the
    // world's own tint and contrast back to the mode's at every camera change.
    GameManager& game = GameManager::Instance();
    const int iMode = pPair ? pPair->rendermode : NO_COLOUR_GRADING;
    if (iMode != game.m_iRenderMode)
        game.ApplyRenderMode(iMode);
}

void Player::UpdateSunglassesSelection()
{
    KeyControlledCharacter* pCharacter = GetCharacter();
    if (!(m_iModeFlags & MODE_SUNGLASSES_SELECTION) || !pCharacter)
        return;
    if (!pCharacter->m_bSelectionPose)
        EnterSunglassesSelection(*pCharacter);
    if (!InputManager::Instance().IsGameInputActive())
        return;
    if (IsNavigationPressed(InputManager::NAVIGATION_MOUSE_RIGHT)) {
        if (GameState* pState = GameStateManager::Instance().m_pGameState) {
            const int iNext = pState->m_iWornSunglass + 1;
            pState->m_iWornSunglass =
                iNext < static_cast<int>(pState->m_Sunglasses.size()) ? iNext : GameState::NO_SUNGLASS;
        }
        SetSunglasses();
    } else if (IsNavigationPressed(InputManager::NAVIGATION_MOUSE_LEFT)) {
        LeaveSunglassesSelection(*pCharacter);
    }
}

// He turns to face the camera behind him, which stops zooming, and is told how to choose.
void Player::EnterSunglassesSelection(KeyControlledCharacter& character)
{
    if (auto* pCamera = dynamic_cast<PlayerCamera*>(GameManager::Instance().m_pActiveCamera)) {
        pCamera->SetView(PlayerCamera::VIEW_OUTSIDE);
        pCamera->m_fYawOffset = 0.0f;
        pCamera->m_fPitchOffset = 0.0f;
        pCamera->m_fHeightOffset = Camera::EYE_HEIGHT;
        pCamera->Update();
        pCamera->m_iFlags |= Camera::FLAG_YIELD;
    }
    character.m_bSelectionPose = true;
    TurnAround(character);
    TiXmlDocument strings;
    StringTable::Load("Strings\\GameStrings.xml", strings);
    ShowHint(StringTable::GetString(strings, "SunglassSelection").c_str());
}

void Player::LeaveSunglassesSelection(KeyControlledCharacter& character)
{
    ClearHint();
    if (Camera* pCamera = GameManager::Instance().m_pActiveCamera)
        pCamera->m_iFlags &= ~Camera::FLAG_YIELD;
    TurnAround(character);
    character.m_bSelectionPose = false;
    m_iModeFlags &= ~MODE_SUNGLASSES_SELECTION;
}
