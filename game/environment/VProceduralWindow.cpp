/*
 * Sets up a window's render context, target texture and loop, and after each scene update advances
 * the film and tests whether the camera is inside the vehicle. For a film, UpdateClearing moves
 * two values over time, the general clearing and the vent strength; ComputeFilm turns them into a
 * level and a vent radius and writes the pixels through FilmPixel. A droplet window skips the film
 * and leaves its picture to its loop. Nothing is updated while the window has no owner.
 */
#include "game/environment/VProceduralWindow.h"

#include "engine/base/VTimer.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisRenderContextManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/environment/VFilmRenderLoop.h"
#include "game/environment/VRainDropletsRenderLoop.h"
#include "game/environment/WeatherManager.h"

#include <algorithm>
#include <cmath>

V_IMPLEMENT_TYPE(VProceduralWindow, IVObjectComponent)

namespace {

constexpr float VENT_STRENGTH_FLOOR = 0.1f;
constexpr float VENT_STRENGTH_HOLD = 0.11f; // vents hold out this long in rain before the glass fogs
constexpr float VENT_BUILD_UP_FACTOR = 10.0f;
constexpr float VENT_LOSS_FACTOR = 5.0f;
constexpr float STEADY_RAIN = 0.5f;
constexpr float INNER_RADIUS = 0.8f;
constexpr float FILM_FLOOR = 2.0f;

// Another mode gets no loop, and the window then has neither droplets nor film.
IVisRenderLoop_cl* CreateLoop(int iMode, int iWidth, int iHeight)
{
    if (iMode == VProceduralWindow::MODE_DROPLETS)
        return new VRainDropletsRenderLoop(iWidth, iHeight);
    if (iMode == VProceduralWindow::MODE_FILM)
        return new VFilmRenderLoop(iWidth, iHeight);
    return nullptr;
}

} // namespace

VProceduralWindow::VProceduralWindow(int iWidth, int iHeight, int iMode)
    : m_iMode(iMode), m_iWidth(std::max(iWidth, 0)), m_iHeight(std::max(iHeight, 0))
{
    m_spRenderContext = new VisRenderContext_cl;
    m_spWindowTexture =
        VTextureManager::Instance().CreateRenderableTexture("<ProceduralWindow>", m_iWidth, m_iHeight);
    m_spRenderContext->SetRenderTarget(0, m_spWindowTexture.GetPtr());
    m_spRenderLoop = CreateLoop(iMode, m_iWidth, m_iHeight);
    m_spRenderContext->SetRenderLoop(m_spRenderLoop.GetPtr());
    m_spRenderContext->SetCameraFrom(&VisRenderContext_cl::GetMainRenderContext());
    VisRenderContextManager::Instance().AddContext(m_spRenderContext.GetPtr());

    VisEngineEvents::OnUpdateSceneFinished.RegisterCallback(this);
    VisEngineEvents::OnVideoChanged.RegisterCallback(this);

    // A droplet window draws its own texture: a film of its size would be megabytes never read.
    if (m_iMode == MODE_FILM) {
        // Four bytes a pixel: 512 x 512 takes 1,048,576 bytes. Widening to size_t before
        // multiplying keeps large sizes from overflowing int.
        m_FilmBuffer.assign(size_t(m_iWidth) * size_t(m_iHeight) * 4, 0);
        m_spFilmTexture = VTextureManager::Instance().Create2DTexture("<filmalpha>", m_iWidth, m_iHeight);
    }
}

VProceduralWindow::~VProceduralWindow()
{
    VisEngineEvents::OnUpdateSceneFinished.DeregisterCallback(this);
    VisEngineEvents::OnVideoChanged.DeregisterCallback(this);
    // Whoever else still holds the context, the engine must stop rendering a gone window.
    VisRenderContextManager::Instance().RemoveContext(m_spRenderContext.GetPtr());
}

VisBaseEntity_cl* VProceduralWindow::GetVehicle() const
{
    auto* pOwner = dynamic_cast<VisBaseEntity_cl*>(GetOwner());
    // A parent that is not an entity gives null; the owner is not used in its place.
    if (pOwner && pOwner->GetParent())
        return dynamic_cast<VisBaseEntity_cl*>(pOwner->GetParent());
    return pOwner;
}

VRainDropletsRenderLoop* VProceduralWindow::GetDropletLoop() const
{
    // The static cast relies on the mode given at construction, which chose the loop's type.
    // m_iMode is public, but changing it later would make this cast wrong.
    return m_iMode == MODE_DROPLETS ? static_cast<VRainDropletsRenderLoop*>(m_spRenderLoop.GetPtr())
                                    : nullptr;
}

void VProceduralWindow::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData->m_pSender == &VisEngineEvents::OnVideoChanged) {
        // A new video mode may have lost the target's contents.
        if (VRainDropletsRenderLoop* pLoop = GetDropletLoop())
            pLoop->m_bClearRequested = true;
        else if (auto* pFilm = dynamic_cast<VFilmRenderLoop*>(m_spRenderLoop.GetPtr()))
            pFilm->m_bClearRequested = true;
        // The film's inputs have not changed, so without this ComputeFilm would skip the upload.
        RefreshFilm();
        return;
    }
    if (GetOwner())
        Update(VTimer::Instance().GetTimeDifference(), WeatherManager::Instance().m_fRainFade);
}

void VProceduralWindow::Update(float fTimeDifference, float fRainFade)
{
    if (m_iMode == MODE_FILM) {
        UpdateClearing(fTimeDifference, fRainFade);
        ComputeFilm();
    }
    UpdateCameraInside();
}

