#include "game/core/app/GameManager.h"

#include "engine/base/VFourCC.h"
#include "engine/base/VTimer.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VPostProcessDepthOfField.h"
#include "engine/effects/VisParticleGroupManager_cl.h"
#include "engine/gui/VGUIManager.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/sound/VSoundManager.h"
#include "game/core/MessageManager.h"
#include "game/core/SpawnRequest.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/SceneManager.h"
#include "game/core/camera/Camera.h"
#include "game/core/camera/SpectatorCamera.h"
#include "game/core/input/InputManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/population/AIManager.h"
#include "game/population/Player.h"
#include "game/ui/GUITextContext.h"
#include "game/ui/MiniMapManager.h"
#include "game/vehicles/route/RouteSystem.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float FRAME_TIME_CAP = 0.05f;
constexpr float MESSAGE_LINE_HEIGHT = 0.9351852f;
constexpr float MESSAGE_LINE_WIDTH = 0.8f;
constexpr int FADE_MASK_ORDER = 100;
constexpr int PLAYER_VIEW_OUTSIDE = 31;
constexpr float PAUSE_DEPTH_OF_FIELD[3] = {0.0f, 0.0f, 10.0f};

VPostProcessDepthOfField* DepthOfField()
{
    return VDeferredRenderer::GetRendererNode().GetDepthOfField();
}

// The player's early step, in the frames in which his step after the physics runs too.
void ReadPlayerInput()
{
    const GameManager& game = GameManager::Instance();
    const bool bPlayingInEditor =
        VisEditor::IsActive() && VisEditor::GetMode() == VisEditor::MODE_PLAYING_IN_GAME;
    if (game.m_pPlayer && (bPlayingInEditor || (game.m_bGameRunning && !game.IsPaused())))
        game.m_pPlayer->ReadInput();
}

} // namespace

const VEventSet& GameManager::GetEvents()
{
    static const VEventSet events{
        &VisEngineEvents::OnEditorModeChanged, &VisEngineEvents::OnWorldFlag,
        &VisEngineEvents::OnAfterSceneLoaded,  &VisEngineEvents::OnWorldDeInit,
        &VisEngineEvents::OnUpdateSceneBegin,  &VisEngineEvents::OnUpdateSceneFinished,
        &VisEngineEvents::OnEngineInit,        &VisEngineEvents::OnEngineDeInit,
        &VisEngineEvents::OnFrameRendered,     &VisEngineEvents::OnSunColour,
        &VisEngineEvents::OnZoneLoaded};
    return events;
}

GameManager::GameManager() = default;

GameManager::~GameManager() = default;

void GameManager::Init()
{
    static_cast<GameManagerState&>(*this) = GameManagerState();
    m_World = WorldConfig(); // no world is loaded yet
    RegisterEvents();
    SceneManager::Create();
    MessageManager::Create();
    ReadGameConfig();
    InitUserFolders();
    LoadRenderModes();
    ReleaseFadeMask();
    ReleaseMessageContext();
}

void GameManager::DeInit()
{
    DeregisterEvents();
    EndGame(); // frees the player, the camera and the game state of a game still running
    RemoveWindowPostprocessor();
    m_bGameRunning = false;
    m_iFlags = 0;
    MessageManager::Destroy();
    m_pPlayer = nullptr;
    m_pActiveCamera = nullptr;
    m_RenderModes.clear();
    ReleaseFadeMask();
}

void GameManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    const VCallback* event = pData->m_pSender;
    if (event == &VisEngineEvents::OnEditorModeChanged) {
        if (static_cast<VisEditorModeChangedData*>(pData)->m_iNewMode != VisEditor::MODE_PLAYING_IN_GAME)
            EndGame();
    } else if (event == &VisEngineEvents::OnAfterSceneLoaded) {
        OnSceneLoaded();
    } else if (event == &VisEngineEvents::OnUpdateSceneBegin) {
        m_iFlags &= ~FLAG_CAMERA_REPLACED;
    } else if (event == &VisEngineEvents::OnUpdateSceneFinished) {
        OnUpdate();
    } else if (event == &VisEngineEvents::OnWorldDeInit) {
        if (m_bGameRunning)
            EndGame();
        ReleaseFadeMask();
    } else if (event == &VisEngineEvents::OnSunColour) {
        GreySunUnderClouds(static_cast<VisSunColourData*>(pData)->m_Color);
    }
}

