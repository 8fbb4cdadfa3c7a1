// A passenger: an animated character whose own controller takes him to the stops and aboard. His
// appearance file also names the fare he pays; he carries nothing, casts a shadow, turns to his
// controller's steering (but not while paying at the driver), pays or shows his card at the fare
// box and, standing in a vehicle, is carried with it. The entity loader makes it from a passenger
// spawn message.
#pragma once

#include "game/population/AnimatedCharacter_cl.h"

class PassengerAIController;

class Passenger : public AnimatedCharacter_cl
{
    V_DECLARE_TYPE(Passenger)

public:
    // m_iPassengerType: the fare class the driver charges.
    enum Type
    {
        TYPE_ADULT,
        TYPE_YOUTH,
        TYPE_SENIOR,
        TYPE_DISABLED,
        TYPE_MEDICAL
    };

    Passenger();
    ~Passenger() override;

    void InitFunction() override;
    void DeInitFunction() override;
    void ThinkFunction() override;
    // The walker's keys and "type".
    void LoadAppearance() override;
    // No turning while he pays; at the fare box his card or his money.
    void UpdateAnimation() override;

    PassengerAIController* GetPassengerController() const;

    int m_iPassengerType = TYPE_ADULT;

protected:
    void StartController() override;

private:
    // Standing in a vehicle: aboard and on his feet, or standing anywhere, but not in his seat.
    bool IsRiding() const;
    void PlayFareBox();
};
