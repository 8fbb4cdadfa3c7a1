// The vehicle base's rain and film windows on its glass surfaces, drawn by the game's window
// post-processor.
#include "game/vehicles/VehicleBase.h"

#include "engine/core/VTextureObject.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "game/core/app/GameManager.h"
#include "game/environment/VProceduralWindow.h"
#include "game/environment/VProceduralWindowPostprocessor.h"

#include <string>

namespace {

constexpr int DROPLET_WIDTH = 1024;
constexpr int DROPLET_HEIGHT = 768;
constexpr int FRONT_FILM_SIZE = 64;
constexpr int FRONT_FILM_VENTS = 2;
constexpr int FILM_SIZE = 2;
// The renderer's blend modes for glass showing droplets and for misted glass.
constexpr int RENDER_MODE_DROPLETS = 3;
constexpr int RENDER_MODE_FILM = 15;

VProceduralWindow* DropletWindow()
{
    return new VProceduralWindow(DROPLET_WIDTH, DROPLET_HEIGHT, VProceduralWindow::MODE_DROPLETS);
}

VProceduralWindow* FilmWindow(int iSize, int iVents)
{
    auto* pWindow = new VProceduralWindow(iSize, iSize, VProceduralWindow::MODE_FILM);
    pWindow->m_iVentCount = iVents;
    pWindow->m_bVentilation = iVents > 0;
    pWindow->m_fMaxAlpha = 1.0f;
    pWindow->m_fMinAlpha = 0.0f;
    return pWindow;
}

} // namespace

// The owner's glass comes first: its wiper glass and front inner glass are the ones the wipers
// and the ventilation work on. A section behind with the same glass (the articulated bus's rear
// section) gets the same windows, held in the lists, so that every window has one holder that
// gives it back to the post-processor.
void VehicleBase::InitGlassWindows(VisBaseEntity_cl* pEntity)
{
    if (!m_bPlayerOwned || !pEntity || !pEntity->HasModel())
        return;
    for (const VSmartPtr<VisSurface_cl>& spSurface : pEntity->GetSurfaces()) {
        const std::string& name = spSurface->GetName();
        if (name == "glass")
            m_RainWindows.emplace_back(AddWindow(*pEntity, *spSurface, DropletWindow()));
        else if (name == "wiperglass")
            HoldWindow(m_pWiperWindow, m_RainWindows, AddWindow(*pEntity, *spSurface, DropletWindow()));
        else if (name == "glass_inside_front")
            HoldWindow(m_pFrontFilmWindow, m_FilmWindows,
                       AddWindow(*pEntity, *spSurface, FilmWindow(FRONT_FILM_SIZE, FRONT_FILM_VENTS)));
        else if (name == "glass_inside")
            m_FilmWindows.emplace_back(AddWindow(*pEntity, *spSurface, FilmWindow(FILM_SIZE, 0)));
    }
}

void VehicleBase::HoldWindow(VSmartPtr<VProceduralWindow>& spFirst,
                             std::vector<VSmartPtr<VProceduralWindow>>& others, VProceduralWindow* pWindow)
{
    if (spFirst)
        others.emplace_back(pWindow);
    else
        spFirst = pWindow;
}

VProceduralWindow* VehicleBase::AddWindow(VisBaseEntity_cl& entity, VisSurface_cl& surface,
                                          VProceduralWindow* pWindow)
{
    if (VProceduralWindowPostprocessor* pPostprocessor = GameManager::Instance().m_pWindowPostprocessor)
        pPostprocessor->AddWindow(pWindow);
    entity.AddComponent(pWindow);
    pWindow->m_pGlassSurface = &surface;
    if (pWindow->m_iMode == VProceduralWindow::MODE_DROPLETS) {
        surface.SetBaseTexture(pWindow->m_spWindowTexture.GetPtr());
        surface.SetRenderMode(RENDER_MODE_DROPLETS);
    } else {
        surface.SetRenderMode(RENDER_MODE_FILM);
    }
    return pWindow;
}

void VehicleBase::ReleaseWindows()
{
    VProceduralWindowPostprocessor* pPostprocessor = GameManager::Instance().m_pWindowPostprocessor;
    auto release = [pPostprocessor](VSmartPtr<VProceduralWindow>& spWindow) {
        if (spWindow && pPostprocessor)
            pPostprocessor->RemoveWindow(spWindow.GetPtr());
        spWindow = nullptr;
    };
    for (VSmartPtr<VProceduralWindow>& spWindow : m_RainWindows)
        release(spWindow);
    for (VSmartPtr<VProceduralWindow>& spWindow : m_FilmWindows)
        release(spWindow);
    release(m_pWiperWindow);
    release(m_pFrontFilmWindow);
    m_RainWindows.clear();
    m_FilmWindows.clear();
}
