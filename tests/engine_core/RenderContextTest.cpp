// Off-screen render contexts and their loops, textures, and the recorded 2-D drawing of the
// headless back-end.
#include "engine/core/IVRender2DInterface.h"
#include "engine/core/IVisRenderLoop_cl.h"
#include "engine/core/IVisVisibilityCollector_cl.h"
#include "engine/core/VBackend.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisRenderContextManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisRenderLoopHelper.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/HeadlessDrawing.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs a function given by the test as the body of a render loop, so that a test can look at the
// state from inside a rendering pass.
class LambdaLoop : public IVisRenderLoop_cl
{
public:
    explicit LambdaLoop(std::function<void()> body) : m_body(std::move(body)) {}
    // Reports the type of the base class, as this class has no type object of its own.
    const VType* GetTypeId() const override { return &IVisRenderLoop_cl::s_Type; }
    void OnDoRenderLoop(void*) override { m_body(); }

private:
    std::function<void()> m_body;
};

class RenderContexts : public ::testing::Test
{
protected:
    // The manager and the headless back-end are shared by the whole program. The loops also
    // capture locals of the test body by reference, and those are gone by now, so the contexts
    // must leave the list before anything renders again.
    void TearDown() override
    {
        VisRenderContextManager::Instance().RemoveAllContexts();
        Headless().ClearDrawRecords();
    }

    // The manager's list holds the reference to the new context. The returned pointer is therefore
    // good only while the context stays in the list, unless the caller takes a reference too.
    VisRenderContext_cl* MakeContext(float fPriority, std::function<void()> body)
    {
        auto* pContext = new VisRenderContext_cl;
        pContext->SetPriority(fPriority);
        pContext->SetRenderLoop(new LambdaLoop(std::move(body)));
        VisRenderContextManager::Instance().AddContext(pContext);
        return pContext;
    }
};

TEST_F(RenderContexts, RenderByPriorityWithTheirContextCurrent)
{
    std::vector<std::string> order;
    // Declared ahead of the loops, which capture them by reference: a loop is built before
    // MakeContext returns its context, but runs only after the pointer has been set.
    VisRenderContext_cl* pLate = nullptr;
    VisRenderContext_cl* pEarly = nullptr;
    // Added first but with the higher priority value, so the expected order can't come from the
    // order of adding: -1 renders before 5.
    pLate = MakeContext(5.0f, [&] {
        order.push_back("late");
        EXPECT_EQ(&VisRenderContext_cl::GetCurrentContext(), pLate);
    });
    pEarly = MakeContext(-1.0f, [&] {
        order.push_back("early");
        EXPECT_EQ(&VisRenderContext_cl::GetCurrentContext(), pEarly);
    });
    VisRenderContextManager::Instance().RenderAllContexts();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));
    // A pass puts the main context back as the current one when it ends.
    EXPECT_EQ(&VisRenderContext_cl::GetCurrentContext(), &VisRenderContext_cl::GetMainRenderContext());
}

TEST_F(RenderContexts, ALoopMayRemoveItsOwnContextAndAnother)
{
    int iSecondRuns = 0;
    VisRenderContext_cl* pSecond = nullptr;
    VisRenderContext_cl* pFirst = nullptr;
    // Removing pFirst drops the list's reference while its own loop is running, and the next
    // statement still reads a capture of that loop. The pass must therefore keep context and loop
    // alive until the body returns.
    pFirst = MakeContext(0.0f, [&] {
        VisRenderContextManager::Instance().RemoveContext(pFirst);
        VisRenderContextManager::Instance().RemoveContext(pSecond);
    });
    pSecond = MakeContext(1.0f, [&] { ++iSecondRuns; });
    VisRenderContextManager::Instance().RenderAllContexts();
    EXPECT_EQ(VisRenderContextManager::Instance().GetContextCount(), 0);
    // The frame's order was taken before the first loop ran.
    EXPECT_EQ(iSecondRuns, 1);
    // The second pass takes its order from a list that is now empty, so the count stays at 1.
    VisRenderContextManager::Instance().RenderAllContexts();
    EXPECT_EQ(iSecondRuns, 1);
}

