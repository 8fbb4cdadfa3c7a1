/*
 * Keeps a fixed pool of particles as rings that widen and fade, and opens new ones on request.
 * Land rolls against the splash value, takes a place through TakeIndex and fills it; Update, run
 * when the scene update finishes, ages the rings and hands faded places to Free. Living rings lie
 * below the used count, which is also the draw count. The free list is a bounded shortcut to gaps
 * below that count, so Update also feeds it from gaps it walks over.
 */
#include "game/environment/SplatPGroup_cl.h"

#include "engine/base/VRandom.h"
#include "engine/base/VTimer.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VisEngineEvents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A ring opens this wide, grows at this rate and lives 1 / FADE_RATE seconds.
constexpr float START_SIZE = 4.0f;
constexpr float GROWTH_RATE = 30.0f;
constexpr float FADE_RATE = 4.0f;
constexpr float ALPHA_FACTOR = 110.0f;
constexpr int LARGEST_LISTED_INDEX = std::numeric_limits<uint16_t>::max();

// A splash keeps its life, its fade rate and its alpha factor where a drop keeps its velocity,
// and its growth rate where a drop keeps its rotation.
float& Life(VisParticle_t& p)
{
    return p.m_vVelocity[0];
}

float& Rate(VisParticle_t& p)
{
    return p.m_vVelocity[1];
}

float& AlphaFactor(VisParticle_t& p)
{
    return p.m_vVelocity[2];
}

float& Growth(VisParticle_t& p)
{
    return p.m_fRotation;
}

uint8_t Alpha(float fValue)
{
    // Converting a float outside 0 to 255 to a byte is undefined in C++, so the clamp comes first.
    return static_cast<uint8_t>(std::clamp(fValue, 0.0f, 255.0f));
}

} // namespace

SplatPGroup_cl::SplatPGroup_cl(int iCapacity) : VisParticleGroup_cl(iCapacity)
{
    SetTexture(VTextureManager::Instance().Load2DTextureFromFile(TEXTURE));
    SetBlendMode(BlendMode::Alpha);
    SetDrawCount(0);
    m_FreeIndices.reserve(MAX_FREE_INDICES);
    VisEngineEvents::OnUpdateSceneFinished.RegisterCallback(this);
}

SplatPGroup_cl::~SplatPGroup_cl()
{
    VisEngineEvents::OnUpdateSceneFinished.DeregisterCallback(this);
}

void SplatPGroup_cl::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData && pData->m_pSender == &VisEngineEvents::OnUpdateSceneFinished)
        Update(VTimer::Instance().GetTimeDifference());
}

void SplatPGroup_cl::SetSplashValue(float fValue)
{
    // NaN would pass through the clamp, so a value that is not finite turns splashes off.
    m_fSplashValue = std::isfinite(fValue) ? std::clamp(fValue, 0.0f, 1.0f) : 0.0f;
}

void SplatPGroup_cl::Free(int i)
{
    // The list holds 16-bit indices: a place beyond them is found again through the used count.
    if (static_cast<int>(m_FreeIndices.size()) < MAX_FREE_INDICES && i <= LARGEST_LISTED_INDEX)
        m_FreeIndices.push_back(static_cast<uint16_t>(i));
}

void SplatPGroup_cl::Update(float dt)
{
    // A NaN step would make each life NaN, which never tests as <= 0, and the rings would stay for
    // good.
    if (!std::isfinite(dt))
        dt = 0.0f;
    const int count = std::min(m_iUsedCount, GetCapacity());
    int last = -1;
    for (int i = 0; i < count; ++i) {
        VisParticle_t& p = m_particles[i];
        if (!p.m_bValid) {
            // Gaps are listed here only while the list is empty; listing them each frame would
            // fill it with duplicates.
            if (m_FreeIndices.empty())
                Free(i);
            continue;
        }
        Life(p) -= Rate(p) * dt;
        if (Life(p) <= 0.0f) {
            p.m_bValid = false;
            Free(i);
            continue;
        }
        // After 0.1 s a new ring has life 1 - 4 * 0.1 = 0.6, alpha 110 * 0.6 = 66 and size 4 + 30
        // * 0.1 = 7.
        p.m_Colour[3] = Alpha(AlphaFactor(p) * Life(p));
        p.m_fSize += Growth(p) * dt;
        last = i;
    }
    m_iUsedCount = last + 1;
    SetDrawCount(m_iUsedCount);
}

int SplatPGroup_cl::TakeIndex()
{
    while (!m_FreeIndices.empty()) {
        const int i = m_FreeIndices.back();
        m_FreeIndices.pop_back();
        if (i < GetCapacity() && !m_particles[i].m_bValid)
            return i;
    }
    // With no listed gap the place just past the used count is taken; -1 means the count has
    // reached the capacity.
    return m_iUsedCount < GetCapacity() ? m_iUsedCount : -1;
}

bool SplatPGroup_cl::Land(const float position[3], const uint8_t colour[4])
{
    // Zero is tested apart because a roll of exactly 0 would otherwise pass.
    if (m_fSplashValue <= 0.0f || VRandom::RandFloat() > m_fSplashValue)
        return false;
    const int i = TakeIndex();
    if (i < 0)
        return false;
    VisParticle_t& p = m_particles[i];
    p = VisParticle_t();
    p.m_bValid = true;
    std::copy(position, position + 3, p.m_vPosition);
    // Three colour bytes are taken; the drop's own alpha is ignored and set below to the value for
    // a full life.
    std::copy(colour, colour + 3, p.m_Colour);
    p.m_fSize = START_SIZE;
    Life(p) = 1.0f;
    Rate(p) = FADE_RATE;
    AlphaFactor(p) = ALPHA_FACTOR;
    Growth(p) = GROWTH_RATE;
    p.m_Colour[3] = Alpha(ALPHA_FACTOR);
    // A listed index may lie beyond a count that Update has since lowered, so the count may have
    // to rise by more than one.
    m_iUsedCount = std::max(m_iUsedCount, i + 1);
    SetDrawCount(m_iUsedCount);
    return true;
}
