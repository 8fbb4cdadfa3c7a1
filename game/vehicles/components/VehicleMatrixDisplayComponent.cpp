/*
 * Paints a line number and a destination text onto one surface of the owner's model. Init looks up
 * the surface named in the record, keeps its original texture and, if the surface is drawn with
 * the glow effect, gives it a new glow technique. SetText then paints the picture and, where there
 * is a glow technique, a glow map of the same size. Both go through Paint, so number and text land
 * on the same pixels in each. Init has to come before the first SetText: without a surface SetText
 * only stores its arguments.
 */
#include "game/vehicles/components/VehicleMatrixDisplayComponent.h"

#include "engine/base/VStringUtil.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VPixelCanvas.h"
#include "engine/core/VShaderLibraryManager.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VUtf8.h"
#include "engine/gui/VisFont_cl.h"
#include "game/vehicles/VehicleBase.h"

#include <algorithm>

namespace {

constexpr float GLOW_STRENGTH[4] = {1.0f, 0.0f, 0.0f, 0.0f};

// Where a text printed at the scale stands centred on the point.
void PrintCentred(VPixelCanvas& canvas, const VisFont_cl& font, const std::string& text, float fScale,
                  int iCentreX, int iCentreY, VColorRef colour)
{
    // Measured at the same scale as it is printed, otherwise the half extents would be wrong and
    // the text would sit off centre. A text 200 wide centred on x 256 starts at 156.
    float fWidth = 0.0f, fHeight = 0.0f;
    font.GetTextDimension(text.c_str(), fWidth, fHeight, fScale);
    font.PrintText(&canvas, float(iCentreX) - fWidth / 2.0f, float(iCentreY) - fHeight / 2.0f, text.c_str(),
                   colour, VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha), fScale);
}

} // namespace

// m_data is a reference: it binds to the caller's record, which must outlive this component, or to
// the component's own m_defaults.
VehicleMatrixDisplayComponent::VehicleMatrixDisplayComponent(VehicleBase* pOwner,
                                                             const VehicleMatrixDisplayData* pData)
    : VehicleComponent(VehicleComponentData::TAG_MATRIX_DISPLAY, pOwner), m_data(pData ? *pData : m_defaults)
{
    // m_data already refers to m_defaults here, so what Read fills in is seen through it.
    if (!pData)
        m_defaults.Read(nullptr);
}

// Defined here, where the types held by the smart pointers are complete; the header only declares
// them.
VehicleMatrixDisplayComponent::~VehicleMatrixDisplayComponent() = default;

int VehicleMatrixDisplayComponent::WidthFor(float fRatio)
{
    // The fraction is dropped: a ratio of 4 gives 512 pixels, 2.51 gives 321. A zero or negative
    // ratio still gives a canvas one pixel wide.
    return std::max(int(fRatio * float(HEIGHT)), 1);
}

std::string VehicleMatrixDisplayComponent::Shown(const VehicleMatrixDisplayFields& data,
                                                 const std::string& text)
{
    // Cut by decoded characters, not bytes, so a letter that takes several bytes in UTF-8 is never
    // split.
    std::u32string characters = VUtf8::Decode(text);
    if (characters.size() > size_t(data.textLength2))
        characters.resize(size_t(data.textLength2));
    return VUtf8::Encode(characters);
}

float VehicleMatrixDisplayComponent::ScaleFor(const VehicleMatrixDisplayFields& data, const std::string& text)
{
    // Counts the whole text before the cut that Shown makes. With a textLength1 of 10, ten
    // characters still print at textScale1 and eleven at textScale2.
    return VUtf8::Decode(text).size() > size_t(data.textLength1) ? data.textScale2 : data.textScale1;
}

void VehicleMatrixDisplayComponent::Init()
{
    const VisBaseEntity_cl* pEntity = m_pOwner ? m_pOwner->m_pOwner : nullptr;
    const VisModel_cl* pModel = pEntity ? pEntity->GetMesh() : nullptr;
    const int iSurface = pModel ? pModel->FindSurface(m_data.name.c_str()) : -1;
    // The index comes from the model but is used on the entity's own surface list too, so it is
    // checked against that list. On return m_spSurface stays null and the display paints nothing.
    if (iSurface < 0 || size_t(iSurface) >= pEntity->GetSurfaces().size())
        return;
    m_spSurface = pEntity->GetSurfaces()[size_t(iSurface)];
    // Taken before SetText puts its picture on the surface; each later picture is painted over
    // this texture, not over the previous text.
    m_spBaseTexture = m_spSurface->GetBaseTexture();
    const std::string& sModelTexture = pModel->GetSurfaces()[size_t(iSurface)].baseTexture;
    if (!m_spBaseTexture && !sModelTexture.empty())
        m_spBaseTexture = VTextureManager::Instance().Load2DTextureFromFile(sModelTexture.c_str());
    // Comes after m_spSurface is set, because both calls use it without a check.
    if (IsGlowSurface(iSurface))
        MakeGlowTechnique();
}

