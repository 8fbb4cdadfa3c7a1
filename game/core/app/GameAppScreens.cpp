// The start-up logos and the loading screen of GameApp.
#include "game/core/app/GameApp.h"

#include "engine/base/VHighResCounter.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VTimer.h"
#include "engine/core/VBackend.h"
#include "engine/core/VVideo.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MainMenu.h"

#include <algorithm>

namespace {

struct LogoPicture
{
    const char* normal;
    const char* wide;
    int order;
};

const LogoPicture kLogos[] = {
    {VisScreenMask_cl::PLAIN_BLACK, VisScreenMask_cl::PLAIN_BLACK, 10},
    {"Logos\\Title.dds", "Logos\\Title_Wide.dds", 10},
    {"Logos\\Brenwick.dds", "Logos\\Brenwick_Wide.dds", 10},
    {"Logos\\Qorvell.dds", "Logos\\Qorvell_Wide.dds", 11},
    {"Logos\\EngineMaker.dds", "Logos\\EngineMaker_Wide.dds", 12},
    {"Logos\\PhysX.dds", "Logos\\PhysX_Wide.dds", 13},
};

constexpr float WIDE_RATIO = 1.6f;
constexpr float LOGO_HOLD = 5.0f;
constexpr float LOGO_FADE = 1.0f;
constexpr float LOADING_HOLD = 3.0f;
constexpr float MAX_ENGINE_PROGRESS = 30.0f;
constexpr int LOADING_PICTURE_ORDER = 3;
constexpr int PROGRESS_TRACK_ORDER = 2;
constexpr int PROGRESS_BAR_ORDER = 1;

bool IsStatus(int status, int small)
{
    return status == small || status == small * 256;
}

VSmartPtr<VisScreenMask_cl> FullScreenMask(const char* texture, float x, float w, float h, int order)
{
    VSmartPtr<VisScreenMask_cl> mask = new VisScreenMask_cl(texture);
    mask->SetPos(x, 0.0f);
    mask->SetTargetSize(w, h);
    mask->SetTransparency(VIS_TransparencyType::Alpha);
    mask->SetVisible(true);
    mask->SetColor(VColorRef(255, 255, 255, 255));
    mask->SetOrder(order);
    return mask;
}

} // namespace

bool GameApp::UsesWidePictures() const
{
    return m_Settings.ScreenHeight > 0 &&
           float(m_Settings.ScreenWidth) / float(m_Settings.ScreenHeight) >= WIDE_RATIO;
}

void GameApp::CreateLogoMasks()
{
    const VVideoConfig& video = VVideo::GetConfig();
    const bool wide = UsesWidePictures();
    for (int i = 0; i < LOGO_COUNT; ++i)
        m_spLogos[i] = FullScreenMask(wide ? kLogos[i].wide : kLogos[i].normal, 0.0f, float(video.m_iXRes),
                                      float(video.m_iYRes), kLogos[i].order);
    m_fLogoHoldTime = 0.0f;
    m_fLogoFadeTime = LOGO_FADE;
    m_bLogosActive = true;
    m_iLogoIndex = 0;
}

void GameApp::UpdateLogos()
{
    const float dt = VTimer::Instance().GetTimeDifference();
    if (m_fLogoHoldTime > 0.0f) {
        m_fLogoHoldTime = std::max(0.0f, m_fLogoHoldTime - dt);
        return;
    }
    if (m_fLogoFadeTime > 0.0f) {
        m_fLogoFadeTime = std::max(0.0f, m_fLogoFadeTime - dt);
        if (m_iLogoIndex < LOGO_COUNT && m_spLogos[m_iLogoIndex])
            m_spLogos[m_iLogoIndex]->SetColor(VColorRef(255, 255, 255, uint8_t(m_fLogoFadeTime * 255.0f)));
        return;
    }
    const int finished = m_iLogoIndex++;
    m_fLogoHoldTime = LOGO_HOLD;
    m_fLogoFadeTime = LOGO_FADE;
    if (finished == LOGO_COUNT - 1)
        FinishLogos();
}

void GameApp::FinishLogos()
{
    for (VSmartPtr<VisScreenMask_cl>& logo : m_spLogos)
        logo = nullptr;
    m_bLogosActive = false;
    if (InterfaceManager::IsGUIContextActive())
        return;
    InterfaceManager& ui = InterfaceManager::Instance();
    ui.m_bMenuOpen = true;
    ui.LoadMenuSystem();
    MainMenu::Open();
}

void GameApp::SelectLoadingScreenTexture()
{
    m_bLoadingPictureEnabled = true;
    m_fLoadingFadeDuration = 1.0f;
    TiXmlDocument game;
    StringTable::Load("Config\\Game.xml", game);
    m_szLoadingTexture = StringTable::GetString(game, UsesWidePictures() ? "LoadingScreenTextureWide"
                                                                         : "LoadingScreenTexture");
}

void GameApp::ScreenBand(int& left, int& right) const
{
    const int w = VVideo::GetConfig().m_iXRes;
    left = m_bMultiMonitor ? w / 3 : 0;
    right = m_bMultiMonitor ? 2 * (w / 3) : w;
}

int GameApp::ProgressMargin() const
{
    // Measured on the band in use, so that a monitor span keeps the bar inside the middle third.
    int left, right;
    ScreenBand(left, right);
    const int band = right - left;
    return (band - int(band * 0.41666666f)) / 2;
}

