#include "game/population/Passenger.h"

#include "game/population/PassengerAIController.h"

V_IMPLEMENT_TYPE(Passenger, AnimatedCharacter_cl)

Passenger::Passenger() : AnimatedCharacter_cl(std::make_unique<PassengerAIController>()) {}

Passenger::~Passenger() = default;

PassengerAIController* Passenger::GetPassengerController() const
{
    return static_cast<PassengerAIController*>(GetController());
}
