#include "game/population/Player.h"

#include "engine/core/VisEntityManager.h"

Player::~Player()
{
    if (m_pCharacter)
        VisEntityManager::Instance().RemoveEntity(m_pCharacter);
}
