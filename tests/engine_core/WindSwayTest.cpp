// The wind a surface sways in, from its shader passes, and the lean it gives: no technique, no
// parameter or a value that is not a number sways nothing; the lean swings with the strength and
// out of step for meshes planted apart.
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VShaderLibraryManager.h"
#include "engine/core/VWindSway.h"
#include "engine/core/VisSurface_cl.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <limits>

namespace {

VSmartPtr<VisSurface_cl> SurfaceWithWind(const float* pWind)
{
    auto* pTechnique =
        new VCompiledTechnique(VShaderLibraryManager::Instance().CreateEffect("Leaves_Wind"), 2);
    if (pWind)
        pTechnique->GetPass(1)->SetParameter(VWindSway::PARAMETER, pWind);
    return new VisSurface_cl("leaves", pTechnique);
}

TEST(WindSway, TheStrengthIsTheFirstValueOfAPassesWindParameter)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        float wind[4];
        bool set;
        float strength;
    } cases[] = {
        {"set", {3, 7, 0, 0}, true, 3},   {"negative", {-2, 0, 0, 0}, true, -2}, {"unset", {}, false, 0},
        {"nan", {nan, 0, 0, 0}, true, 0}, {"infinite", {inf, 0, 0, 0}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(VWindSway::StrengthOf(SurfaceWithWind(c.set ? c.wind : nullptr).GetPtr()),
                        c.strength);
    }
    EXPECT_EQ(VWindSway::StrengthOf(nullptr), 0.0f);
    const VSmartPtr<VisSurface_cl> plain = new VisSurface_cl("plain");
    EXPECT_EQ(VWindSway::StrengthOf(plain.GetPtr()), 0.0f);
}

TEST(WindSway, TheLeanSwingsWithTheStrengthAndOutOfStepForMeshesApart)
{
    const glm::vec3 here(0, 0, 0), there(400, 300, 0);
    const double quarter = VWindSway::PERIOD / 4.0;
    EXPECT_EQ(VWindSway::LeanAt(0.0f, quarter, here), glm::vec3(0.0f));
    const glm::vec3 lean = VWindSway::LeanAt(2.0f, quarter, here);
    EXPECT_NEAR(glm::length(lean), 2.0f, 1e-4f) << "fully out at a quarter swing";
    EXPECT_EQ(lean.z, 0.0f) << "sideways only";
    EXPECT_NEAR(glm::length(VWindSway::LeanAt(2.0f, 3.0 * quarter, here) + lean), 0.0f, 1e-4f);
    EXPECT_GT(glm::distance(VWindSway::LeanAt(2.0f, quarter, there), lean), 0.5f);
}

} // namespace
