// The game's central object: whether a game is loaded, running or paused, the player, the
// values of Config\Game.xml and Config\World.xml, the user folders, the screen fade and the
// on-screen message line. Every subsystem reaches it through Instance().
#pragma once

#include "engine/base/VRefCounter.h"
#include "game/core/GameManagerState.h"
#include "game/core/Manager.h"
#include "game/core/WorldConfig.h"

#include <memory>
#include <string>
#include <vector>

class Player;
class VisBaseEntity_cl;
class VisObject3D_cl;
class VisScreenMask_cl;
class VisZoneResource_cl;
class VisMirror_cl;
class GUITextContext;
struct VColorRef;

// A colour-grading mode of Config\RenderModes.xml.
struct RenderMode
{
    std::string name;
    uint32_t color = 0; // red in bits 16 to 23, green 8 to 15, blue 0 to 7
    float contrast = 0.0f;
    float brightness = 0.0f;
    float saturation = 0.0f;
};

class GameManager : public Manager<GameManager>, public GameManagerState
{
public:
    static constexpr int FLAG_LOAD_REQUESTED = 1 << 0;
    static constexpr int FLAG_PAUSED = 1 << 1;
    static constexpr int FLAG_CAMERA_REPLACED = 1 << 2;
    static constexpr int FLAG_CAMERA_HOLD = 1 << 3;
    static constexpr int FADE_NONE = 0;
    static constexpr int FADE_IN = 1;
    static constexpr int FADE_OUT = 2;

    static const VEventSet& GetEvents();

    GameManager();
    ~GameManager() override;

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    void StartGame();
    void EndGame();
    void Pause(bool bPauseSounds);
    void Resume();
    void SetPauseBlur(bool bOn);
    bool IsPaused() const { return (m_iFlags & FLAG_PAUSED) != 0; }

    bool IsFadedIn() const;
    bool IsFadedOut() const;
    bool IsScreenMasked() const;
    void SetMessageText(const char* szText, float fX, float fY);
    void ShowMessage(const char* szText, float fSeconds, bool bWithBox);

    void GetPlayerPosition(float out[4]) const;
    static VisObject3D_cl* FindChildByObjectKey(const char* szKey, VisObject3D_cl* pParent);
    static void AddVisibleBitsRecursive(VisBaseEntity_cl* pEntity, unsigned int iBits);
    static void RemoveVisibleBitsRecursive(VisBaseEntity_cl* pEntity, unsigned int iBits);

    // Game and world configuration.
    // Where the shipped defaults of the user's Settings.xml and Input.xml are.
    static constexpr const char* DEFAULT_CONFIG_FOLDER = "..\\Data\\Config\\";
    void ReadGameConfig();
    void InitUserFolders();
    bool HasAutosave() const;
    void LoadRenderModes();
    void ApplyRenderMode(int iIndex);
    void ApplyWorldZones();
    void CreateWindowPostprocessor();
    void RemoveWindowPostprocessor();
    void ApplyWorldGraphics();
    void ApplyShowMinimap();
    void UpdateMotionBlur();
    void UpdateCubeMapEntity();
    // The physics steps in fixed steps of one measured frame, at most a second of them per frame.
    void UpdatePhysicsStep();
    // Every streaming zone's box and name, for this frame's debug drawing.
    void DrawZoneBoxes() const;
    void ChangeMiniMapTexture(const char* szName, float fScale);

    std::string m_szApplicationName;
    std::string m_szInternalName;
    std::string m_szLanguage;
    std::string m_szPlayerModel;
    std::string m_szSettingsFolder;
    std::string m_szSavesFolder;
    WorldConfig m_World; // as this scene load read it
    VisBaseEntity_cl* m_pCubeMapEntity = nullptr;
    VisMirror_cl* m_pWaterMirror = nullptr;
    std::vector<std::unique_ptr<RenderMode>> m_RenderModes;
    VSmartPtr<VisScreenMask_cl> m_spFadeMask;
    int m_iFadeState = FADE_NONE;
    float m_fFadeDuration = 0.0f;
    bool m_bFading = false;
    float m_fShadowFadeMultiplier = 0.0f;
    float m_fShadowFadeStart = 0, m_fShadowFadeEnd = 0, m_fLightFadeStart = 0, m_fLightFadeEnd = 0;
    float m_fCoronaScaleMultiplier = 0, m_fFarConeFadeStart = 0, m_fFarConeFadeEnd = 0;
    float m_fNearConeFadeStart = 0, m_fNearConeFadeEnd = 0;
    VSmartPtr<GUITextContext> m_spMessageContext;
    std::string m_szMapTexture;
    std::string m_szMiniMapTexture;
    bool m_bRunningAsGame = false;

private:
    float m_fFadeAlpha = 0.0f;

    // The blur for a vehicle at this speed (m/s) with this maximum speed (km/h).
    float MotionBlurFactor(float fSpeed, float fMaxSpeedKmh) const;
    static void GreySunUnderClouds(VColorRef& color);
    void OnSceneLoaded();
    void OnUpdate();
    void CreateFadeMask();
    void UpdateFade();
    void ReleaseFadeMask();
    void CreateMessageContext();
    void ReleaseMessageContext();
    void PostPlayerSpawns();
    void CreateStartCamera();
    static bool IsSafeFolderName(const std::string& name);
    std::string UserFolder(bool (*getBase)(std::string&, bool), const char* szDefault) const;
    void CopyDefaultIfMissing(const std::vector<std::string>& existing, const char* szFile) const;
};

// The sound groups at the user's volumes: 'AMBI', 'EFFC', 'MUSC' and 'VOIC' at AmbientVolume,
// EffectsVolume, MusicVolume and VoiceVolume percent.
void ApplySoundVolumes();

void ShowPlayerHUD(Player* pPlayer);
void HidePlayerHUD(Player* pPlayer);

// Names (without folder) of the files in the folder that have the extension; a null folder
// means "../Data\".
void ListFilesByExtension(const char* szExtension, std::vector<std::string>& list, const char* szFolder);
// The first zone, other than AI zones and zones whose name starts with '0', whose box holds the
// point; null when none does.
VisZoneResource_cl* FindZoneAtPosition(const float point[3]);
VisZoneResource_cl* FindZoneByFileName(const char* szName);
