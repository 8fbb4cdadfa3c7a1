// The game's application object: sets up the data directories, starts the engine with the
// user's settings, runs one frame per call with the application keys, loads and unloads the
// world scene and shuts everything down. Held by g_pGameApp from module start to unload.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/core/VisionApp_cl.h"
#include "game/core/GameSettings.h"

#include <cstdint>
#include <memory>
#include <string>

class VInputMap;

// Real time between scene updates while the game is paused (the engine's clock stands still).
struct PausedFrameTimer
{
    int64_t m_iFrequency = 0;
    int64_t m_iPrevious = 0;
    int64_t m_iCurrent = 0;
    uint32_t m_iElapsedMs = 0;
    float m_fElapsedSeconds = 0.0f;
};

class GameApp : public VisionApp_cl
{
public:
    GameApp();
    ~GameApp() override;

    void AddDataDirectories();
    bool StartEngine();
    bool Run() override;
    void Shutdown();
    void LoadScene(const char* szName);
    void UnloadWorld();

    void LoadSettings();
    // False, with a warning saying why, when the file could not be written.
    bool SaveSettings();
    std::string GetSettingsPath() const;

    float GetFramesPerSecond() const;
    static std::string GetVersionString();

    void OnUpdateScene() override;
    // The loaded rail networks' debug lines go in before the scene is drawn.
    void OnRenderScene() override;
    void OnLoadWorldStatus(int iStatus, float fProgress, const char* szText) override;

    // Logos and the loading screen.
    void CreateLogoMasks();
    void UpdateLogos();
    void FinishLogos();
    bool IsLogoSequenceActive() const { return m_bLogosActive; }
    int GetLogoIndex() const { return m_iLogoIndex; }
    VisScreenMask_cl* GetLogoMask(int i) const { return m_spLogos[i].GetPtr(); }
    void SelectLoadingScreenTexture();
    const std::string& GetLoadingScreenTexture() const { return m_szLoadingTexture; }
    void CreateProgressBar();
    void RemoveProgressBar();
    void SetLoadingProgress(float fPercent);
    VisScreenMask_cl* GetProgressBar() const { return m_spProgressBar.GetPtr(); }
    VisScreenMask_cl* GetProgressTrack() const { return m_spProgressTrack.GetPtr(); }

    GameSettings m_Settings;
    bool m_bEngineInitialised = false;
    bool m_bQuit = false;
    bool m_bMultiMonitor = false;
    bool m_bSceneLoaded = false;
    VSmartPtr<VisScreenMask_cl> m_spLoadingPicture;
    PausedFrameTimer* m_pPausedFrameTimer = nullptr;
    float* m_pPausedMouseDelta = nullptr; // x, y, wheel

    static constexpr int APP_KEY_ESCAPE = 0;
    static constexpr int APP_KEY_SCREENSHOT = 9;
    VInputMap* GetAppKeyMap() const { return m_pAppKeyMap.get(); }
    // The configured screen is at least 1.6 times as wide as high.
    bool UsesWidePictures() const;

private:
    void AddDataDirectoryCandidates(const char* szName);
    void ApplyVideoSettings();
    void DetectMultiMonitor();
    void CreateAppKeyMap();
    void HandleApplicationKeys();
    void SaveScreenshot();
    void UpdateFrame();
    void UpdatePausedTimer();
    void UpdatePausedMouse();
    void FreePausedRecords();
    void UpdateLoadingPicture();
    void BeginWorldLoad();
    void EndWorldLoad();
    void ScreenBand(int& left, int& right) const;
    int ProgressMargin() const;

    std::string m_szSavedDirectory;
    float m_fFpsAccumulator = 0.0f;
    float m_fFramesPerSecond = 0.0f;
    int m_iFrameCount = 0;
    std::unique_ptr<VInputMap> m_pAppKeyMap;

    static constexpr int LOGO_COUNT = 6;
    VSmartPtr<VisScreenMask_cl> m_spLogos[LOGO_COUNT];
    float m_fLogoHoldTime = 0.0f;
    float m_fLogoFadeTime = 0.0f;
    bool m_bLogosActive = false;
    int m_iLogoIndex = 0;

    bool m_bLoadingPictureEnabled = true;
    std::string m_szLoadingTexture;
    float m_fLoadingFadeDuration = 1.0f;
    float m_fLoadingFadeLevel = 1.0f;
    float m_fLoadingHoldTime = 0.0f;
    VSmartPtr<VisScreenMask_cl> m_spProgressBar;
    VSmartPtr<VisScreenMask_cl> m_spProgressTrack;
    int m_iLoadingNesting = 0;
    double m_fLoadingStartTime = 0.0;
};

extern VSmartPtr<GameApp> g_pGameApp;