void GameManager::GreySunUnderClouds(VColorRef& color)
{
    // As the sky clouds over, every channel is drawn towards the weakest one.
    const float k = WeatherManager::Instance().m_fWeatherTransition;
    const float grey = std::min({color.r, color.g, color.b});
    for (uint8_t* channel : {&color.r, &color.g, &color.b})
        *channel = static_cast<uint8_t>(*channel * (1.0f - k) + grey * k);
    color.a = 255;
}

void GameManager::OnSceneLoaded()
{
    if (VisEditor::IsActive() && VisEditor::GetMode() != VisEditor::MODE_PLAYING_IN_GAME)
        return;
    // The plug-in registers this manager before the others that take the world's values, so they
    // find this world's here.
    m_World = ReadWorldConfig();
    AIManager::Instance().CollectAIZones();
    ApplyWorldZones();
    ApplyWorldGraphics();
    ApplySoundVolumes();
    ApplyShowMinimap();
    VTimer::Instance().SetMaxTimeDifference(FRAME_TIME_CAP);
    CreateFadeMask();
}

void GameManager::OnUpdate()
{
    if (VisEditor::IsActive() && VisEditor::GetMode() == VisEditor::MODE_PLAYING_IN_GAME) {
        if (m_pActiveCamera)
            m_pActiveCamera->Update();
        if (m_pPlayer)
            m_pPlayer->Update();
    }
    if (m_bGameRunning && !IsPaused()) {
        UpdateCubeMapEntity();
        UpdatePhysicsStep();
        if (m_pActiveCamera && !(m_iFlags & FLAG_CAMERA_HOLD))
            m_pActiveCamera->Update();
        if (m_pPlayer)
            m_pPlayer->Update();
        if (g_pGameApp && g_pGameApp->m_Settings.MotionBlur)
            UpdateMotionBlur();
        if (m_bShowZoneBoxes)
            DrawZoneBoxes();
    }
    if (m_iFadeState != FADE_NONE)
        UpdateFade();
}

void GameManager::UpdatePhysicsStep()
{
    const int n = g_pGameApp ? int(g_pGameApp->GetFramesPerSecond()) : 0;
    if (n <= 0)
        return;
    vPhysXModule::Instance().SetFixedTimeStep(1.0f / float(n), n);
}

void GameManager::StartGame()
{
    // A game started without a prepared state (a direct scene load) starts from a fresh one; the
    // player takes his variables from it.
    GameStateManager& states = GameStateManager::Instance();
    if (!states.m_pGameState)
        states.NewGame();
    m_pPlayer = new Player();
    InputManager::Instance().frameInputCallback = &ReadPlayerInput;
    CreateMessageContext();
    PostPlayerSpawns();
    CreateStartCamera();

    m_szMiniMapTexture = m_szMapTexture;
    MiniMapManager::Instance().DeInit();
    MiniMapManager::Instance().Init(m_World.map.miniMapScale);
    m_bGameRunning = true;
}

void GameManager::PostPlayerSpawns()
{
    const GameState& state = *GameStateManager::Instance().m_pGameState;
    CharacterSpawnRequest character;
    character.type = VFourCC("PLAY");
    character.modelName = m_szPlayerModel;
    std::copy_n(state.m_vStartPosition, 4, character.position);
    std::copy_n(state.m_vStartDirection, 4, character.direction);
    character.view = PLAYER_VIEW_OUTSIDE;
    PostCreateCharacterMessage(character);

    for (const VehicleState& vehicle : state.m_VehicleStates) {
        VehicleSpawnRequest request;
        request.type = VFourCC("VCAR");
        request.name = vehicle.vehicleName;
        std::copy_n(vehicle.position, 4, request.position);
        std::copy_n(vehicle.direction, 4, request.direction);
        request.playerOwned = true;
        PostCreateVehicleMessage(request);
    }
}

// Until the player's character is there to carry the view, the game is seen from its start.
void GameManager::CreateStartCamera()
{
    const GameState& state = *GameStateManager::Instance().m_pGameState;
    const float* start = state.m_vStartPosition;
    const float eye[3] = {start[0], start[1], start[2] + Camera::EYE_HEIGHT};
    auto* pCamera = new SpectatorCamera();
    pCamera->Place(eye, state.m_vStartDirection);
    delete m_pActiveCamera;
    m_pActiveCamera = pCamera;
}

