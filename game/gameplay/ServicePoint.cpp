/*
 * Offer runs once a frame and uses IsInReach to keep the hint up and to report the use action;
 * m_bInReach remembers the previous frame, so the string table is loaded once per visit.
 */
#include "game/gameplay/ServicePoint.h"

#include "engine/core/VisObject3D_cl.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputManager.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/Player.h"

#include <cmath>
#include <tinyxml.h>

// The key is kept as a pointer, so the caller's text must outlive this object, as a literal does.
ServicePoint::ServicePoint(float fReach, const char* szHintKey) : m_fReach(fReach), m_szHintKey(szHintKey) {}

bool ServicePoint::IsInReach(const VisObject3D_cl& point) const
{
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    const KeyControlledCharacter* pCharacter = pPlayer ? pPlayer->GetCharacter() : nullptr;
    if (!pCharacter)
        return false;
    const float* p = point.GetPosition();
    const float* c = pCharacter->GetPosition();
    return std::hypot(p[0] - c[0], p[1] - c[1]) <= m_fReach;
}

bool ServicePoint::Offer(const VisObject3D_cl& point)
{
    const bool bWasInReach = m_bInReach;
    m_bInReach = IsInReach(point);
    if (!m_bInReach)
        return false;
    if (!bWasInReach) {
        TiXmlDocument strings;
        StringTable::Load("Strings\\GameStrings.xml", strings);
        m_szHint = StringTable::GetString(strings, m_szHintKey);
    }
    GameManager::Instance().ShowMessage(m_szHint.c_str(), HINT_SECONDS, true);
    // A held action gives true on each frame it reads non-zero, not just on the first.
    return InputManager::Instance().GetActionValue(InputManager::GROUP_INTERACTION, INTERACTION_USE_ITEM) !=
           0.0f;
}
