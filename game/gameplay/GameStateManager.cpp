/*
 * Owns the current GameState and takes it through a game. NewGame or LoadGame puts a state in
 * place, the scene-loaded event fills a fresh one with start values and sets the camera, and each
 * finished update copies the clock and recomputes the dirt status. Replacing a state goes through
 * ReplaceState, because the cached dirt pointers point into the state's own variables. A state has
 * to be in place before the world finishes loading, or that load sets neither start values nor
 * camera.
 */
#include "game/gameplay/GameStateManager.h"

#include "engine/base/VArchive.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/Vision.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/AppServices.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/Camera.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/LocationComponent.h"
#include "game/gameplay/SpawnPointComponent.h"

#include <algorithm>
#include <memory>

namespace {

// Indexed by DirtVariable, so both lists must keep the same order; entry 7 is left out of the mean
// and entry 8 receives the result.
constexpr const char* DIRT_VARIABLE_NAMES[GameStateManager::DIRT_VARIABLE_COUNT] = {
    "V_PickupDirty",     "V_VanDirty",
    "V_NeoplanDirty",    "V_NeoplanArticulatedDirty",
    "V_TrolleyBusDirty", "V_TrolleyArticulatedBusDirty",
    "V_ScoolbusDirty",   "V_NovaDirty",
    "V_DirtStatus"};
// Has to stay the reciprocal of DIRT_MEAN_COUNT, which is 7: counting in another vehicle means
// changing this too.
constexpr float DIRT_MEAN_FACTOR = 0.14285715f; // one seventh, as a float
constexpr const char* PLAYER_SPAWN = "housePlayer";
constexpr const char* PICKUP_SPAWN = "housePickup";
constexpr const char* PICKUP_VEHICLE = "Pickup";
constexpr const char* PLAYER_START_ENTITY = "playerStart";

// Where an object stands and looks; without one, the origin looking along x.
void Placement(const VisTypedEngineObject_cl* pOwner, float position[4], float direction[4])
{
    // The type test guards the cast, since an owner need not be an object with a placement.
    const auto* pObject = pOwner && pOwner->IsOfType(&VisObject3D_cl::s_Type)
                              ? static_cast<const VisObject3D_cl*>(pOwner)
                              : nullptr;
    const float origin[4] = {0, 0, 0, 1}, alongX[4] = {1, 0, 0, 1};
    std::copy_n(origin, 4, position);
    std::copy_n(alongX, 4, direction);
    if (pObject) {
        pObject->GetPosition(position);
        pObject->GetDirection(direction);
    }
}

} // namespace

const VEventSet& GameStateManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnUpdateSceneFinished, &VisEngineEvents::OnWorldDeInit};
    return events;
}

GameStateManager::~GameStateManager()
{
    delete m_pGameState;
}

void GameStateManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData->m_pSender == &VisEngineEvents::OnAfterSceneLoaded)
        OnSceneLoaded();
    else if (pData->m_pSender == &VisEngineEvents::OnUpdateSceneFinished)
        OnUpdate();
    // The world's unload leaves the state alone: the game's end deletes it.
}

// Takes ownership of pState, which may be null but must not be the state already held, since that
// one is deleted first. Without the rebinding the dirt pointers would still point at the old
// state's variables; with a null state they all become null.
void GameStateManager::ReplaceState(GameState* pState)
{
    delete m_pGameState;
    m_pGameState = pState;
    BindDirtVariables();
}

void GameStateManager::NewGame()
{
    ReplaceState(new GameState(false));
}

bool GameStateManager::LoadGame(const char* szPath)
{
    const char* szFile = szPath ? szPath : "";
    VArchive ar;
    if (!ar.OpenForLoading(szFile)) {
        VMessageLog::Warning("Couldn't open file! %s", szFile);
        return false;
    }
    int32_t iVersion = 0;
    ar >> iVersion;
    // Set before the validity check and Serialize run. A failed read skips both and ends at the
    // damage warning, not the version one.
    ar.SetLoadingVersion(iVersion);
    if (!ar.IsFailed() && !Vision::IsValidArchive(ar)) {
        VMessageLog::Warning("Incompatible archive version! %s", szFile);
        return false;
    }
    // Read aside: a short or corrupt save must not cost the player the game he has.
    auto pState = std::make_unique<GameState>(true);
    if (!ar.IsFailed())
        pState->Serialize(ar);
    if (ar.IsFailed()) {
        VMessageLog::Warning("Save game '%s' is damaged and was not loaded", szFile);
        return false;
    }
    if (const std::string refused = pState->KeepValuesInRange(); !refused.empty())
        VMessageLog::Warning("Save game '%s' holds values no game has, loaded as a new game has them: %s",
                             szFile, refused.c_str());
    // The old game is deleted only now, after the last return that can refuse the save.
    ReplaceState(pState.release());
    return true;
}

bool GameStateManager::LoadAutosave()
{
    // The strings are joined as they are, so the folder has to end with its separator.
    return LoadGame((GameManager::Instance().m_szSavesFolder + AUTOSAVE_NAME).c_str());
}