void GameManager::EndGame()
{
    m_bGameRunning = false;
    // A game ended while paused must not leave the next one idling.
    m_iFlags &= ~FLAG_PAUSED;
    MiniMapManager::Instance().DeInit();
    ReleaseMessageContext();
    VisParticleGroupManager_cl::GlobalManager().PurgeUnusedFiles();
    delete m_pActiveCamera;
    m_pActiveCamera = nullptr;
    InputManager::Instance().frameInputCallback = nullptr;
    delete m_pPlayer;
    m_pPlayer = nullptr;
    // Spawn messages not yet handled borrow the route networks and schedules that go now.
    if (g_pMessageManager)
        g_pMessageManager->DeleteAllMessages();
    RouteSystem::DeleteAll();
    GameStateManager::Instance().DeleteState();
    InputManager::Instance().UnblockActions();
}

void GameManager::CreateMessageContext()
{
    m_spMessageContext = new GUITextContext();
    TiXmlDocument values;
    StringTable::Load("Strings\\GameValues.xml", values);
    m_spMessageContext->m_iColor = StringTable::GetColor(values, "DisplayTextColor");
    m_spMessageContext->m_szFontName = StringTable::GetString(values, "DisplayTextFont");
    m_spMessageContext->m_iOptions |= GUITextContext::OPTION_HIDE_WHILE_MASKED;
    m_spMessageContext->m_bVisible = false;
    m_spMessageContext->SetActivate(true);
    VGUIManager::GlobalManager().AddContext(m_spMessageContext.GetPtr());
}

void GameManager::ReleaseMessageContext()
{
    if (!m_spMessageContext)
        return;
    m_spMessageContext->SetActivate(false);
    VGUIManager::GlobalManager().RemoveContext(m_spMessageContext.GetPtr());
    m_spMessageContext = nullptr;
}

void GameManager::Pause(bool bPauseSounds)
{
    if (!m_bGameRunning)
        return;
    if (VisBaseEntity_cl* pCharacter = m_pPlayer ? m_pPlayer->m_pCharacter.Get() : nullptr)
        pCharacter->SetThinkFunctionStatus(false);
    // A nested pause keeps the depth of field saved by the first one.
    if (!IsPaused())
        SetPauseBlur(true);
    m_iFlags |= FLAG_PAUSED;
    VSoundManager::Instance().PauseAllGroups(bPauseSounds);
}

void GameManager::Resume()
{
    if (!m_bGameRunning)
        return;
    if (VisBaseEntity_cl* pCharacter = m_pPlayer ? m_pPlayer->m_pCharacter.Get() : nullptr)
        pCharacter->SetThinkFunctionStatus(true);
    // Only a pause saved the depth of field: without one there is nothing to restore.
    if (IsPaused())
        SetPauseBlur(false);
    m_iFlags &= ~FLAG_PAUSED;
    VSoundManager::Instance().PauseAllGroups(false);
}

void GameManager::SetPauseBlur(bool bOn)
{
    VPostProcessDepthOfField* dof = DepthOfField();
    if (!m_bGameRunning || !dof)
        return;
    if (bOn) {
        dof->GetParameters(m_vSavedDepthOfField);
        dof->SetParameters(PAUSE_DEPTH_OF_FIELD);
    } else {
        dof->SetParameters(m_vSavedDepthOfField);
    }
}

bool GameManager::IsFadedIn() const
{
    return !m_spFadeMask || (!m_bFading && m_spFadeMask->GetColor().a == 0);
}

bool GameManager::IsFadedOut() const
{
    return !m_spFadeMask || (!m_bFading && m_spFadeMask->GetColor().a == 255);
}

bool GameManager::IsScreenMasked() const
{
    return m_spFadeMask && m_spFadeMask->GetColor().a > 0;
}

void GameManager::CreateFadeMask()
{
    const VVideoConfig& video = VVideo::GetConfig();
    m_spFadeMask = new VisScreenMask_cl(VisScreenMask_cl::PLAIN_BLACK);
    m_spFadeMask->SetPos(0.0f, 0.0f);
    m_spFadeMask->SetTargetSize(float(video.m_iXRes), float(video.m_iYRes));
    m_spFadeMask->SetTransparency(VIS_TransparencyType::Alpha);
    m_spFadeMask->SetOrder(FADE_MASK_ORDER);
    m_spFadeMask->SetColor(VColorRef(0, 0, 0, 0));
    m_fFadeAlpha = 0.0f;
    m_spFadeMask->SetVisible(false);
    m_iFadeState = FADE_IN;
    m_fFadeDuration = 0.0f;
    m_bFading = true;
}

