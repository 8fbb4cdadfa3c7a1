#include "engine/core/VWindSway.h"

#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VisSurface_cl.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace {

// Across the wind, so that it shows from most directions a camera looks in.
const glm::vec3 LEAN_DIRECTION = glm::normalize(glm::vec3(0.6f, 0.8f, 0.0f));
// Radians of phase per world unit, so that neighbouring trees do not swing as one.
constexpr double PHASE_PER_UNIT = 0.0037;

} // namespace

float VWindSway::StrengthOf(const VisSurface_cl* pSurface)
{
    const VCompiledTechnique* pTechnique = pSurface ? pSurface->GetTechnique() : nullptr;
    for (int i = 0; pTechnique && i < pTechnique->GetPassCount(); ++i) {
        const VCompiledShaderPass* pPass = pTechnique->GetPass(i);
        float value[4];
        if (pPass && pPass->GetParameter(PARAMETER, value) && std::isfinite(value[0]))
            return value[0];
    }
    return 0.0f;
}

glm::vec3 VWindSway::LeanAt(float fStrength, double fTime, const glm::vec3& origin)
{
    const double phase = PHASE_PER_UNIT * (double(origin.x) + double(origin.y));
    return LEAN_DIRECTION * fStrength * float(std::sin(glm::two_pi<double>() * fTime / PERIOD + phase));
}