void GameApp::OnLoadWorldStatus(int iStatus, float fProgress, const char* szText)
{
    VisionApp_cl::OnLoadWorldStatus(iStatus, fProgress, szText);
    if (!m_bLoadingPictureEnabled)
        return;
    if (IsStatus(iStatus, VisionApp_cl::WORLD_LOAD_BEGIN))
        BeginWorldLoad();
    else if (IsStatus(iStatus, VisionApp_cl::WORLD_LOAD_PROGRESS) && m_spProgressBar)
        SetLoadingProgress(std::min(fProgress, MAX_ENGINE_PROGRESS));
    else if (IsStatus(iStatus, VisionApp_cl::WORLD_LOAD_END))
        EndWorldLoad();
    else if (iStatus == 8 || iStatus == 16 || iStatus == 32)
        return;
    VBackend::Current().PresentScreenMasks();
}

void GameApp::BeginWorldLoad()
{
    if (++m_iLoadingNesting == 1 && (GameManager::Instance().m_iFlags & GameManager::FLAG_LOAD_REQUESTED)) {
        CreateProgressBar();
        if (!m_szLoadingTexture.empty()) {
            int left, right;
            ScreenBand(left, right);
            m_spLoadingPicture = FullScreenMask(m_szLoadingTexture.c_str(), float(left), float(right - left),
                                                float(VVideo::GetConfig().m_iYRes), LOADING_PICTURE_ORDER);
        }
        m_fLoadingStartTime = VHighResCounter::GetSeconds();
    }
    m_fLoadingHoldTime = LOADING_HOLD;
}

void GameApp::EndWorldLoad()
{
    if (--m_iLoadingNesting != 0)
        return;
    if (m_bQuit)
        RemoveProgressBar();
    if (m_fLoadingFadeDuration <= 0.0f)
        m_spLoadingPicture = nullptr;
    m_fLoadingFadeLevel = 1.0f;
    // The real clock: no frame time passes while a load blocks the frame loop.
    VMessageLog::SystemMessage("Time for loading the map : %.2fs",
                               VHighResCounter::GetSeconds() - m_fLoadingStartTime);
}

void GameApp::UpdateLoadingPicture()
{
    if (!m_spLoadingPicture)
        return;
    const float dt = VTimer::Instance().GetTimeDifference();
    if (m_fLoadingHoldTime > 0.0f)
        m_fLoadingHoldTime -= dt;
    if (m_fLoadingHoldTime > 0.0f)
        return;
    float step = m_fLoadingFadeDuration > 0.0f ? dt / m_fLoadingFadeDuration : 1.0f;
    if (step == 1.0f)
        step = 0.2f;
    m_fLoadingFadeLevel -= step;
    if (m_fLoadingFadeLevel >= 0.0f) {
        if (!m_bQuit)
            RemoveProgressBar();
        m_spLoadingPicture->SetColor(VColorRef(255, 255, 255, uint8_t(m_fLoadingFadeLevel * 254.99f)));
        return;
    }
    // No hint follows: the one the strings hold ("SaveInfo") says that sleeping at home saves the
    // game, and it does not yet.
    m_spLoadingPicture = nullptr;
    // The fade runs on frame time: whoever waits for the world (the window tests) waits for this.
    VMessageLog::SystemMessage("The loading screen has gone");
}

void GameApp::CreateProgressBar()
{
    int left, right;
    ScreenBand(left, right);
    const int m = ProgressMargin();
    const int y = VVideo::GetConfig().m_iYRes * 7 / 8;
    m_spProgressTrack = new VisScreenMask_cl(VisScreenMask_cl::PLAIN_WHITE);
    m_spProgressTrack->SetTransparency(VIS_TransparencyType::Alpha);
    m_spProgressTrack->SetColor(VColorRef(0, 0, 0, 180));
    m_spProgressTrack->SetPos(float(left + m), float(y));
    m_spProgressTrack->SetTargetSize(float((right - m) - (left + m)), 16.0f);
    m_spProgressTrack->SetOrder(PROGRESS_TRACK_ORDER);

    m_spProgressBar = new VisScreenMask_cl(VisScreenMask_cl::PLAIN_WHITE);
    m_spProgressBar->SetTransparency(VIS_TransparencyType::None);
    m_spProgressBar->SetColor(VColorRef(128, 0, 0, 180));
    m_spProgressBar->SetPos(float(left + m + 2), float(y + 2));
    m_spProgressBar->SetTargetSize(2.0f, 12.0f);
    m_spProgressBar->SetOrder(PROGRESS_BAR_ORDER);
}

void GameApp::RemoveProgressBar()
{
    for (VSmartPtr<VisScreenMask_cl>* mask : {&m_spProgressBar, &m_spProgressTrack}) {
        if (*mask)
            (*mask)->SetVisible(false);
        *mask = nullptr;
    }
}

void GameApp::SetLoadingProgress(float fPercent)
{
    if (!m_spProgressBar)
        return;
    int left, right;
    ScreenBand(left, right);
    const float width = float(right - 2 * ProgressMargin() - left - 4) * fPercent * 0.01f;
    m_spProgressBar->SetTargetSize(std::max(width, 3.0f), 12.0f);
}
