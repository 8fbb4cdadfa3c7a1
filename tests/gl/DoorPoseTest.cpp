// An animated entity drawn into a hidden window's framebuffer: the data set's door, seen from the
// street, covers less of the picture half open than closed, and its rest pose is the closed door.
// Skipped, saying why, where no display or GL 3.3 context can be had (run under xvfb-run).
#include "engine/backend/gl/VGLSceneRenderer.h"
#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/base/VFileManager.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisVisibilityCollector_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "gl/HiddenGLContext.h"
#include "gl/ScopedGlowOff.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr const char* kDoorModel = "Models\\Vehicles\\Doors\\Door225.model";

class DoorPose : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_gl.IsUsable())
            GTEST_SKIP() << "GL scene tests skipped: " << m_gl.GetReason();
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        VGLTextureCache::Instance().Init();
        ASSERT_TRUE(m_renderer.Init());
        m_spContext = new VisRenderContext_cl;
        m_pCollector = std::make_unique<VisVisibilityCollector_cl>(*m_spContext);
        m_spContext->SetVisibilityCollector(m_pCollector.get());
        // On the street beside the door, level with its middle, looking at it (along +y).
        m_spContext->SetCameraPosition(0, -450, 110);
        m_spContext->SetCameraRotation(VisMath_cl::EulerToMatrix(90, 0, 0));
        const float origin[3] = {0, 0, 0};
        m_pDoor = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", origin, kDoorModel);
    }
    void TearDown() override
    {
        if (!m_gl.IsUsable())
            return;
        m_renderer.DeInit();
        VGLTextureCache::Instance().DeInit();
        VisEntityManager::Instance().RemoveAll();
        VisModel_cl::PurgeUnusedModels();
        m_spContext->SetVisibilityCollector(nullptr);
    }

    // The pixels that are not the sky of the top left corner.
    int DrawnPixels()
    {
        m_renderer.Render(*m_spContext, kWidth, kHeight);
        const auto sky = m_gl.ReadPixel(0, 0);
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += m_gl.ReadPixel(x, y) != sky;
        return count;
    }
    void PoseAt(float fPosition)
    {
        VisModel_cl& model = *m_pDoor->GetMesh();
        const VisAnimSequence_cl* pOpen = model.GetSequence("open");
        ASSERT_NE(pOpen, nullptr);
        VSmartPtr<VisAnimConfig_cl> pConfig = new VisAnimConfig_cl;
        auto* pControl = new VisVertexAnimControl_cl(model, *pOpen, 0, 1.0f, 1.0f);
        pControl->SetCurrentSequenceTime(fPosition * pOpen->GetLength());
        pConfig->AddControl(pControl);
        m_pDoor->SetAnimConfig(pConfig.GetPtr());
    }

    ScopedDataDirectories m_directories;
    HiddenGLContext m_gl{kWidth, kHeight};
    ScopedGlowOff m_noGlow;
    VGLSceneRenderer m_renderer;
    VSmartPtr<VisRenderContext_cl> m_spContext;
    std::unique_ptr<VisVisibilityCollector_cl> m_pCollector;
    VisBaseEntity_cl* m_pDoor = nullptr;
};

TEST_F(DoorPose, AHalfOpenDoorDrawsDifferentlyFromAClosedOneAndTheRestPoseIsClosed)
{
    const int atRest = DrawnPixels();
    ASSERT_GT(atRest, 0) << "the door is not in the view";
    PoseAt(0.0f);
    const int closed = DrawnPixels();
    PoseAt(0.5f);
    const int halfOpen = DrawnPixels();
    EXPECT_EQ(closed, atRest);
    EXPECT_LT(halfOpen, closed * 9 / 10) << "closed " << closed << " pixels, half open " << halfOpen;
}

} // namespace
