/*
 * The base start comes first; sensing and arrival radius are set only if it took hold.
 */
#include "game/population/PassengerAIController.h"

void PassengerAIController::Start(VisBaseEntity_cl* pPassenger, const int* pKind, PathPoint* pStart)
{
    m_pCharacter = pPassenger;
    CharacterAIController::Start(pStart, pKind, nullptr, pPassenger);
    if (!m_bStarted)
        return;
    SetWalkerSensing();
    m_fArrivalRadius = ARRIVAL_RADIUS;
}
