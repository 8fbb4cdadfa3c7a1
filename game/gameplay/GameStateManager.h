// Holds the player's current game state: builds a fresh one for a new game or reads one from a
// save, gives a new game its start values and puts the camera at the start when the world has
// loaded, and while a game runs copies the clock into the state and keeps the vehicles' overall
// dirt status.
#pragma once

#include "game/core/Manager.h"

#include <string>

class VEventSet;
class GameState;
class Variable;

class GameStateManager : public Manager<GameStateManager>
{
public:
    static constexpr const char* AUTOSAVE_NAME = "Autosave.sav";

    // The vehicles whose dirt makes up the status, then one that is kept but not counted, then
    // the status itself.
    enum DirtVariable
    {
        DIRT_PICKUP,
        DIRT_VAN,
        DIRT_NEOPLAN,
        DIRT_NEOPLAN_ARTICULATED,
        DIRT_TROLLEY_BUS,
        DIRT_TROLLEY_ARTICULATED_BUS,
        DIRT_SCHOOLBUS,
        DIRT_MEAN_COUNT,
        DIRT_NOVA = DIRT_MEAN_COUNT,
        DIRT_STATUS,
        DIRT_VARIABLE_COUNT
    };

    static const VEventSet& GetEvents();

    ~GameStateManager() override;

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    void NewGame();
    // False, with a warning, when the file is missing, of a refused version, short or corrupt;
    // the current state then stays.
    bool LoadGame(const char* szPath);
    bool LoadAutosave();
    // The current state with the engine's archive version first; false (the old file stays
    // whole) when there is no state or the file cannot be written.
    bool SaveGame(const char* szPath) const;

    // At the game's end: no current state, and no pointer into the one deleted.
    void DeleteState() { ReplaceState(nullptr); }

    void ApplyNewGameValues();
    void BindDirtVariables();
    void UpdateDirtStatus();
    void PrintVariables() const;
    // The listing of every variable on the screen each frame, on and off.
    void ToggleVariableListing() { m_bPrintVariables = !m_bPrintVariables; }

    // The current game state, owned; none before a game starts and after it ends.
    GameState* m_pGameState = nullptr;
    Variable* m_pDirtVariables[DIRT_VARIABLE_COUNT] = {};
    bool m_bPrintVariables = false;

private:
    void ReplaceState(GameState* pState);
    void OnSceneLoaded();
    void OnUpdate();
    void PlaceMainCamera() const;
};
