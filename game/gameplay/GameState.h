// The player's persistent state: where a game starts, the vehicles he owns and his credits.
// Created fresh by a new game or read from a save, owned by the game-state manager.
#pragma once

#include <string>
#include <vector>

struct VehicleState
{
    std::string vehicleName;
    float position[4] = {0, 0, 0, 1};
    float direction[4] = {0, 0, 0, 1};
};

// Whether the player has found one of the city's locations.
struct LocationState
{
    unsigned int m_iLocationID = 0;
    bool m_bDiscovered = false;
};

class GameState
{
public:
    float m_vStartPosition[4] = {0, 0, 0, 1};
    float m_vStartDirection[4] = {1, 0, 0, 1};
    std::vector<VehicleState> m_VehicleStates;
    std::vector<LocationState> m_LocationStates;
    float m_fTimeOfDay = 0.5f;
    float m_fCredits = 0.0f;
    int m_iCoffeeCount = 0;
    int m_iFuseCount = 0;
    int m_iVBeltCount = 0;
};
