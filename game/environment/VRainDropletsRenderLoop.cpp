/*
 * Paints droplets into a picture that carries over from frame to frame and is wiped only when a
 * clear is requested. Each OnDoRenderLoop call turns the elapsed time into a whole number of
 * arrivals, acts on the state, then lets the active wipers paint over the result. Raining turns to
 * drying on the first frame without an arrival, and drying ends in idle with a clear for the next
 * call. Nothing in this class sets STATE_RAINING; the state and the arrival rate are public
 * fields.
 */
#include "game/environment/VRainDropletsRenderLoop.h"

#include "engine/base/VRandom.h"
#include "engine/base/VTimer.h"
#include "engine/core/IVRender2DInterface.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisRenderLoopHelper.h"

#include <algorithm>
#include <cmath>

V_IMPLEMENT_TYPE(VRainDropletsRenderLoop, IVisRenderLoop_cl)

namespace {

constexpr const char* DROPLET_TEXTURE = "Textures\\DropletNrml.dds";
constexpr const char* NOISE_TEXTURE = "\\RGBANoise256.dds";
constexpr float DROPLET_SIZE_FACTOR = 0.003f;
constexpr float SLOW_DRYING_RATE = 0.0033333334f; // the first fifth of the fade takes a minute
constexpr float FAST_DRYING_RATE = 0.1f;
constexpr float SLOW_DRYING_UNTIL = 0.2f;

VColorRef FlatNormal()
{
    return VColorRef::FromARGB(VWiper::FLAT_NORMAL);
}

// Alpha blended; the default flags already leave depth alone.
VSimpleRenderState_t Blended()
{
    VSimpleRenderState_t state;
    state.m_eTransparency = VIS_TransparencyType::Alpha;
    return state;
}

} // namespace

VRainDropletsRenderLoop::VRainDropletsRenderLoop(int iWidth, int iHeight)
    : m_iWidth(iWidth), m_iHeight(iHeight),
      m_spDropletTexture(VTextureManager::Instance().Load2DTextureFromFile(DROPLET_TEXTURE)),
      m_spNoiseTexture(VTextureManager::Instance().Load2DTextureFromFile(NOISE_TEXTURE))
{
}

VRainDropletsRenderLoop::~VRainDropletsRenderLoop() = default;

// The list takes ownership through a shared pointer, so the weak handle expires with the loop. A
// null wiper is not listed and gives an empty handle.
VWiperHandle VRainDropletsRenderLoop::AddWiper(std::unique_ptr<VWiper> pWiper)
{
    if (!pWiper)
        return {};
    m_Wipers.push_back(std::move(pWiper));
    return m_Wipers.back();
}

void VRainDropletsRenderLoop::OnDoRenderLoop(void*)
{
    // The clear has to precede the overlay drawing, or it would wipe out this frame's droplets.
    // The flag starts true, so the first call lays down the flat normal.
    if (m_bClearRequested) {
        m_bClearRequested = false;
        VisRenderLoopHelper::ClearScreen(FlatNormal(), 1.0f, 0);
    }
    const float dt = VTimer::Instance().GetTimeDifference();
    const int iArrivals = TakeArrivals(dt);
    IVRender2DInterface* pRender = VisRenderLoopHelper::BeginOverlayRendering();
    if (m_iState == STATE_RAINING) {
        for (int i = 0; i < iArrivals; ++i)
            DrawDroplet(*pRender);
        // Drawn after the droplets, so a spot can also erase one that has just landed.
        for (int i = 0; i < 2 * iArrivals; ++i)
            DrawErasingSpot(*pRender);
        if (iArrivals == 0) {
            m_iState = STATE_DRYING;
            m_fDryingFade = 0.0f;
        }
    } else if (m_iState == STATE_DRYING) {
        DryStep(*pRender, dt);
    }
    for (const std::shared_ptr<VWiper>& pWiper : m_Wipers)
        if (pWiper->m_bActive)
            pWiper->Sweep(dt, *pRender);
    VisRenderLoopHelper::EndOverlayRendering();
}

int VRainDropletsRenderLoop::TakeArrivals(float fTimeDifference)
{
    // The fraction is carried over so that the rate holds at any frame length: 1500 per second
    // over 0.0167 s gives 25.05, of which 25 are drawn and 0.05 waits.
    m_fArrivalAccumulator += m_fArrivalRate * fTimeDifference;
    const float fWhole = std::floor(m_fArrivalAccumulator);
    m_fArrivalAccumulator -= fWhole;
    return static_cast<int>(fWhole);
}

void VRainDropletsRenderLoop::RandomSpot(float& x, float& y, float& size) const
{
    y = float(m_iHeight) * VRandom::RandFloat();
    x = float(m_iWidth) * VRandom::RandFloat();
    // On a texture 1000 pixels wide this gives 6 pixels for a draw of 0 and 7.5 for 0.5.
    size = (VRandom::RandFloat() + 2.0f) * float(m_iWidth) * DROPLET_SIZE_FACTOR;
}

void VRainDropletsRenderLoop::DrawDroplet(IVRender2DInterface& render) const
{
    float x, y, size;
    RandomSpot(x, y, size);
    render.DrawTexturedQuad(x, y, x + size, y + size, m_spDropletTexture.GetPtr(), 0.0f, 0.0f, 1.0f, 1.0f,
                            m_DropletColor, Blended());
}

void VRainDropletsRenderLoop::DrawErasingSpot(IVRender2DInterface& render) const
{
    float x, y, size;
    RandomSpot(x, y, size);
    render.DrawSolidQuad(x, y, x + size, y + size, FlatNormal(), Blended());
}

void VRainDropletsRenderLoop::DryStep(IVRender2DInterface& render, float fTimeDifference)
{
    // The first 0.2 takes 60 seconds, the remaining 0.8 only 8. The fade is the alpha of a layer
    // laid over the whole glass each frame, so the layers build up.
    const float fRate = m_fDryingFade < SLOW_DRYING_UNTIL ? SLOW_DRYING_RATE : FAST_DRYING_RATE;
    m_fDryingFade = std::min(m_fDryingFade + fTimeDifference * fRate, 1.0f);
    VColorRef color = FlatNormal();
    color.a = static_cast<uint8_t>(m_fDryingFade * 255.0f);
    const float w = float(m_iWidth), h = float(m_iHeight);
    const float topLeft[2] = {0, 0}, topRight[2] = {w, 0}, bottomLeft[2] = {0, h}, bottomRight[2] = {w, h};
    const float* first[3] = {topLeft, topRight, bottomLeft};
    const float* second[3] = {topRight, bottomRight, bottomLeft};
    DrawFlatTriangle(render, first, color);
    DrawFlatTriangle(render, second, color);
    // std::min caps the fade at exactly 1.0f, so the equality test does come true.
    if (m_fDryingFade == 1.0f) {
        m_bClearRequested = true;
        m_iState = STATE_IDLE;
        m_fDryingFade = 0.0f;
    }
}

void VRainDropletsRenderLoop::DrawFlatTriangle(IVRender2DInterface& render, const float* const corners[3],
                                               VColorRef color)
{
    Overlay2DVertex_t vertices[3];
    for (int i = 0; i < 3; ++i) {
        vertices[i].m_vScreenPos[0] = corners[i][0];
        vertices[i].m_vScreenPos[1] = corners[i][1];
        vertices[i].m_color = color;
    }
    render.DrawTriangle(nullptr, vertices, Blended());
}
