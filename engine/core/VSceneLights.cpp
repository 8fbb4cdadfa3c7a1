/*
 * Gathers the scene's lights that can contribute under a filter mask and returns the ones nearest
 * to the camera. Each is copied into a plain record, so the result holds no pointer to a light
 * source.
 */
#include "engine/core/VSceneLights.h"

#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisSceneElementManager.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

bool LightsAnything(const VisLightSource_cl& light, uint32_t iFilterMask)
{
    const int type = light.GetType();
    const VColorRef c = light.GetColor();
    // One shared mask bit is enough to pass the filter, and the channels are ORed so that one
    // non-zero channel counts as light.
    return light.IsEnabled() && (light.GetVisibleBitmask() & iFilterMask) != 0 &&
           (type == VisLightSource_cl::TYPE_POINT || type == VisLightSource_cl::TYPE_SPOTLIGHT) &&
           light.GetRadius() > 0.0f && light.GetMultiplier() > 0.0f && (c.r | c.g | c.b) != 0;
}

VSceneLights::PointLight ToPointLight(const VisLightSource_cl& light)
{
    const float* p = light.GetPosition();
    const VColorRef c = light.GetColor();
    // Brings byte channels to 0 to 1 before the multiplier, with no upper limit: 255 at a
    // multiplier of 2 gives 2.0.
    const float scale = light.GetMultiplier() / 255.0f;
    return {glm::vec3(p[0], p[1], p[2]), glm::vec3(c.r, c.g, c.b) * scale, light.GetRadius()};
}

} // namespace

std::vector<VSceneLights::PointLight> VSceneLights::Collect(const glm::vec3& camera, uint32_t iFilterMask,
                                                            int iMaxLights)
{
    std::vector<PointLight> lights;
    VisSceneElementManager::Instance().ForEachElementOfType<VisLightSource_cl>(
        [&](const VisLightSource_cl* pLight) {
            if (LightsAnything(*pLight, iFilterMask))
                lights.push_back(ToPointLight(*pLight));
        });
    const auto nearer = [&camera](const PointLight& a, const PointLight& b) {
        return glm::distance(a.position, camera) < glm::distance(b.position, camera);
    };
    // A negative limit counts as 0. With 20 lights and a limit of 8, only the eight nearest are
    // put in order, and the resize drops the other twelve.
    const size_t kept = std::min(lights.size(), size_t(std::max(iMaxLights, 0)));
    std::partial_sort(lights.begin(), lights.begin() + long(kept), lights.end(), nearer);
    lights.resize(kept);
    return lights;
}
