// A vehicle the player can drive. Until the vehicles are built it holds what the game reads of
// the one the player sits in: how fast it goes and how fast its data lets it go.
#pragma once

class VehicleBase
{
public:
    float m_fSpeed = 0.0f; // metres per second along its forward axis, negative in reverse
    float maxSpeed = 0.0f; // km/h, its vehicle data's top speed
};
