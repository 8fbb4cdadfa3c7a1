/*
 * Scales the wind parameter of a mesh's vegetation shaders by the storm strength. Update notes the
 * calm values on its first call and only then scales, since ScaleWind works from those notes. They
 * lie in the weather manager, keyed by shader pass, so meshes that share a pass share one entry.
 */
#include "game/gameplay/VegetationComponent.h"

#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "game/environment/WeatherManager.h"

#include <cstring>

V_IMPLEMENT_TYPE(VegetationComponent, IVObjectComponent)

VegetationComponent::VegetationComponent() = default;
VegetationComponent::~VegetationComponent() = default;

// Calls visit for each pass that has the wind parameter, handing over its current value; surfaces
// with another effect or no technique are skipped. The owner must be a static mesh instance.
template <class Visit> void VegetationComponent::ForEachWindPass(Visit visit) const
{
    auto* pMesh = static_cast<VisStaticMeshInstance_cl*>(GetOwner());
    for (int i = 0; i < pMesh->GetSubmeshInstanceCount(); ++i) {
        VisSurface_cl* pSurface = pMesh->GetSubmeshInstance(i)->GetSurface();
        VCompiledTechnique* pTechnique = pSurface ? pSurface->GetTechnique() : nullptr;
        if (!pTechnique || std::strcmp(pTechnique->GetSourceEffectName(), WIND_EFFECT) != 0)
            continue;
        for (int p = 0; p < pTechnique->GetPassCount(); ++p) {
            VCompiledShaderPass* pPass = pTechnique->GetPass(p);
            float value[4];
            if (pPass && pPass->GetParameter(WIND_PARAMETER, value))
                visit(*pPass, value);
        }
    }
}

void VegetationComponent::NoteCalmWind() const
{
    // A pass shared by several meshes keeps the wind it had before any of them scaled it.
    auto& calm = WeatherManager::Instance().m_BaseWindStrengths;
    ForEachWindPass([&calm](VCompiledShaderPass& pass, const float value[4]) {
        calm.try_emplace(&pass,
                         WeatherManager::WindStrength{&pass, {value[0], value[1], value[2], value[3]}});
    });
}

void VegetationComponent::ScaleWind(float fStrength) const
{
    const auto& calm = WeatherManager::Instance().m_BaseWindStrengths;
    ForEachWindPass([&](VCompiledShaderPass& pass, const float*) {
        // A pass without a noted calm wind, such as one the surface gained after the first update,
        // keeps its value.
        const auto it = calm.find(&pass);
        if (it == calm.end())
            return;
        float scaled[4];
        // Scales from the calm wind, not the current one, so frames don't compound: calm 2 at
        // strength 1.5 gives 3 every frame, where scaling the current value would give 4.5 on the
        // next.
        for (int c = 0; c < 4; ++c)
            scaled[c] = it->second.value[c] * fStrength;
        pass.SetParameter(WIND_PARAMETER, scaled);
    });
}

void VegetationComponent::Update()
{
    if (!m_bSetUp) {
        NoteCalmWind();
        m_bSetUp = true;
    }
    const float s = WeatherManager::Instance().m_fStormStrength;
    if (s > 1.0f)
        m_bWindActive = true;
    if (!m_bWindActive)
        return;
    ScaleWind(s);
    // Tested after scaling, so the frame in which the strength is back at exactly 1 still writes
    // calm times 1 before the updates go idle.
    if (s == 1.0f)
        m_bWindActive = false;
}
