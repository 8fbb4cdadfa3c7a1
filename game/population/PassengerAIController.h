// Stand-in: the controller of a passenger: it will walk him to a stop, aboard, to a seat and off again; for
// now it binds him to his start point as a walker.
#pragma once

#include "game/population/CharacterAIController.h"

class PassengerAIController : public CharacterAIController
{
public:
    static constexpr float ARRIVAL_RADIUS = 75.0f;

    PassengerAIController() { m_iSecondTag = TAG_PASSENGER; }

    using AIController::Start;
    // The passenger becomes the controller's character, and the controller is started at the
    // point with a walker's sensing; nothing more when it does not attach.
    void Start(VisBaseEntity_cl* pPassenger, const int* pKind, PathPoint* pStart);
};