bool GameStateManager::SaveGame(const char* szPath) const
{
    if (!m_pGameState || !szPath)
        return false;
    VArchive ar;
    ar.OpenForSaving(szPath);
    // Written ahead of the state because LoadGame reads it before calling Serialize.
    ar << Vision::GetArchiveVersion();
    m_pGameState->Serialize(ar);
    return ar.Close();
}

// Needs a current state whose vehicle and location lists are still empty, because it appends to
// them. OnSceneLoaded calls it once the world is there to be searched, and not for a state read
// from a save.
void GameStateManager::ApplyNewGameValues()
{
    GameState& state = *m_pGameState;
    TiXmlDocument values;
    StringTable::Load("Strings\\GameValues.xml", values);
    state.m_fTimeOfDay = StringTable::GetFloat(values, "GameStartTime");
    state.m_fCredits = StringTable::GetFloat(values, "PlayerStartCredits");

    const ComponentManager& components = ComponentManager::Instance();
    // The pickup and the undiscovered locations are added only in a world with the player's home
    // spawn point. Another world gives just a start placement from its start entity, or leaves the
    // state's defaults.
    if (const SpawnPointComponent* pHome =
            components.FindSpawnPoint(SpawnPointComponent::SPAWNPOINT_PLAYER, PLAYER_SPAWN)) {
        Placement(pHome->GetOwner(), state.m_vStartPosition, state.m_vStartDirection);
        if (const SpawnPointComponent* pPickup =
                components.FindSpawnPoint(SpawnPointComponent::SPAWNPOINT_VEHICLE, PICKUP_SPAWN)) {
            VehicleState& pickup = state.m_VehicleStates.emplace_back();
            pickup.vehicleName = PICKUP_VEHICLE;
            Placement(pPickup->GetOwner(), pickup.position, pickup.direction);
        }
        for (const LocationComponent* pLocation : components.m_Locations)
            state.m_LocationStates.push_back({pLocation->m_iID, false});
    } else if (const VisBaseEntity_cl* pStart =
                   VisEntityManager::Instance().FindEntityByKey(PLAYER_START_ENTITY)) {
        pStart->GetPosition(state.m_vStartPosition);
        pStart->GetDirection(state.m_vStartDirection);
    }
}

void GameStateManager::BindDirtVariables()
{
    for (int i = 0; i < DIRT_VARIABLE_COUNT; ++i)
        m_pDirtVariables[i] = m_pGameState ? m_pGameState->FindVariable(DIRT_VARIABLE_NAMES[i]) : nullptr;
}

void GameStateManager::UpdateDirtStatus()
{
    // A vehicle the catalogue does not know counts as clean.
    float fSum = 0.0f;
    // Stops before DIRT_NOVA. A missing vehicle still counts in the divisor: one at 0.7 and six
    // missing or at 0 give a status of about 0.1.
    for (int i = 0; i < DIRT_MEAN_COUNT; ++i)
        if (m_pDirtVariables[i])
            fSum += m_pDirtVariables[i]->GetFloat();
    if (m_pDirtVariables[DIRT_STATUS])
        m_pDirtVariables[DIRT_STATUS]->SetFloat(fSum * DIRT_MEAN_FACTOR);
}

void GameStateManager::PrintVariables() const
{
    if (!m_pGameState)
        return;
    std::string text;
    for (const auto& pVariable : m_pGameState->m_Variables)
        text += Variable::FormatDebugLine(pVariable.get()) + "\n";
    VMessageLog::ScreenLine(text.c_str());
}

void GameStateManager::OnSceneLoaded()
{
    if (m_pGameState) {
        if (!m_pGameState->m_bLoaded)
            ApplyNewGameValues();
        PlaceMainCamera();
    }
    AppServices::LoadNearbyZones(true);
    if (g_pGameApp)
        g_pGameApp->m_bSceneLoaded = true;
}

void GameStateManager::PlaceMainCamera() const
{
    VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    context.SetCameraPosition(m_pGameState->m_vStartPosition);
    float fYaw = 0.0f, fPitch = 0.0f;
    // If the direction yields no angles, the camera keeps its rotation and only its position
    // changes.
    if (Camera::DirectionAngles(m_pGameState->m_vStartDirection, fYaw, fPitch))
        context.SetCameraRotation(VisMath_cl::EulerToMatrix(fYaw, fPitch, 0.0f));
}

void GameStateManager::OnUpdate()
{
    const GameManager& game = GameManager::Instance();
    if (!game.m_bGameRunning || !m_pGameState)
        return;
    if (!game.IsPaused()) {
        // The copy goes from the weather manager to the state, so a time written into the state
        // alone is overwritten at the next unpaused update.
        m_pGameState->m_fTimeOfDay = WeatherManager::Instance().m_fTimeOfDay;
        UpdateDirtStatus();
    }
    // Outside the pause test, so the listing goes on while the game is paused.
    if (m_bPrintVariables)
        PrintVariables();
}
