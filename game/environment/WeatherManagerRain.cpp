// WeatherManager's rain particles and the rain-free volumes of vehicles and covered areas.
#include "game/environment/WeatherManager.h"

#include "engine/core/VisRenderContext_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "game/core/app/GameApp.h"
#include "game/environment/RainExclusion.h"
#include "game/environment/RainPGroup_cl.h"

#include "engine/base/VMessageLog.h"

#include <algorithm>

namespace {

// The integer part of the drops asked for; none for nothing (or no number), and a file or a
// setting that asks for more than the most gets the most.
int RainCapacity(int iParticleCount, float fDetail)
{
    // The product is kept as a float until its range is known: 20000 at a detail of 0.5 asks for
    // 10000 drops.
    const float fCount = static_cast<float>(iParticleCount) * fDetail;
    // Written as a negated comparison so that NaN, which fails every ordering test, also gives 0.
    if (!(fCount > 0.0f))
        return 0;
    constexpr int MOST = WeatherManager::MAX_RAIN_PARTICLES;
    // Must come before the cast below, because converting a float too large for int is undefined.
    if (fCount > static_cast<float>(MOST)) {
        VMessageLog::Warning(
            "Weather: ParticleCount %d x particle detail %g asks for more than %d rain drops; "
            "making %d",
            iParticleCount, double(fDetail), MOST, MOST);
        return MOST;
    }
    return static_cast<int>(fCount);
}

} // namespace

RainExclusion* WeatherManager::AddRainExclusion(VisBaseEntity_cl* pOwner)
{
    return AddRainExclusion(pOwner, VisBoundingBox());
}

// The list owns the record and the caller only borrows the pointer. It stays valid while the list
// grows, since the vector moves the unique_ptrs and not the records, and dangles once the record
// is removed.
RainExclusion* WeatherManager::AddRainExclusion(VisBaseEntity_cl* pOwner, const VisBoundingBox& localBox)
{
    if (!pOwner)
        return nullptr;
    auto pRecord = std::make_unique<RainExclusion>();
    pRecord->Init(pOwner, localBox);
    m_RainExclusions.push_back(std::move(pRecord));
    return m_RainExclusions.back().get();
}

void WeatherManager::RemoveRainExclusion(const VisBaseEntity_cl* pOwner)
{
    std::erase_if(m_RainExclusions, [pOwner](const std::unique_ptr<RainExclusion>& pRecord) {
        return pRecord->IsOwnedBy(pOwner);
    });
}

// The pointer is compared and never dereferenced, so a caller may pass one whose record is already
// gone. The owner test covers an address that has since been reused for another owner's record.
void WeatherManager::RemoveRainExclusion(const RainExclusion* pRecord, const VisBaseEntity_cl* pOwner)
{
    std::erase_if(m_RainExclusions, [pRecord, pOwner](const std::unique_ptr<RainExclusion>& p) {
        return p.get() == pRecord && p->IsOwnedBy(pOwner);
    });
}

void WeatherManager::CreateRainParticles()
{
    // Destroys the old group before the new one is built; assignment alone would have both alive
    // for a moment.
    m_pRainGroup.reset();
    const float fDetail = g_pGameApp ? g_pGameApp->m_Settings.ParticleDetail : 0.0f;
    m_pRainGroup =
        std::make_unique<RainPGroup_cl>(RainCapacity(m_iParticleCount, fDetail), m_fWeatherBoxSize, m_vWind);
}

void WeatherManager::UpdateRainParticles()
{
    if (!m_pRainGroup)
        return;
    const bool bRaining = m_iWeatherState != WEATHER_SNOW;
    // Intensity and fade multiply, so 0.8 halfway through a fade gives 0.4. Snow sets 0 and keeps
    // the group.
    m_pRainGroup->SetIntensity(bRaining ? m_fRainIntensity * m_fRainFade : 0.0f);
}

bool WeatherManager::IsCameraInRainFreeTriggerBox() const
{
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    static constexpr float NO_MARGIN[3] = {0, 0, 0};
    return std::any_of(m_RainExclusions.begin(), m_RainExclusions.end(),
                       [camera](const std::unique_ptr<RainExclusion>& pRecord) {
                           // The cast filters out vehicles and other owners before the box is
                           // tested.
                           return dynamic_cast<TriggerBoxEntity_cl*>(pRecord->GetOwner()) &&
                                  pRecord->ContainsPoint(camera, NO_MARGIN);
                       });
}
