// A passenger: an animated character whose own controller takes him to the stops and aboard.
// The entity loader makes it from a passenger spawn message.
#pragma once

#include "game/population/AnimatedCharacter_cl.h"

class PassengerAIController;

class Passenger : public AnimatedCharacter_cl
{
    V_DECLARE_TYPE(Passenger)

public:
    Passenger();
    ~Passenger() override;

    PassengerAIController* GetPassengerController() const;
};