// A surface that has no technique of its own yet is drawn with its model's effect.
bool VehicleMatrixDisplayComponent::IsGlowSurface(int iModelSurface) const
{
    const VCompiledTechnique* pTechnique = m_spSurface->GetTechnique();
    const std::string sEffect =
        pTechnique ? pTechnique->GetSourceEffectName()
                   : m_pOwner->m_pOwner->GetMesh()->GetSurfaces()[size_t(iModelSurface)].effect;
    return VStringUtil::EqualsNoCase(sEffect, GLOW_EFFECT);
}

void VehicleMatrixDisplayComponent::MakeGlowTechnique()
{
    VShaderLibraryManager& shaders = VShaderLibraryManager::Instance();
    shaders.LoadShaderLibrary(GLOW_LIBRARY);
    m_spGlowTechnique = new VCompiledTechnique(shaders.CreateEffect(GLOW_EFFECT, nullptr, GLOW_EFFECT_FLAGS));
    for (int i = 0; i < m_spGlowTechnique->GetPassCount(); ++i)
        m_spGlowTechnique->GetPass(i)->SetParameter("glowstrength", GLOW_STRENGTH);
    m_spSurface->SetTechnique(m_spGlowTechnique.GetPtr());
}

void VehicleMatrixDisplayComponent::SetText(int iLine, const char* szText)
{
    // Stored before the surface check, so the last line and text can be read even from a display
    // that has no surface.
    m_iLine = iLine;
    m_sText = szText ? szText : "";
    if (!m_spSurface)
        return;
    VisFont_cl* pFont = VGUIManager::GlobalManager().LoadFont(m_data.font.c_str());
    VPixelCanvas picture(WidthFor(m_data.ratio), HEIGHT);
    Paint(picture, pFont, true);
    m_spPicture = picture.CreateTexture("matrixdisplay");
    m_spSurface->SetBaseTexture(m_spPicture.GetPtr());
    if (!m_spGlowTechnique)
        return;
    // As large as the picture, so the glowing letters cover the painted ones.
    VPixelCanvas glow(picture.GetWidth(), HEIGHT);
    Paint(glow, pFont, false);
    m_spGlowMap = glow.CreateTexture("matrixdisplayglow");
    // The new map replaces the last one in each pass, and the pass is told that its sampler states
    // changed.
    for (int i = 0; i < m_spGlowTechnique->GetPassCount(); ++i) {
        m_spGlowTechnique->GetPass(i)->SetSamplerTexture(GLOW_MAP_SAMPLER, m_spGlowMap.GetPtr());
        m_spGlowTechnique->GetPass(i)->MarkSamplerStatesChanged();
    }
}

// The picture over the surface's own texture, the glow map on black alone.
void VehicleMatrixDisplayComponent::Paint(VPixelCanvas& canvas, VisFont_cl* pFont, bool bPicture) const
{
    const int iWidth = canvas.GetWidth();
    canvas.Clear(VColorRef::FromARGB(BACKGROUND));
    // Without a loaded base texture the picture keeps the plain background.
    if (bPicture && m_spBaseTexture && m_spBaseTexture->IsLoaded())
        canvas.DrawTexturedQuad(0, 0, float(iWidth), float(HEIGHT), m_spBaseTexture.GetPtr(), 0, 0, 1, 1,
                                VColorRef(), VSimpleRenderState_t());
    if (!pFont)
        return;
    const VColorRef colour = VColorRef::FromARGB(m_data.colour);
    // The number gets a column at the left, at most as wide as the canvas; a display without text
    // gives it the full width. With numWidth 100 on 512 pixels the number is centred at 50 and the
    // text at 256 + 50 = 306, the middle of the remaining 100 to 512.
    const int iNumberWidth = m_data.lineText ? std::min(m_data.numWidth, iWidth) : iWidth;
    if (m_data.lineText)
        PrintCentred(canvas, *pFont, Shown(m_data, m_sText), ScaleFor(m_data, m_sText),
                     iWidth / 2 + (m_data.lineNumber ? iNumberWidth / 2 : 0), HEIGHT / 2, colour);
    if (m_data.lineNumber && m_iLine != 0)
        PrintCentred(canvas, *pFont, std::to_string(m_iLine), m_data.numScale, iNumberWidth / 2, HEIGHT / 2,
                     colour);
}
