// The scene renderer's wind sway on the data set's tree, drawn into a hidden window's framebuffer:
// at two moments of a swing the crown stands in different places while the trunk's base stays.
// Skipped, saying why, where no display or GL 3.3 context can be had (run under xvfb-run).
#include "engine/backend/gl/VGLSceneRenderer.h"
#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/base/VFileManager.h"
#include "engine/base/VTimer.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VWindSway.h"
#include "engine/core/VisMatrix3x3.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "gl/HiddenGLContext.h"
#include "gl/ScopedGlowOff.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

constexpr int kWidth = 64, kHeight = 48;
// Strong enough that the crown's top leans a few pixels either way.
constexpr float kWind = 25.0f;

class WindSway : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_gl.IsUsable())
            GTEST_SKIP() << "GL scene tests skipped: " << m_gl.GetReason();
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        VGLTextureCache::Instance().Init();
        ASSERT_TRUE(m_renderer.Init());
        VTimer::Instance().Reset();
        m_spContext = new VisRenderContext_cl;
        m_spContext->SetCameraPosition(-900, 0, 230); // level with the tree's middle, looking along +x
        VisStaticMesh_cl* pMesh = VisStaticMesh_cl::LoadStaticMeshFile("Models\\Tree.model");
        ASSERT_NE(pMesh, nullptr);
        const float origin[3] = {0, 0, 0};
        pMesh->CreateInstance(VisMatrix3x3(), origin);
        const float wind[4] = {kWind, 0, 0, 0};
        for (int i = 0; i < pMesh->GetSubmeshCount(); ++i)
            pMesh->GetSubmeshSurface(i)->GetTechnique()->GetPass(0)->SetParameter(VWindSway::PARAMETER, wind);
    }
    void TearDown() override
    {
        if (!m_gl.IsUsable())
            return;
        m_renderer.DeInit();
        VGLTextureCache::Instance().DeInit();
        VisSceneElementManager::Instance().RemoveAll();
        VisStaticMesh_cl::PurgeUnusedMeshes();
        VisModel_cl::PurgeUnusedModels();
        VTimer::Instance().Reset();
    }

    // The tree's drawn columns on its top and bottom rows, found against the sky of the corner.
    struct Outline
    {
        float topCentre = 0.0f;
        float baseCentre = 0.0f;
    };
    std::optional<Outline> RenderAt(double fTime)
    {
        VTimer::Instance().Reset();
        VTimer::Instance().SetFixedStep(float(fTime));
        VTimer::Instance().Update();
        m_renderer.Render(*m_spContext, kWidth, kHeight);
        const auto sky = m_gl.ReadPixel(0, 0);
        std::optional<float> top, base;
        for (int y = 0; y < kHeight; ++y) {
            int count = 0, sum = 0;
            for (int x = 0; x < kWidth; ++x)
                if (m_gl.ReadPixel(x, y) != sky) {
                    ++count;
                    sum += x;
                }
            if (count == 0)
                continue;
            if (!top)
                top = float(sum) / float(count);
            base = float(sum) / float(count);
        }
        if (!top)
            return std::nullopt;
        return Outline{*top, *base};
    }

    ScopedDataDirectories m_directories;
    HiddenGLContext m_gl{kWidth, kHeight};
    ScopedGlowOff m_noGlow;
    VGLSceneRenderer m_renderer;
    VSmartPtr<VisRenderContext_cl> m_spContext;
};

TEST_F(WindSway, TheCrownSwingsWhileTheTrunksBaseStays)
{
    // A quarter and three quarters of a swing: the crown leans fully one way, then the other.
    const std::optional<Outline> one = RenderAt(VWindSway::PERIOD / 4.0);
    const std::optional<Outline> other = RenderAt(3.0 * VWindSway::PERIOD / 4.0);
    ASSERT_TRUE(one && other) << "the tree is not in the view";
    EXPECT_GT(std::abs(one->topCentre - other->topCentre), 5.0f)
        << "crown tops at columns " << one->topCentre << " and " << other->topCentre;
    EXPECT_NEAR(one->baseCentre, other->baseCentre, 1.0f) << "at most a pixel that the first metre leans";
}

TEST_F(WindSway, WithoutWindTheTreeStandsStill)
{
    VisStaticMesh_cl* pMesh = VisStaticMesh_cl::LoadStaticMeshFile("Models\\Tree.model");
    const float calm[4] = {0, 0, 0, 0};
    for (int i = 0; i < pMesh->GetSubmeshCount(); ++i)
        pMesh->GetSubmeshSurface(i)->GetTechnique()->GetPass(0)->SetParameter(VWindSway::PARAMETER, calm);
    const std::optional<Outline> one = RenderAt(VWindSway::PERIOD / 4.0);
    const std::optional<Outline> other = RenderAt(3.0 * VWindSway::PERIOD / 4.0);
    ASSERT_TRUE(one && other) << "the tree is not in the view";
    EXPECT_FLOAT_EQ(one->topCentre, other->topCentre);
}

} // namespace