TEST_F(RenderContexts, ListHoldsOneReferencePerContext)
{
    // The smart pointer holds one reference and the list one, which makes 2 although the context
    // is added twice. The second removal finds nothing, returns false and must not release again,
    // or the count would fall below 1.
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl;
    VisRenderContextManager::Instance().AddContext(spContext.GetPtr());
    VisRenderContextManager::Instance().AddContext(spContext.GetPtr());
    EXPECT_EQ(spContext->GetRefCount(), 2);
    EXPECT_TRUE(VisRenderContextManager::Instance().RemoveContext(spContext.GetPtr()));
    EXPECT_FALSE(VisRenderContextManager::Instance().RemoveContext(spContext.GetPtr()));
    EXPECT_EQ(spContext->GetRefCount(), 1);
}

TEST_F(RenderContexts, AContextWithoutALoopDrawsNothing)
{
    VisRenderContextManager::Instance().AddContext(new VisRenderContext_cl);
    VisRenderContextManager::Instance().RenderAllContexts();
    EXPECT_TRUE(Headless().GetDrawRecords().empty());
}

TEST_F(RenderContexts, AGivenCameraIsShared)
{
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl;
    VisRenderContext_cl& main = VisRenderContext_cl::GetMainRenderContext();
    spContext->SetCameraFrom(&main);
    // Copies the three numbers, because the main context outlives this test and its position has
    // to be put back afterwards.
    const float saved[3] = {main.GetCameraPosition()[0], main.GetCameraPosition()[1],
                            main.GetCameraPosition()[2]};
    // Moved after the sharing was set up: the other context sees the new position only if it reads
    // the shared camera instead of a copy.
    main.SetCameraPosition(10.0f, 20.0f, 30.0f);
    EXPECT_FLOAT_EQ(spContext->GetCameraPosition()[1], 20.0f);
    main.SetCameraPosition(saved);
}

TEST_F(RenderContexts, OverlayDrawingIsRecordedForTheCurrentTarget)
{
    VSmartPtr<VTextureObject> spTarget =
        VTextureManager::Instance().CreateRenderableTexture("<Target>", 64, 32);
    VisRenderContext_cl* pContext = MakeContext(0.0f, [] {
        VisRenderLoopHelper::ClearScreen(VColorRef(128, 128, 255));
        IVRender2DInterface* pRender = VisRenderLoopHelper::BeginOverlayRendering();
        // One coordinate is set on vertex 1 and another on vertex 2, so that the record shows
        // which vertex each number came from.
        Overlay2DVertex_t vertices[3];
        vertices[1].m_vScreenPos[0] = 8.0f;
        vertices[2].m_vScreenPos[1] = 4.0f;
        pRender->DrawSolidQuad(1, 2, 3, 4, VColorRef(1, 2, 3), VSimpleRenderState_t());
        pRender->DrawTriangle(nullptr, vertices, VSimpleRenderState_t());
        VisRenderLoopHelper::EndOverlayRendering();
    });
    pContext->SetRenderTarget(0, spTarget.GetPtr());
    EXPECT_TRUE(spTarget->GetFlags() & VTextureObject::FLAG_RENDER_TARGET);
    VisRenderContextManager::Instance().RenderAllContexts();

    const std::vector<VDrawRecord>& records = Headless().GetDrawRecords();
    // Clear, quad and triangle make three records; beginning and ending the overlay add none.
    // Being an ASSERT, it stops the test before the indexing below.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].m_eKind, VDrawRecord::Kind::Clear);
    EXPECT_EQ(records[1].m_eKind, VDrawRecord::Kind::SolidQuad);
    EXPECT_FLOAT_EQ(records[1].m_vPos[2], 3.0f);
    EXPECT_EQ(records[2].m_eKind, VDrawRecord::Kind::Triangle);
    // A triangle's positions are stored as x, y pairs by vertex: index 2 is the x of vertex 1 and
    // index 5 the y of vertex 2. For the quad above, index 2 is its second x.
    EXPECT_FLOAT_EQ(records[2].m_vPos[2], 8.0f);
    EXPECT_FLOAT_EQ(records[2].m_vPos[5], 4.0f);
    for (const VDrawRecord& record : records)
        EXPECT_EQ(record.m_pTarget, pContext);
}

