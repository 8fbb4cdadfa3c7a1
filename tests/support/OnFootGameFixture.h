// A new game of the sample city started from the menu, headless through the game module, with
// the player on foot at home and his keyboard; W is let go after each test.
#pragma once

#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/Player.h"
#include "support/GameFixture.h"

class OnFootGameFixture : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
        StartNewGameFromMenu();
        Run();
        ASSERT_NE(Character(), nullptr);
    }
    void TearDown() override
    {
        Keyboard().SetKeyDown(VKEY_W, false);
        GameFixture::TearDown();
    }
    static Player& ThePlayer() { return *GameManager::Instance().m_pPlayer; }
    static KeyControlledCharacter* Character() { return ThePlayer().GetCharacter(); }
    static VKeyboard& Keyboard() { return VInputDeviceManager::Instance().GetKeyboard(); }
    static int KeyOf(int iGroup, int iAction)
    {
        return InputManager::Instance().GetAction(iGroup, iAction)->control1.code;
    }
};