void GameManager::ReleaseFadeMask()
{
    m_spFadeMask = nullptr;
    m_iFadeState = FADE_NONE;
    m_fFadeDuration = 0.0f;
    m_bFading = false;
}

void GameManager::UpdateFade()
{
    if (!m_spFadeMask) {
        m_iFadeState = FADE_NONE;
        m_bFading = false;
        return;
    }
    VColorRef color = m_spFadeMask->GetColor();
    // Kept as a float between frames: truncating every frame would slow the fade down.
    float alpha = m_fFadeAlpha;
    const float dt = VTimer::Instance().GetTimeDifference();
    bool ended = m_fFadeDuration <= 0.0f;
    const float step = ended ? 255.0f : dt / m_fFadeDuration * 255.0f;
    if (m_iFadeState == FADE_IN) {
        alpha -= step;
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            ended = true;
        }
    } else {
        alpha += step;
        if (alpha >= 255.0f) {
            alpha = 255.0f;
            ended = true;
        }
    }
    m_fFadeAlpha = alpha;
    color.a = static_cast<uint8_t>(alpha);
    m_spFadeMask->SetColor(color);
    m_spFadeMask->SetVisible(color.a != 0);
    if (ended) {
        m_bFading = false;
        m_fFadeDuration = 0.0f;
        m_iFadeState = FADE_NONE;
    }
}

void GameManager::SetMessageText(const char* szText, float fX, float fY)
{
    if (!m_spMessageContext)
        return;
    GUITextContext& line = *m_spMessageContext;
    line.m_szText = szText ? szText : "";
    line.m_fScale = 1.0f;
    line.m_fPosX = fX;
    line.m_fPosY = fY;
    line.m_iAlignment = GUITextContext::ALIGN_CENTRE;
    line.m_fTextWidth = MESSAGE_LINE_WIDTH * float(VVideo::GetConfig().m_iXRes);
    line.m_bVisible = szText != nullptr;
}

void GameManager::ShowMessage(const char* szText, float fSeconds, bool bWithBox)
{
    SetMessageText(szText, 0.0f, 0.0f);
    if (!m_spMessageContext)
        return;
    GUITextContext& line = *m_spMessageContext;
    line.m_fDuration = fSeconds;
    if (bWithBox)
        line.m_iOptions |= GUITextContext::OPTION_BOTTOM_BOX;
    else
        line.m_iOptions &= ~GUITextContext::OPTION_BOTTOM_BOX;
    line.m_fPosY = MESSAGE_LINE_HEIGHT * float(VVideo::GetConfig().m_iYRes);
}

void GameManager::GetPlayerPosition(float out[4]) const
{
    out[3] = 1.0f;
    if (const VisBaseEntity_cl* pCharacter = m_pPlayer ? m_pPlayer->m_pCharacter.Get() : nullptr) {
        pCharacter->GetPosition(out);
        return;
    }
    VisRenderContext_cl::GetMainRenderContext().GetCameraPosition(out);
}

VisObject3D_cl* GameManager::FindChildByObjectKey(const char* szKey, VisObject3D_cl* pParent)
{
    if (!szKey || !pParent)
        return nullptr;
    for (VisObject3D_cl* child : pParent->GetChildren()) {
        // A child without a key hides its whole branch.
        if (!child || !*child->GetObjectKey())
            continue;
        if (std::strcmp(child->GetObjectKey(), szKey) == 0)
            return child;
        if (VisObject3D_cl* found = FindChildByObjectKey(szKey, child))
            return found;
    }
    return nullptr;
}

namespace {

template <class Change> void ChangeVisibleBitsRecursive(VisObject3D_cl* pObject, Change change)
{
    auto* entity = dynamic_cast<VisBaseEntity_cl*>(pObject);
    if (!entity)
        return; // a child that is no entity is skipped with its descendants
    entity->SetVisibleBitmask(change(entity->GetVisibleBitmask()));
    for (VisObject3D_cl* child : entity->GetChildren())
        ChangeVisibleBitsRecursive(child, change);
}

} // namespace

void GameManager::AddVisibleBitsRecursive(VisBaseEntity_cl* pEntity, unsigned int iBits)
{
    ChangeVisibleBitsRecursive(pEntity, [iBits](uint32_t mask) { return mask | iBits; });
}

void GameManager::RemoveVisibleBitsRecursive(VisBaseEntity_cl* pEntity, unsigned int iBits)
{
    ChangeVisibleBitsRecursive(pEntity, [iBits](uint32_t mask) { return mask & ~iBits; });
}
