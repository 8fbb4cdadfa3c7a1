#include "game/gameplay/GameStateManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/SceneManager.h"
#include "game/gameplay/GameState.h"

const VEventSet& GameStateManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnUpdateSceneFinished, &VisEngineEvents::OnWorldDeInit};
    return events;
}

void GameStateManager::DeInit()
{
    DeregisterEvents();
    delete m_pGameState;
    m_pGameState = nullptr;
}

void GameStateManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData->m_pSender != &VisEngineEvents::OnAfterSceneLoaded)
        return;
    // The camera starts where the game state starts, with the city around it loaded.
    const GameState fresh;
    const GameState& state = m_pGameState ? *m_pGameState : fresh;
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(state.m_vStartPosition);
    if (g_pSceneManager)
        g_pSceneManager->LoadNearbyZones(true);
}
