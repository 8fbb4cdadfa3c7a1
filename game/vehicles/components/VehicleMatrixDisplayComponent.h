// A destination display (the matrix sign at the front, side or back of a bus): each new line and
// destination paints a picture of the text over the surface's own texture, which becomes the
// surface's texture, and the same text on black as the glow map of a glowing surface. What it
// shows stays until the next text.
#pragma once

#include "engine/base/VRefCounter.h"
#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleMatrixDisplayData.h"

#include <string>

class VCompiledTechnique;
class VPixelCanvas;
class VTextureObject;
class VisFont_cl;
class VisSurface_cl;

class VehicleMatrixDisplayComponent : public VehicleComponent
{
public:
    static constexpr int HEIGHT = 128;
    static constexpr const char* GLOW_EFFECT = "DeferredGlow_Qorvell";
    static constexpr const char* GLOW_LIBRARY = "Shaders\\DeferredGlow_Qorvell.ShaderLib";
    static constexpr int GLOW_EFFECT_FLAGS = 2;
    // The sampler of the glow technique's passes that reads the glow map ("GlowMap").
    static constexpr int GLOW_MAP_SAMPLER = 1;
    static constexpr uint32_t BACKGROUND = 0xFF000000;

    // pData null: a record of the defaults.
    VehicleMatrixDisplayComponent(VehicleBase* pOwner, const VehicleMatrixDisplayData* pData);
    ~VehicleMatrixDisplayComponent() override;

    void Init() override;
    void Reset() override {}
    // Repaints the display with the line (0: none shown) and the text.
    void SetText(int iLine, const char* szText);

    // The picture's width for the record's ratio, on a picture HEIGHT high.
    static int WidthFor(float fRatio);
    // The text as it is printed (cut after textLength2 characters) and the scale it is printed at.
    static std::string Shown(const VehicleMatrixDisplayFields& data, const std::string& text);
    static float ScaleFor(const VehicleMatrixDisplayFields& data, const std::string& text);

    // Null until Init found the surface.
    VisSurface_cl* GetSurface() const { return m_spSurface.GetPtr(); }
    // Null until the first text on a display with a surface; the glow map only with a glow technique.
    VTextureObject* GetPicture() const { return m_spPicture.GetPtr(); }
    VTextureObject* GetGlowMap() const { return m_spGlowMap.GetPtr(); }
    VCompiledTechnique* GetGlowTechnique() const { return m_spGlowTechnique.GetPtr(); }

    // The line and text last given, as callers gave them.
    int m_iLine = 0;
    std::string m_sText;

private:
    bool IsGlowSurface(int iModelSurface) const;
    void MakeGlowTechnique();
    void Paint(VPixelCanvas& canvas, VisFont_cl* pFont, bool bPicture) const;

    VehicleMatrixDisplayData m_defaults;
    const VehicleMatrixDisplayData& m_data;
    VSmartPtr<VisSurface_cl> m_spSurface;
    VSmartPtr<VTextureObject> m_spBaseTexture;
    VSmartPtr<VCompiledTechnique> m_spGlowTechnique;
    VSmartPtr<VTextureObject> m_spPicture;
    VSmartPtr<VTextureObject> m_spGlowMap;
};
