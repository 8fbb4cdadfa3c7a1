// A vehicle's glass surface showing the weather: rain droplets painted by its own render
// context (outer glass), or a film computed here that the ventilation clears from vents on the
// bottom edge (inner glass). A component of the vehicle entity; the window post-processor draws
// it onto the glass.
#pragma once

#include "engine/base/VCallback.h"
#include "engine/core/IVObjectComponent.h"

#include <cstdint>
#include <vector>

class IVisRenderLoop_cl;
class VTextureObject;
class VisBaseEntity_cl;
class VisRenderContext_cl;
class VisSurface_cl;
class VRainDropletsRenderLoop;

class VProceduralWindow : public IVObjectComponent, public IVisCallbackHandler_cl
{
    V_DECLARE_TYPE(VProceduralWindow)

public:
    static constexpr int MODE_DROPLETS = 0;
    static constexpr int MODE_FILM = 1;

    VProceduralWindow(int iWidth = 2, int iHeight = 2, int iMode = MODE_FILM);

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // The entity the window belongs to: the owner, or the owner's parent when it has one.
    VisBaseEntity_cl* GetVehicle() const;
    // The droplet loop; null for a film window.
    VRainDropletsRenderLoop* GetDropletLoop() const;
    // One frame of the film (film windows only) and of the camera-inside test.
    void Update(float fTimeDifference, float fRainFade);
    // The film level before the vents: how fogged the glass is, 0 clear to maximum alpha.
    float GetFilmLevel() const;
    // The film is computed again at the next update although nothing it shows has changed.
    void RefreshFilm() { m_bFilmShown = false; }

    bool m_bEnabled = true;
    int m_iMode;
    int m_iWidth;
    int m_iHeight;
    VSmartPtr<VisRenderContext_cl> m_spRenderContext;
    VSmartPtr<VTextureObject> m_spWindowTexture;
    VSmartPtr<IVisRenderLoop_cl> m_spRenderLoop;
    VisSurface_cl* m_pGlassSurface = nullptr;
    bool m_bCameraInside = false;

    std::vector<uint8_t> m_FilmBuffer;
    VSmartPtr<VTextureObject> m_spFilmTexture;
    float m_fMaxAlpha = 1.0f;
    float m_fMinAlpha = 0.0f;
    bool m_bVentilation = false;
    int m_iVentCount = 0;
    float m_fClearing = 1.0f;
    float m_fVentStrength = 0.0f;
    float m_fVentRadiusFactor = 0.8f;
    float m_fClearingBuildUpTime = 60.0f;
    float m_fClearingLossTime = 60.0f;

protected:
    ~VProceduralWindow() override;

private:
    // What the film shows: it is computed again only when one of these changes.
    struct FilmInputs
    {
        float fLevel = 0.0f;
        float fRadius = 0.0f;
        float fVentStrength = 0.0f;
        int iVentCount = 0;
        bool operator==(const FilmInputs&) const = default;
    };

    void UpdateClearing(float fTimeDifference, float fRainFade);
    void ComputeFilm();
    uint8_t FilmPixel(int x, int y, float fLevel, float fRadius) const;
    void UpdateCameraInside();

    FilmInputs m_ShownFilm;
    bool m_bFilmShown = false;
};
