// Stand-in: the controller of a passenger: it will walk him to a stop, aboard, to a seat and off again; for
// now it binds him to his start point as a walker.
#pragma once

#include "game/population/CharacterAIController.h"

class PassengerAIController : public CharacterAIController
{
public:
    static constexpr float ARRIVAL_RADIUS = 75.0f;

    // States: waiting at an access point, walking the network, then boarding and aboard.
    enum State
    {
        WAITING_OUTSIDE,
        MOVING_OUTSIDE,
        MOVE_TO_FRONT_DOOR,
        MOVE_TO_DRIVER,
        PAYING,
        MOVE_TO_SEAT,
        SITTING,
        MOVE_TO_REAR,
        MOVE_OUT
    };

    // m_iPayStep at the fare box: the "Pay" animation plays, then it has ended.
    static constexpr int PAY_STEP_PLAYING = 2;
    static constexpr int PAY_STEP_PAID = 3;

    PassengerAIController() { m_iSecondTag = TAG_PASSENGER; }

    using AIController::Start;
    // The passenger becomes the controller's character, and the controller is started at the
    // point with a walker's sensing; nothing more when it does not attach.
    void Start(VisBaseEntity_cl* pPassenger, const int* pKind, PathPoint* pStart);

    int m_iState = MOVING_OUTSIDE;
    bool m_bPays = false; // with money at the fare box, else with a card
    int m_iPayStep = 0;   // 0 to 3 at the fare box
};