// Ventilation or no rain clears the glass; rain from 0.5 up fogs it, and lighter rain leaves both
// values as they are. With the default 60 s, clearing takes 60 s from 0 to 1 but vent strength
// about 6 s.
void VProceduralWindow::UpdateClearing(float dt, float fRainFade)
{
    if (m_bVentilation || fRainFade == 0.0f) {
        m_fClearing = std::min(m_fClearing + dt / m_fClearingBuildUpTime, 1.0f);
        m_fVentStrength = std::clamp(m_fVentStrength + dt / m_fClearingBuildUpTime * VENT_BUILD_UP_FACTOR,
                                     VENT_STRENGTH_FLOOR, 1.0f);
    } else if (fRainFade >= STEADY_RAIN) {
        // Strength is lost first: from 1 down to 0.11 at 5 / 60 per second takes about 11 s, and
        // only then does the clearing start to fall.
        if (m_fVentStrength > VENT_STRENGTH_HOLD)
            m_fVentStrength =
                std::max(m_fVentStrength - dt / m_fClearingLossTime * VENT_LOSS_FACTOR, VENT_STRENGTH_FLOOR);
        else
            m_fClearing = std::max(m_fClearing - dt / m_fClearingLossTime, 0.0f);
    }
}

float VProceduralWindow::GetFilmLevel() const
{
    // The first half of the clearing leaves the level at its maximum, so only the vents show
    // progress; the second half fades the whole film. At 0.75 and a maximum of 1 the level is 2 -
    // 1.5 = 0.5.
    const float fLevel = m_fClearing <= 0.5f ? m_fMaxAlpha : (2.0f - 2.0f * m_fClearing) * m_fMaxAlpha;
    // Should the minimum exceed the maximum, the maximum wins; std::clamp would be undefined
    // there.
    return std::min(std::max(fLevel, m_fMinAlpha), m_fMaxAlpha);
}

uint8_t VProceduralWindow::FilmPixel(int x, int y, float fLevel, float fRadius) const
{
    const float fInner = INNER_RADIUS * fRadius;
    float t = fLevel * 255.0f;
    for (int k = 0; k < m_iVentCount && t >= 1.0f; ++k) {
        // Vents sit in the middle of equal shares of the width: four vents on 512 pixels stand at
        // 64, 192, 320 and 448.
        const float vx = std::floor((float(k) + 0.5f) * float(m_iWidth) / float(m_iVentCount));
        const float dx = float(x) - vx, dy = float(y) - float(m_iHeight);
        // A cheap square test spares the square root for pixels out of the vent's reach.
        if (std::fabs(dx) > fRadius || std::fabs(dy) > fRadius)
            continue;
        // 0 within the inner radius, rising to 1 at the rim. Equal radii would divide by zero, so
        // they count as the rim.
        const float a =
            fRadius == fInner
                ? 1.0f
                : std::clamp((std::sqrt(dx * dx + dy * dy) - fInner) / (fRadius - fInner), 0.0f, 1.0f);
        // At radius 100 and distance 90, a is (90 - 80) / 20 = 0.5, so full strength halves a
        // value of 200 to 100. Overlapping vents multiply their effects.
        t = std::max((1.0f - (1.0f - a) * m_fVentStrength) * t, FILM_FLOOR);
    }
    return static_cast<uint8_t>(t);
}

void VProceduralWindow::ComputeFilm()
{
    const float fLevel = GetFilmLevel();
    const float fOpen = m_fClearing - 1.0f;
    // A quarter circle over the clearing, so vents open quickly and then slow down: 0 gives 0, 0.5
    // gives 0.87 and 1 gives 1. At 0.5, factor 0.8 and height 512 the radius is about 355 pixels.
    const float fRadius =
        std::sqrt(std::max(1.0f - fOpen * fOpen, 0.0f)) * m_fVentRadiusFactor * float(m_iHeight);
    const FilmInputs inputs{fLevel, fRadius, m_fVentStrength, m_iVentCount};
    // A settled film costs one comparison a frame instead of a pass over the pixels and an upload.
    // A new input to FilmPixel must also join FilmInputs, or its changes would not show.
    if (m_bFilmShown && inputs == m_ShownFilm)
        return;
    m_ShownFilm = inputs;
    m_bFilmShown = true;
    for (int y = 0; y < m_iHeight; ++y)
        for (int x = 0; x < m_iWidth; ++x)
            std::fill_n(m_FilmBuffer.begin() + (ptrdiff_t(y) * m_iWidth + x) * 4, 4,
                        FilmPixel(x, y, fLevel, fRadius));
    m_spFilmTexture->UpdatePixels(m_FilmBuffer.data(), m_FilmBuffer.size());
}

void VProceduralWindow::UpdateCameraInside()
{
    VisBaseEntity_cl* pVehicle = GetVehicle();
    VisModel_cl* pModel = pVehicle ? pVehicle->GetMesh() : nullptr;
    // Without a vehicle or a mesh there is no box to test, and the camera counts as outside.
    if (!pModel) {
        m_bCameraInside = false;
        return;
    }
    const float* pCamera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    const float* pPosition = pVehicle->GetPosition();
    const float offset[3] = {pCamera[0] - pPosition[0], pCamera[1] - pPosition[1], pCamera[2] - pPosition[2]};
    float local[3];
    // The transpose of a rotation is its inverse, so this turns the world offset into the
    // vehicle's own axes, where the collision box is defined.
    pVehicle->GetRotationMatrix().Transposed().Transform(offset, local);
    m_bCameraInside = pModel->GetCollisionBoundingBox().Contains(local, true);
}
