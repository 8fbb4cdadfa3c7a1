// Holds the player's current game state and keeps it up to date during a game. Until
// its own behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "game/core/Manager.h"

class VEventSet;
class GameState;

class GameStateManager : public Manager<GameStateManager>
{
public:
    static const VEventSet& GetEvents();

    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // The current game state, owned; none before a game starts.
    GameState* m_pGameState = nullptr;
};
