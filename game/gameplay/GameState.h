// The player's persistent state: where a game starts, the vehicles and places he owns and has
// found, his credits and consumables, every game variable, the wheel caps, the sunglasses, the
// time of day and the reward flags. Created fresh by a new game or read from a save, owned by
// the game-state manager; the rest of the game reads and changes it in place.
#pragma once

#include "game/gameplay/Sunglass.h"
#include "game/gameplay/Variable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VArchive;

// One of the player's own vehicles, spawned where it was left when a game starts.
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
    static constexpr int WHEEL_CAP_COUNT = 70;
    static constexpr int NO_SUNGLASS = -1;

    // A state for a new game (not loaded) reads the variable catalogue; one for a save starts
    // empty and is filled by Serialize.
    explicit GameState(bool bLoaded);
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Fields 2 to 24 of a save, in the archive's direction. A read sets the archive's failure
    // flag when the record is short or does not hold together; the caller then drops the state.
    void Serialize(VArchive& ar);

    // Sets a loaded placement, time of day or credits that lies outside its range back to a
    // fresh state's value; names those it set back, or gives an empty text.
    std::string KeepValuesInRange();

    Variable* FindVariable(const char* szName) const;
    void LoadVariables();

    void SetWheelCapCollected(int iIndex);
    bool HasSunglass(const char* szDesc) const;
    // A save's reward flags, waiting in the state until the reward lists exist to take them.
    void ApplyRewardFlags();
    void ApplyRewardObjectFlags();

    bool m_bLoaded;
    float m_vStartPosition[4] = {0, 0, 0, 1};
    float m_vStartDirection[4] = {0, 0, 0, 1};
    std::vector<VehicleState> m_VehicleStates;
    std::vector<LocationState> m_LocationStates;
    std::vector<std::unique_ptr<Variable>> m_Variables;
    int m_iWheelCaps[WHEEL_CAP_COUNT] = {};
    std::vector<Sunglass> m_Sunglasses; // in order of purchase
    int m_iWornSunglass = NO_SUNGLASS;
    float m_fTimeOfDay = 0.0f;
    float m_fCredits = 0.0f;
    int m_iCoffeeCount = 0;
    int m_iFuseCount = 0;
    int m_iVBeltCount = 0;
    std::vector<uint8_t> m_PendingRewardFlags;
    std::vector<uint8_t> m_PendingRewardObjectFlags;

private:
    void ExchangeVariables(VArchive& ar);
    void RaiseFuelMinimum();
};