TEST(Textures, FilePicturesLoadOnceAndMissingOnesAreEmpty)
{
    TempDir dir;
    ScopedDataDirectories scoped;
    VFileManager::Instance().AddDataDirectory(dir.Path());
    // 2 x 3 pixels of four bytes; the first is opaque red and the rest are zero. The last argument
    // of the write is the row stride, 2 x 4 = 8 bytes.
    const unsigned char pixels[2 * 3 * 4] = {255, 0, 0, 255};
    ASSERT_TRUE(stbi_write_png((dir / "Red.png").c_str(), 2, 3, 4, pixels, 8));

    VTextureManager& manager = VTextureManager::Instance();
    // The name asked for differs from the file in case and extension, and still finds Red.png.
    // Asking again in capitals must give the same object from the cache.
    VTextureObject* pRed = manager.Load2DTextureFromFile("red.dds");
    EXPECT_EQ(manager.Load2DTextureFromFile("RED.dds"), pRed);
    EXPECT_EQ(pRed->GetWidth(), 2);
    EXPECT_EQ(pRed->GetHeight(), 3);
    EXPECT_EQ(pRed->GetPixels()[0], 255);

    // A missing picture gives an object that is not loaded, not a null pointer, so callers can use
    // the result without a check.
    VTextureObject* pMissing = manager.Load2DTextureFromFile("Textures\\Nowhere.dds");
    ASSERT_NE(pMissing, nullptr);
    EXPECT_FALSE(pMissing->IsLoaded());
    // Nothing here holds a reference to the two textures, so the purge drops both; pRed and
    // pMissing must not be used after it.
    manager.PurgeUnusedTextures();
    EXPECT_EQ(manager.GetCachedTextureCount(), 0);
}

TEST(Textures, MemoryTexturesTakeWhatFitsAndCountRevisions)
{
    VSmartPtr<VTextureObject> spTexture = VTextureManager::Instance().Create2DTexture("<film>", 2, 2);
    ASSERT_EQ(spTexture->GetPixels().size(), 16u);
    // 64 bytes are offered to a texture of 2 x 2 x 4 = 16. The copy has to stop at the texture's
    // size, and the call counts as one revision.
    const std::vector<uint8_t> tooMuch(64, 7);
    spTexture->UpdatePixels(tooMuch.data(), tooMuch.size());
    EXPECT_EQ(spTexture->GetPixels()[15], 7);
    EXPECT_EQ(spTexture->GetRevision(), 1u);
}

TEST(Textures, DestroyingATextureReleasesItsDeviceObject)
{
    std::vector<unsigned> released;
    VTextureManager::Instance().SetDeviceReleaseHandler([&](unsigned id) { released.push_back(id); });
    {
        // The inner block holds the sole reference, so leaving it destroys the texture and calls
        // the handler with 42.
        VSmartPtr<VTextureObject> spTexture = VTextureManager::Instance().Create2DTexture("<x>", 1, 1);
        spTexture->SetDeviceHandle(42, 0);
    }
    // The handler writes to a local vector. It must be unset before the test returns, or a texture
    // destroyed later would write to a vector that is gone.
    VTextureManager::Instance().SetDeviceReleaseHandler(nullptr);
    EXPECT_EQ(released, std::vector<unsigned>{42});
}

} // namespace

// The main view draws what has bit 0 of its visible bitmask: a first-person character (18) and a
// vehicle whose shown bits 0x13 are cleared stay out of it.
TEST(MainView, DrawsOnlyWhatHasItsBitInTheVisibleBitmask)
{
    const IVisVisibilityCollector_cl* pCollector =
        VisRenderContext_cl::GetMainRenderContext().GetVisibilityCollector();
    ASSERT_NE(pCollector, nullptr);
    // 19 is 10011 in binary and has bit 0; 18 is 10010 and lacks it. 0xFFFFFFEC is every bit
    // except 0x13, so it has many bits set and is still not seen.
    const struct
    {
        uint32_t mask;
        bool seen;
    } cases[] = {{0xFFFFFFFFu, true}, {19, true},           {1, true}, {18, false},
                 {8, false},          {0xFFFFFFECu, false}, {0, false}};
    for (const auto& c : cases) {
        VisBaseEntity_cl entity;
        entity.SetPosition(VisRenderContext_cl::GetMainRenderContext().GetCameraPosition());
        entity.SetVisibleBitmask(c.mask);
        EXPECT_EQ(pCollector->IsEntityVisible(entity), c.seen) << std::hex << c.mask;
    }
}
