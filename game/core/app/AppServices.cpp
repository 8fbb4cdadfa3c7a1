/*
 * Answers questions about the running game by asking the manager that holds the answer, and keeps
 * no state of its own. The player, the character and the scene manager may each be absent: the
 * pointer getter then gives null, and zone loading does nothing.
 */
#include "game/core/AppServices.h"

#include "game/core/app/EntityLoader.h"
#include "game/core/app/GameManager.h"
#include "game/core/app/SceneManager.h"
#include "game/gameplay/ConversationManager.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/Player.h"
#include "game/ui/InterfaceManager.h"

bool AppServices::IsMenuOpen()
{
    return InterfaceManager::Instance().m_bMenuOpen;
}

VisBaseEntity_cl* AppServices::PlayerCharacter()
{
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    return pPlayer ? pPlayer->m_pCharacter.Get() : nullptr;
}

bool AppServices::PlayerHeadBone(glm::mat4& out)
{
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    const KeyControlledCharacter* pCharacter = pPlayer ? pPlayer->GetCharacter() : nullptr;
    // A negative index means there is no head bone to read. On false the caller's matrix is left
    // untouched.
    if (!pCharacter || pCharacter->m_iHeadBone < 0)
        return false;
    out = pCharacter->GetHeadBoneMatrix();
    return true;
}

bool AppServices::IsConversationRunning()
{
    return ConversationManager::Instance().IsConversationRunning();
}

void AppServices::LoadNearbyZones(bool bShowProgress)
{
    if (g_pSceneManager)
        g_pSceneManager->LoadNearbyZones(bShowProgress);
}

VehicleBaseData* AppServices::CurrentVehicleData()
{
    return EntityLoader::m_pCurrentVehicleData;
}
