// The GL scene renderer drawing small scenes into a hidden window's framebuffer, read back pixel
// by pixel: models in their lit surface colours, the sky around them, fog, point lights,
// textures, visibility, placement, debug lines and the see-through surface passes. Skipped,
// saying why, where no display or GL 3.3 context can be had (run under xvfb-run).
#include "engine/backend/gl/VGLSceneRenderer.h"
#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisParticleGroup_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticGeometryInstanceCollection_cl.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/core/VisVisibilityCollector_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VFogSettings.h"
#include "engine/effects/VPostProcessGlow.h"
#include "engine/effects/VSceneEnvironment.h"
#include "engine/effects/VTimeOfDay.h"
#include "engine_base/ScopedDataDirectories.h"
#include "gl/HiddenGLContext.h"
#include "gl/ScopedGlowOff.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Cases print as their names in test listings.
template <class Case>
requires requires(const Case& c)
{
    // A case type matches by having a `name` member that can be streamed, so a new case table gets
    // readable listings by naming that field the same way.
    c.name;
}
// googletest finds this overload by argument-dependent lookup because the case structs live in the
// same unnamed namespace. The constraint above keeps it from taking over types of this namespace
// that have no `name`.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The 4:3 shape and the camera's view fix the arithmetic of the pixel tests: at distance d
// straight ahead one pixel spans d / 32 units, so about 14 units at 450 and about 3 at 100.
// Changing the size moves every pixel offset worked out below.
constexpr int kWidth = 64, kHeight = 48;
// Both sizes are even, so pixel (32, 24) does not straddle the middle: its centre lies half a
// pixel to the right of it and half a pixel below. Rows are counted from the top.
constexpr int kCentreX = kWidth / 2, kCentreY = kHeight / 2;
// Within this many steps of 255 a pixel counts as the colour worked out for it.
constexpr int kTolerance = 3;
// Late afternoon: the sun stands low in the west and lights a face turned towards -x.
constexpr float kAfternoon = 0.7f;
// The model file itself is one metre wide, so this holds as long as loading turns a metre into 100
// units. The distances in the fog, light and clipping tests build on it.
constexpr float kBoxSide = 100.0f;
const glm::vec3 kRed(0.8f, 0.1f, 0.1f);
// The normal of the face that a camera on the negative x axis sees, and the default for Lit().
const glm::vec3 kFacingCamera(-1.0f, 0.0f, 0.0f);

using Pixel = std::array<uint8_t, 4>;

// A cube of kBoxSide centred on the model's origin with one surface, "Face", of the colour and,
// when named, a base texture and a light of its own, written as glTF with its buffer in a file
// beside it.
void WriteBoxModel(const TempDir& dir, const std::string& sName, const glm::vec3& color,
                   const std::string& sTexture = "", const glm::vec3& emissive = glm::vec3(0.0f))
{
    // No normals are written and the faces share their eight corners, while the tests expect flat
    // light on a face. The normal they reckon with therefore has to come from the triangles, which
    // makes their winding matter.
    std::vector<float> positions; // glTF's frame: x left, y up, z front, metres
    // The three bits of the number pick the sides: bit 0 is the engine's x, bit 1 its y and bit 2
    // its z. Corner 5 (binary 101) is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const float x = corner & 1 ? 0.5f : -0.5f, y = corner & 2 ? 0.5f : -0.5f,
                    z = corner & 4 ? 0.5f : -0.5f;
        // Reorders the engine's axes into glTF's: left is the engine's y, up its z and front its
        // x. Corner 5 is stored as (-0.5, 0.5, 0.5).
        positions.insert(positions.end(), {y, z, x});
    }
    // Each face's corners in turn; the triangles are turned to run counter-clockwise from outside.
    const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                             {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    std::vector<uint16_t> indices;
    // Looks up a corner by its number, three floats each; the result is in glTF's frame, as the
    // winding test below needs.
    const auto at = [&](int i) {
        return glm::vec3(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
    };
    for (const auto& f : faces)
        for (const std::array<int, 3>& t :
             {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
            // The cube is centred on the origin, so a corner's position points to the outer side
            // of each face it belongs to, and the sign of the dot product tells which way the
            // triangle runs. Corners 1, 3, 7 give the normal (0, 0, 1), whose product with corner
            // 1 at (-0.5, -0.5, 0.5) is 0.5: outward, so the order stays. Otherwise the last two
            // corners change places.
            const bool outward = glm::dot(glm::cross(at(t[1]) - at(t[0]), at(t[2]) - at(t[0])), at(t[0])) > 0;
            indices.insert(indices.end(), {uint16_t(t[0]), uint16_t(outward ? t[1] : t[2]),
                                           uint16_t(outward ? t[2] : t[1])});
        }
    // The buffer holds the positions first and the indices right after them, with no gap. The JSON
    // below describes this layout, so the order of the two writes and the byte offsets must change
    // together.
    std::ofstream bin(dir / (sName + ".bin"), std::ios::binary);
    bin.write(reinterpret_cast<const char*>(positions.data()),
              std::streamsize(positions.size() * sizeof(float)));
    bin.write(reinterpret_cast<const char*>(indices.data()),
              std::streamsize(indices.size() * sizeof(uint16_t)));
    // 8 corners of 3 floats make 96 bytes and 36 indices of 2 bytes make 72, so the index view
    // starts at 96 and the buffer is 168 bytes long.
    const size_t positionBytes = positions.size() * sizeof(float),
                 indexBytes = indices.size() * sizeof(uint16_t);

    std::ostringstream json;
    json << R"({"asset": {"version": "2.0"}, "nodes": [{"name": "box", "mesh": 0}],)"
         << R"("meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],)"
         << R"("materials": [{"name": "Face", "pbrMetallicRoughness": {"baseColorFactor": [)" << color.r
         << ", " << color.g << ", " << color.b << ", 1]"
         << (sTexture.empty() ? "" : R"(, "baseColorTexture": {"index": 0})") << "}";
    // Left out for a black emission, so an ordinary box has no light of its own in its file.
    if (emissive != glm::vec3(0.0f))
        json << R"(, "emissiveFactor": [)" << emissive.r << ", " << emissive.g << ", " << emissive.b << "]";
    json << "}],";
    if (!sTexture.empty())
        json << R"("textures": [{"source": 0}], "images": [{"uri": ")" << sTexture << R"("}],)";
    // The counts are fixed by the shape: 8 corners, and 6 faces of 2 triangles with 3 indices
    // each. The bounds repeat the corner coordinates above.
    json << R"("accessors": [{"bufferView": 0, "componentType": 5126, "count": 8, "type": "VEC3",)"
         << R"( "min": [-0.5, -0.5, -0.5], "max": [0.5, 0.5, 0.5]},)"
         << R"({"bufferView": 1, "componentType": 5123, "count": 36, "type": "SCALAR"}],)"
         << R"("bufferViews": [{"buffer": 0, "byteLength": )" << positionBytes << R"(, "target": 34962},)"
         << R"({"buffer": 0, "byteOffset": )" << positionBytes << R"(, "byteLength": )" << indexBytes
         << R"(, "target": 34963}],)"
         << R"("buffers": [{"byteLength": )" << positionBytes + indexBytes << R"(, "uri": ")" << sName
         << R"(.bin"}]})";
    // The temporary stream closes at the end of this statement and the binary one when the
    // function returns, so both files are complete on disk before a caller can load the model.
    std::ofstream(dir / (sName + ".model")) << json.str();
}

// Brings a pixel into the 0 to 1 range of the expected colours and drops its alpha.
glm::vec3 ToColor(const Pixel& p)
{
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

::testing::AssertionResult IsColor(const Pixel& actual, const glm::vec3& expected)
{
    // The framebuffer cannot hold more than full brightness, so an expected sum above 1, such as a
    // lit face plus a lamp, is cut off the same way before the comparison.
    const glm::vec3 want = glm::clamp(expected, 0.0f, 1.0f) * 255.0f;
    // Compares red, green and blue one by one and ignores alpha. A difference of exactly
    // kTolerance still passes.
    for (int i = 0; i < 3; ++i)
        if (std::abs(float(actual[size_t(i)]) - want[i]) > float(kTolerance))
            return ::testing::AssertionFailure()
                   << "pixel (" << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2])
                   << ") is not near (" << want.r << ", " << want.g << ", " << want.b << ")";
    return ::testing::AssertionSuccess();
}

// Leaves the time of day, the fog and the renderer node's fog density as it found them.
class SceneEnvironmentState
{
public:
    // Reads the values when the fixture is built, before SetUp() changes them. Two separate fog
    // ranges are kept, the time of day's and that of the fog settings, because tests set either
    // one.
    SceneEnvironmentState()
        : m_fTime(Time().GetTime()), m_fTimeRange(Time().GetFogRange()), m_fOvercast(Time().GetOvercast()),
          m_fRange(VFogSettings::Instance().GetFogRange()),
          m_fDensity(VDeferredRenderer::GetRendererNode().GetDepthFogDensity())
    {
    }
    ~SceneEnvironmentState()
    {
        // These objects are shared by the whole process, so a value left behind would change the
        // expected colours of tests that run later.
        Time().SetTime(m_fTime);
        Time().SetFogRange(m_fTimeRange);
        Time().SetOvercast(m_fOvercast);
        VFogSettings::Instance().SetFogRange(m_fRange);
        VDeferredRenderer::GetRendererNode().SetDepthFogDensity(m_fDensity);
    }
    static VTimeOfDay& Time() { return *VDeferredRenderer::GetRendererNode().GetTimeOfDay(); }

private:
    float m_fTime, m_fTimeRange, m_fOvercast, m_fRange, m_fDensity;
};

// Base of the tests that draw: SetUp() gives each one a clear afternoon without fog, a camera at x
// = -500 looking along +x and a red box model on disk. A test adds objects, calls Render() for a
// whole frame and compares single pixels with Lit() or Sky(), which work out the expected colour
// from the scene's current environment.
class SceneRenderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_gl.IsUsable())
            GTEST_SKIP() << "GL scene tests skipped: " << m_gl.GetReason();
        // From here on models and pictures written into the temporary directory are found by their
        // bare names.
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
        VGLTextureCache::Instance().Init();
        ASSERT_TRUE(m_renderer.Init());
        SceneEnvironmentState::Time().SetTime(kAfternoon);
        // The fog is turned off in all three places that can cause it. Any one of them left on
        // would tint the faces that Lit() describes without fog.
        SceneEnvironmentState::Time().SetFogRange(0.0f);
        VFogSettings::Instance().SetFogRange(0.0f);
        VDeferredRenderer::GetRendererNode().SetDepthFogDensity(0.0f);
        m_spContext = new VisRenderContext_cl;
        // The collector is built on the context and the context then points back to it, so neither
        // works alone; TearDown() undoes the second link.
        m_pCollector = std::make_unique<VisVisibilityCollector_cl>(*m_spContext);
        m_spContext->SetVisibilityCollector(m_pCollector.get());
        m_spContext->SetCameraPosition(-500, 0, 0); // looking along +x at the origin
        // Written for every test, because AddBox() names this model unless told otherwise.
        WriteBoxModel(m_dir, "Red", kRed);
    }
    void TearDown() override
    {
        // googletest calls TearDown() after a skipped SetUp() as well. In that case the renderer
        // was not set up and m_spContext is still null.
        if (!m_gl.IsUsable())
            return;
        // GL objects go while the context in m_gl still exists, since members are destroyed only
        // after TearDown().
        m_renderer.DeInit();
        VGLTextureCache::Instance().DeInit();
        VisDebugDraw::Instance().Clear();
        // Purging drops only what is no longer used, so the entities and scene elements have to go
        // before the meshes, models and textures behind them.
        VisEntityManager::Instance().RemoveAll();
        VisSceneElementManager::Instance().RemoveAll();
        VisStaticMesh_cl::PurgeUnusedMeshes();
        VisModel_cl::PurgeUnusedModels();
        VTextureManager::Instance().PurgeUnusedTextures();
        // m_pCollector is declared last and so destroyed first. Without this the context would
        // outlive it holding a dangling pointer.
        m_spContext->SetVisibilityCollector(nullptr);
    }

    // Puts a box at height 0, where the camera looks. Positive y is to the left on the screen. The
    // entity manager keeps the entity, so the pointer is good until the entity is removed, at the
    // latest in TearDown().
    VisBaseEntity_cl* AddBox(float x, float y = 0.0f, const char* szModel = "Red.model")
    {
        const float position[3] = {x, y, 0.0f};
        return VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", position, szModel);
    }
    // Draws one full frame, then reads one pixel of it. The frame stays in the framebuffer, so
    // further pixels of the same picture are read with m_gl.ReadPixel() and need no second render.
    Pixel Render(int x = kCentreX, int y = kCentreY)
    {
        m_renderer.Render(*m_spContext, kWidth, kHeight);
        return m_gl.ReadPixel(x, y);
    }
    // The shader's light on a face of the colour, without point lights or fog.
    static glm::vec3 Lit(const glm::vec3& color, const glm::vec3& normal = kFacingCamera)
    {
        // Taken from the scene at the moment of the call, so the time of day must already be the
        // one the frame was drawn with. A face turned away from the sun gets the ambient part
        // alone, as the dot product is cut off at 0.
        const VSceneEnvironment e = VSceneEnvironment::FromScene();
        return color * (e.ambientColor + e.sunColor * std::max(glm::dot(normal, e.sunDirection), 0.0f));
    }
    static glm::vec3 Sky() { return VSceneEnvironment::FromScene().skyColor; }

    // Declared first and so destroyed last: it is there while the other members are built and
    // taken down.
    MessageCapture m_log;
    ScopedDataDirectories m_directories;
    TempDir m_dir;
    HiddenGLContext m_gl{kWidth, kHeight};
    SceneEnvironmentState m_savedEnvironment;
    ScopedGlowOff m_noGlow;
    VGLSceneRenderer m_renderer;
    VSmartPtr<VisRenderContext_cl> m_spContext;
    std::unique_ptr<VisVisibilityCollector_cl> m_pCollector;
};

// A plain TEST without the fixture, so no hidden window is made and it does not skip. After the
// refused Init(), Render() and DeInit() have no expectations of their own: the test is that both
// return.
TEST(SceneRendererInit, WithoutACurrentGLContextItWarnsAndDrawsNothing)
{
    MessageCapture log;
    VGLSceneRenderer renderer;
    EXPECT_FALSE(renderer.Init());
    EXPECT_FALSE(renderer.IsInitialized());
    EXPECT_EQ(log.CountStartingWith(VMessageLevel::Warning, "The scene renderer needs a current GL context"),
              1);
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl;
    renderer.Render(*spContext, kWidth, kHeight);
    renderer.DeInit();
}

// The face is 450 units away, where a pixel spans about 14 units, so the box is some 7 pixels wide
// and the corners of the 64 x 48 picture are left to the sky.
TEST_F(SceneRenderer, ABoxAheadShowsInItsLitSurfaceColourWithTheSkyAroundIt)
{
    AddBox(0);
    EXPECT_TRUE(IsColor(Render(), Lit(kRed)));
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(0, 0), Sky()));
    // The renderer's own answer, in steps of 255, must agree with the picture too. Checking the
    // opposite corner also shows that the sky is one even colour.
    const VColorRef sky = m_renderer.GetSkyColor();
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kWidth - 1, kHeight - 1), glm::vec3(sky.r, sky.g, sky.b) / 255.0f));
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(SceneRenderer, NightDrawsTheSameBoxDarkerAgainstADarkerSky)
{
    AddBox(0);
    const glm::vec3 day = ToColor(Render());
    // Lit() and Sky() below are evaluated after this change and therefore describe the night. The
    // comparison with the stored day colour makes sure that the light really dropped, to less than
    // half in red.
    SceneEnvironmentState::Time().SetTime(0.0f);
    const glm::vec3 night = ToColor(Render());
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kCentreX, kCentreY), Lit(kRed)));
    EXPECT_LT(night.r, day.r / 2);
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(0, 0), Sky()));
}

// A lamp that is on: black under any light, it shows the colour of its own light by day and by
// night alike.
TEST_F(SceneRenderer, AnEmissiveSurfaceShowsItsOwnLightWhateverLightsIt)
{
    const glm::vec3 green(0.1f, 0.9f, 0.3f);
    // With a black base colour Lit() would give black, so whatever shows is the emission alone.
    WriteBoxModel(m_dir, "Lamp", glm::vec3(0.0f), "", green);
    AddBox(0, 0, "Lamp.model");
    for (float time : {kAfternoon, 0.0f}) {
        SceneEnvironmentState::Time().SetTime(time);
        EXPECT_TRUE(IsColor(Render(), green)) << time;
    }
}

// Far off, a box melts into the fog, which under a covered sky is the clouds' grey.
TEST_F(SceneRenderer, UnderAnOvercastSkyAFarBoxFadesIntoAGreyFog)
{
    // The face is 450 units away and the range is 400, so the fog has covered it completely and
    // the pixel has to equal the sky. This range belongs to the time of day; the fog cases further
    // down set the one in VFogSettings.
    SceneEnvironmentState::Time().SetFogRange(400.0f);
    SceneEnvironmentState::Time().SetOvercast(1.0f);
    AddBox(0);
    const Pixel far = Render();
    EXPECT_TRUE(IsColor(far, Sky()));
    // Grey means that the strongest and weakest channel lie close together, here fewer than 25
    // steps of 255 apart.
    EXPECT_LT(std::max({far[0], far[1], far[2]}) - std::min({far[0], far[1], far[2]}), 25);
}

struct MaskCase
{
    const char* name;
    // The box is drawn when the bitwise AND of the two is not zero: 0x3 and 0x2 share 0x2, while
    // 0x2 and 0x1 share no bit.
    uint32_t entityMask, filterMask;
    bool drawn;
};

class SceneRendererMask : public SceneRenderer, public ::testing::WithParamInterface<MaskCase>
{
};

TEST_P(SceneRendererMask, AnEntityIsDrawnWhenItsMaskSharesABitWithTheFilter)
{
    const MaskCase& c = GetParam();
    AddBox(0)->SetVisibleBitmask(c.entityMask);
    m_pCollector->SetFilterMask(c.filterMask);
    EXPECT_TRUE(IsColor(Render(), c.drawn ? Lit(kRed) : Sky()));
}

// The case names become part of the test names, where googletest wants them unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Masks, SceneRendererMask,
                         ::testing::Values(MaskCase{"same", 0x1, 0x1, true},
                                           MaskCase{"sharesOne", 0x3, 0x2, true},
                                           MaskCase{"none", 0x2, 0x1, false},
                                           MaskCase{"hidden", 0x0, 0xFF, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRenderer, BoxesBeyondTheFarClipAreNotDrawn)
{
    // The nearest face is 450 units from the camera, so the whole box lies beyond the far plane at
    // 400.
    m_spContext->SetClipPlanes(5.0f, 400.0f);
    AddBox(0);
    EXPECT_TRUE(IsColor(Render(), Sky()));
}

struct PlacementCase
{
    const char* name;
    float y, yaw, scaleY;
    bool atCentre, besideCentre; // whether the box covers the centre, and a pixel 8 to its right
};

class SceneRendererPlacement : public SceneRenderer, public ::testing::WithParamInterface<PlacementCase>
{
};

// At 100 units a pixel spans 3.125, so the two pixels look about 1.6 and 26.6 units right of the
// middle. The plain box reaches 50 to each side and covers both; thinned to 0.2 it reaches 10 and
// covers only the first; moved to y = -60 it spans 10 to 110 on the right and covers only the
// second.
TEST_P(SceneRendererPlacement, AnEntityIsPlacedByItsPositionRotationAndScaling)
{
    const PlacementCase& c = GetParam();
    m_spContext->SetCameraPosition(-150, 0, 0); // 100 units from the box's face: 3 units a pixel
    VisBaseEntity_cl* pBox = AddBox(0, c.y);
    pBox->SetOrientation(c.yaw, 0, 0);
    const float scaling[3] = {1.0f, c.scaleY, 1.0f};
    pBox->SetScaling(scaling);
    const glm::vec3 box = Lit(kRed), sky = Sky();
    EXPECT_TRUE(IsColor(Render(), c.atCentre ? box : sky));
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kCentreX + 8, kCentreY), c.besideCentre ? box : sky));
}

// Screen right is -y. Scaling comes before the rotation: a box thinned along its own y and then
// turned by 90 degrees is thin along the world's x and wide across the view again.
INSTANTIATE_TEST_SUITE_P(Placements, SceneRendererPlacement,
                         ::testing::Values(PlacementCase{"plain", 0, 0, 1, true, true},
                                           PlacementCase{"thin", 0, 0, 0.2f, true, false},
                                           PlacementCase{"toTheRight", -60, 0, 1, false, true},
                                           PlacementCase{"thinAndTurned", 0, 90, 0.2f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FogCase
{
    const char* name;
    float x; // of the box; the camera is at -500, the face half a box nearer
};

class SceneRendererFog : public SceneRenderer, public ::testing::WithParamInterface<FogCase>
{
};

TEST_P(SceneRendererFog, TheFogBlendsABoxTowardsTheFogColourWithItsDistance)
{
    constexpr float kFogRange = 2500.0f;
    VFogSettings::Instance().SetFogRange(kFogRange);
    AddBox(GetParam().x);
    // From the camera to the near face: 450, 1950 and 2350 units for the three cases, which give
    // fog shares of 0.18, 0.78 and 0.94. All stay below 1, where the blend can still be told from
    // plain fog. At 2350 units the box is still over a pixel wide, so the centre pixel hits it.
    const float distance = GetParam().x - kBoxSide / 2 + 500.0f;
    const VSceneEnvironment e = VSceneEnvironment::FromScene();
    EXPECT_TRUE(IsColor(Render(), glm::mix(Lit(kRed), e.fogColor, distance / kFogRange)));
}

INSTANTIATE_TEST_SUITE_P(Distances, SceneRendererFog,
                         ::testing::Values(FogCase{"near", 0.0f}, FogCase{"far", 1500.0f},
                                           FogCase{"farther", 1900.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRenderer, APointLightBrightensTheFaceItShinesOn)
{
    AddBox(0);
    auto* pLight =
        VisSceneElementManager::Instance().Create<VisLightSource_cl>(VisLightSource_cl::TYPE_POINT, 1.0f);
    pLight->SetPosition(-200, 0, 0);
    pLight->SetColor(VColorRef(255, 255, 255));
    pLight->SetRadius(1000.0f);
    // 150 units from a face it looks straight at: (1 - 150 / 1000) squared of its colour.
    const float falloff = (1.0f - 150.0f / 1000.0f) * (1.0f - 150.0f / 1000.0f);
    EXPECT_TRUE(IsColor(Render(), Lit(kRed) + kRed * falloff));
    // The light stays in the scene and only its switch changes, so the second frame shows that a
    // disabled light adds nothing.
    pLight->SetEnabled(false);
    EXPECT_TRUE(IsColor(Render(), Lit(kRed)));
}

TEST_F(SceneRenderer, ABaseTextureTintsTheSurfaceColour)
{
    const uint8_t green[4] = {0, 255, 0, 255};
    // One green pixel makes the result independent of texture coordinates, which the model does
    // not have. Times the white surface colour it gives (0, 1, 0).
    stbi_write_png((m_dir / "Green.png").c_str(), 1, 1, 4, green, 4);
    WriteBoxModel(m_dir, "White", glm::vec3(1.0f), "Green.png");
    AddBox(0, 0, "White.model");
    EXPECT_TRUE(IsColor(Render(), Lit(glm::vec3(0, 1, 0))));
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

// Two entities share one model. The first gets a painted picture and must turn blue; the second
// gets a render target, which the scene must ignore. Because the second stays green, it also
// proves that the first one's picture did not reach the shared model.
TEST_F(SceneRenderer, APictureGivenToAnEntitysOwnSurfaceReplacesTheModelsTextureForThatEntityAlone)
{
    const uint8_t green[4] = {0, 255, 0, 255};
    stbi_write_png((m_dir / "Green.png").c_str(), 1, 1, 4, green, 4);
    WriteBoxModel(m_dir, "White", glm::vec3(1.0f), "Green.png");
    VisBaseEntity_cl* pPainted = AddBox(0, 0, "White.model");
    VisBaseEntity_cl* pTarget = AddBox(0, -150, "White.model"); // to the right: 14 units a pixel
    const VSmartPtr<VTextureObject> spBlue = VTextureManager::Instance().Create2DTexture("<painted>", 1, 1);
    const uint8_t blue[4] = {0, 0, 255, 255};
    spBlue->UpdatePixels(blue, sizeof(blue));
    pPainted->GetSurfaces()[0]->SetBaseTexture(spBlue.GetPtr());
    const VSmartPtr<VTextureObject> spTarget =
        VTextureManager::Instance().CreateRenderableTexture("<glass>", 4, 4);
    pTarget->GetSurfaces()[0]->SetBaseTexture(spTarget.GetPtr());
    EXPECT_TRUE(IsColor(Render(), Lit(glm::vec3(0, 0, 1))));
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kCentreX + 10, kCentreY), Lit(glm::vec3(0, 1, 0))))
        << "a render target is for a pass of its own: the scene keeps the model's texture";
}

TEST_F(SceneRenderer, AMissingTextureDrawsTheSurfaceColourAndSaysSo)
{
    WriteBoxModel(m_dir, "Bare", kRed, "Missing.png");
    AddBox(0, 0, "Bare.model");
    EXPECT_TRUE(IsColor(Render(), Lit(kRed)));
    // The warning comes once per texture and not once per frame: the second Render() must leave
    // the count at 1.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Texture 'Missing.png' of model 'Bare.model'"),
              1);
    Render();
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
}

TEST_F(SceneRenderer, AModelThatDoesNotLoadDrawsAsThePlaceholderBox)
{
    std::ofstream(m_dir / "Broken.model") << "{ not a model";
    AddBox(0, 0, "Broken.model")->SetPosition(0, 0, -kBoxSide / 2); // the placeholder stands on its origin
    // The placeholder is expected in plain white, hence a surface colour of 1.
    EXPECT_TRUE(IsColor(Render(), Lit(glm::vec3(1.0f))));
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Model file 'Broken.model'"), 1);
}

// The data set's door seen from the street: half open it covers less of the picture than closed,
// and without animation controls it stands closed.
TEST_F(SceneRenderer, AnAnimatedEntityIsDrawnPosedAtItsControlsTime)
{
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    m_spContext->SetCameraPosition(0, -450, 110); // level with the door's middle, looking along +y
    m_spContext->SetCameraRotation(VisMath_cl::EulerToMatrix(90, 0, 0));
    VisBaseEntity_cl* pDoor = AddBox(0, 0, "Models\\Vehicles\\Doors\\Door225.model");
    // Counts the pixels that differ from the top left one, which stands for the sky. The door must
    // therefore leave that corner free, and the sky must be even.
    const auto drawnPixels = [this] {
        Render();
        const auto sky = m_gl.ReadPixel(0, 0);
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += m_gl.ReadPixel(x, y) != sky;
        return count;
    };
    // Poses the door at a share of its "open" sequence, 0 for the start and 1 for the end, through
    // a fresh animation config on each call. It dereferences the sequence, so it may run only
    // after the assertion below has found it.
    const auto poseAt = [pDoor](float fPosition) {
        VisModel_cl& model = *pDoor->GetMesh();
        const VisAnimSequence_cl& open = *model.GetSequence("open");
        VSmartPtr<VisAnimConfig_cl> pConfig = new VisAnimConfig_cl;
        auto* pControl = new VisVertexAnimControl_cl(model, open, 0, 1.0f, 1.0f);
        pControl->SetCurrentSequenceTime(fPosition * open.GetLength());
        pConfig->AddControl(pControl);
        pDoor->SetAnimConfig(pConfig.GetPtr());
    };
    ASSERT_NE(pDoor->GetMesh()->GetSequence("open"), nullptr);
    const int atRest = drawnPixels();
    ASSERT_GT(atRest, 0) << "the door is not in the view";
    poseAt(0.0f);
    const int closed = drawnPixels();
    poseAt(0.5f);
    const int halfOpen = drawnPixels();
    // The start of the sequence has to look exactly like the door without any animation.
    EXPECT_EQ(closed, atRest);
    // Asks for at least a tenth fewer pixels, so a change at the door's edge alone does not pass:
    // of 200 closed pixels, half open may show at most 179.
    EXPECT_LT(halfOpen, closed * 9 / 10) << "closed " << closed << " pixels, half open " << halfOpen;
}

TEST_F(SceneRenderer, AStaticMeshInstanceDrawsLikeAnEntityUnderTheSameFilter)
{
    const float position[3] = {0, 0, 0};
    VisStaticMeshInstance_cl* pInstance =
        VisStaticMesh_cl::LoadStaticMeshFile("Red.model")->CreateInstance(VisMatrix3x3::Identity(), position);
    EXPECT_TRUE(IsColor(Render(), Lit(kRed)));
    // The instance's mask and the collector's filter share no bit now, as in the "none" case for
    // entities.
    pInstance->SetVisibleBitmask(0x2);
    m_pCollector->SetFilterMask(0x1);
    EXPECT_TRUE(IsColor(Render(), Sky()));
}

TEST_F(SceneRenderer, AModelIsUploadedOnceAndFreedWhenNothingUsesItAnyMore)
{
    AddBox(0);
    AddBox(0, 300);
    Render();
    Render();
    EXPECT_EQ(m_renderer.GetCachedModelCount(), 1);
    VisEntityManager::Instance().RemoveAll();
    // The renderer lets go of unused models while it draws, so the count falls only after another
    // frame.
    Render();
    EXPECT_EQ(m_renderer.GetCachedModelCount(), 0);
    const int loaded = VisModel_cl::GetLoadedModelCount();
    // Exactly one model fewer is left afterwards. If the renderer's cache still held on to the
    // model, it would count as used and survive the purge.
    VisModel_cl::PurgeUnusedModels();
    EXPECT_EQ(VisModel_cl::GetLoadedModelCount(), loaded - 1);
}

TEST_F(SceneRenderer, DebugLinesShowOverTheSceneButHideBehindIt)
{
    AddBox(0);
    // Through the centres of the pixel row above the middle: 200 units ahead the view is 150
    // units high either side, and that row's centre is 1/48 of it up.
    const float z = 150.0f / 48.0f;
    const float inFrontA[3] = {-300, 500, z}, inFrontB[3] = {-300, -500, z};
    // This line is 800 units ahead, where the view reaches 600 units up and down over 24 rows, so
    // 3.125 units down is an eighth of a pixel below the middle. It falls into row kCentreY,
    // behind the box, which must hide it there.
    const float behindA[3] = {300, 500, -z}, behindB[3] = {300, -500, -z};
    VisDebugDraw::Instance().DrawLine(inFrontA, inFrontB, VColorRef(0, 0, 255));
    VisDebugDraw::Instance().DrawLine(behindA, behindB, VColorRef(0, 0, 255));
    Render();
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kCentreX, kCentreY - 1), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kCentreX, kCentreY), Lit(kRed)));
}

struct SurfaceCase
{
    const char* name;
    const char* surface;
    bool drawn;
};

class SceneRendererSurfaces : public SceneRenderer, public ::testing::WithParamInterface<SurfaceCase>
{
};

TEST_P(SceneRendererSurfaces, ANamedSurfaceIsDrawnHalfSeeThroughOverTheScene)
{
    VisBaseEntity_cl* pBox = AddBox(0);
    pBox->SetVisibleBitmask(0); // left out of the scene, drawn only by the surface pass
    // The scene has to be drawn first: DrawEntitySurfaces() adds to the finished frame, and the
    // expected colour mixes the box with the sky already there.
    Render();
    VSmartPtr<VisSurface_cl> spSurface = new VisSurface_cl(GetParam().surface);
    VisSurface_cl* surfaces[] = {spSurface.GetPtr()};
    // Without a pass of its own the surface is drawn at half strength. This array and the one
    // above run side by side, one entry for each surface counted in the call.
    VCompiledShaderPass* passes[] = {nullptr};
    m_renderer.DrawEntitySurfaces(*m_spContext, *pBox, 1, surfaces, passes);
    const glm::vec3 expected = GetParam().drawn ? glm::mix(Sky(), Lit(kRed), 0.5f) : Sky();
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kCentreX, kCentreY), expected));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SceneRendererSurfaces,
                         ::testing::Values(SurfaceCase{"known", "Face", true},
                                           SurfaceCase{"caseBlind", "face", true},
                                           SurfaceCase{"unknown", "Glass", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRenderer, StaticGeometryIsDrawnHalfSeeThroughOverTheScene)
{
    const float position[3] = {0, 0, 0};
    VisStaticMeshInstance_cl* pInstance =
        VisStaticMesh_cl::LoadStaticMeshFile("Red.model")->CreateInstance(VisMatrix3x3::Identity(), position);
    pInstance->SetVisibleBitmask(0x2);
    // Keeps the instance out of the scene frame. Otherwise the half see-through red would fall on
    // the same red and the mix with the sky would not show.
    m_pCollector->SetFilterMask(0x1);
    Render();
    VisStaticGeometryInstanceCollection_cl geometry;
    geometry.AppendEntry(pInstance->GetSubmeshInstance(0));
    VSmartPtr<VCompiledShaderPass> spPass = new VCompiledShaderPass(nullptr);
    m_renderer.DrawStaticGeometry(*m_spContext, geometry, *spPass);
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kCentreX, kCentreY), glm::mix(Sky(), Lit(kRed), 0.5f)));
}

// A window pass as the window post-processor binds it: the finished scene in sampler 0 (for
// droplets) and the window's own picture, uniform in one colour, in sampler 1.
VSmartPtr<VCompiledShaderPass> WindowPass(bool bDroplets, const Pixel& layer)
{
    VSmartPtr<VCompiledShaderPass> spPass = new VCompiledShaderPass(nullptr);
    VTextureObject* pLayer = VTextureManager::Instance().Create2DTexture("<layer>", 2, 2);
    // The same pixel four times fills the 2 x 2 texture, so it does not matter where on the
    // surface it is sampled.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 4; ++i)
        pixels.insert(pixels.end(), layer.begin(), layer.end());
    pLayer->UpdatePixels(pixels.data(), pixels.size());
    spPass->SetSamplerTexture(1, pLayer);
    if (bDroplets) {
        VTextureObject* pScene =
            VTextureManager::Instance().CreateRenderableTexture("<scene>", kWidth, kHeight);
        // Nothing is painted into this texture here. The flag marks it as the scene's colour, and
        // the droplet cases expect the sky of the finished frame through the glass.
        pScene->AddFlags(VTextureObject::FLAG_SCENE_COLOR);
        spPass->SetSamplerTexture(0, pScene);
    }
    return spPass;
}

// How much of the surface's own colour flat glass adds, and the grey of mist. Neither is passed to
// the renderer, so they have to agree with what it uses by itself.
constexpr float kGlassTint = 0.15f;
constexpr float kMist = 0.78f;

// The pixel expected: the sky mixed with a colour by a share, plus a glint.
struct GlassCase
{
    const char* name;
    bool droplets;
    Pixel layer;
    // The colour laid over the sky: the surface's unlit red for droplet glass, the mist's grey for
    // a film. For films the share is the layer's alpha, so 128 gives 128 / 255, about 0.5.
    glm::vec3 over;
    float share;
    float glint;
};

class SceneRendererGlass : public SceneRenderer, public ::testing::WithParamInterface<GlassCase>
{
};

// Over the sky: flat droplet glass shows the scene behind it lightly tinted, a droplet bends it
// and catches light, a misted film shows grey as opaque as its alpha, a clear film nothing.
TEST_P(SceneRendererGlass, AWindowPassDrawsTheSurfaceAsGlassFromItsSamplers)
{
    VisBaseEntity_cl* pBox = AddBox(0);
    pBox->SetVisibleBitmask(0);
    Render();
    VSmartPtr<VisSurface_cl> spSurface = new VisSurface_cl("Face");
    VSmartPtr<VCompiledShaderPass> spPass = WindowPass(GetParam().droplets, GetParam().layer);
    VisSurface_cl* surfaces[] = {spSurface.GetPtr()};
    VCompiledShaderPass* passes[] = {spPass.GetPtr()};
    m_renderer.DrawEntitySurfaces(*m_spContext, *pBox, 1, surfaces, passes);
    const GlassCase& c = GetParam();
    // The sky is one even colour, so bending the view through a droplet cannot be seen here; the
    // droplet case differs from flat glass by its glint of 0.25 alone. Sums above 1 are cut off in
    // IsColor().
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kCentreX, kCentreY), glm::mix(Sky(), c.over, c.share) + c.glint));
}

INSTANTIATE_TEST_SUITE_P(
    Glass, SceneRendererGlass,
    ::testing::Values(GlassCase{"flatDroplets", true, {128, 128, 255, 255}, kRed, kGlassTint, 0.0f},
                      GlassCase{"droplet", true, {255, 128, 128, 255}, kRed, kGlassTint, 0.25f},
                      GlassCase{"mistedFilm", false, {200, 200, 200, 255}, glm::vec3(kMist), 1.0f, 0.0f},
                      GlassCase{
                          "halfMisted", false, {128, 128, 128, 128}, glm::vec3(kMist), 128.0f / 255.0f, 0.0f},
                      GlassCase{"clearFilm", false, {0, 0, 0, 0}, glm::vec3(kMist), 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Glass that a pass of its own draws is left out of the scene, so it is drawn once.
TEST_F(SceneRenderer, SurfacesAndSubmeshesDrawnByAPassOfTheirOwnAreLeftOutOfTheScene)
{
    VisBaseEntity_cl* pBox = AddBox(0);
    ASSERT_TRUE(IsColor(Render(), Lit(kRed)));
    pBox->GetSurfaces().at(0)->SetDrawnByOwnPass(true);
    EXPECT_TRUE(IsColor(Render(), Sky()));
    // Removed so that the static mesh alone accounts for what the next frames show. That it is
    // drawn at first, though it comes from the same model, shows that the entity's flag did not
    // spread to it.
    VisEntityManager::Instance().RemoveEntity(pBox);

    const float position[3] = {0, 0, 0};
    VisStaticMeshInstance_cl* pInstance =
        VisStaticMesh_cl::LoadStaticMeshFile("Red.model")->CreateInstance(VisMatrix3x3::Identity(), position);
    ASSERT_TRUE(IsColor(Render(), Lit(kRed)));
    pInstance->GetSubmeshInstance(0)->SetDrawnByOwnPass(true);
    EXPECT_TRUE(IsColor(Render(), Sky()));
}

// The glow lights up the surroundings of what is brighter than its threshold, as strong as its
// strength; at 0, as the overcast sky leaves it, or switched off, the scene stays as it was.
TEST_F(SceneRenderer, TheGlowBrightensAroundWhatIsBrighterThanItsThreshold)
{
    VPostProcessGlow& glow = *VDeferredRenderer::GetRendererNode().GetGlow();
    float saved[VPostProcessGlow::PARAMETER_COUNT];
    glow.GetGlowParameters(saved);
    // The reference picture, taken before the loop switches the glow on.
    const glm::vec3 plain = ToColor(Render(0, 0));
    const struct
    {
        const char* name;
        bool active;
        float strength;
        bool brighter;
    } cases[] = {{"on", true, 1.0f, true}, {"overcast", true, 0.0f, false}, {"off", false, 1.0f, false}};
    for (const auto& c : cases) {
        const float parameters[3] = {0.3f, 1.0f, c.strength}; // the sky is brighter than 0.3
        glow.SetGlowParameters(parameters);
        glow.SetActive(c.active);
        const glm::vec3 seen = ToColor(Render(0, 0));
        // 0.05 is about 13 steps of 255, well past the 3 that IsColor() lets through, so rounding
        // cannot pass for a glow.
        if (c.brighter)
            EXPECT_GT(seen.b, plain.b + 0.05f) << c.name;
        else
            EXPECT_TRUE(IsColor(m_gl.ReadPixel(0, 0), plain)) << c.name;
    }
    // The glow is shared by the whole process. The checks above do not leave the test early when
    // they fail, so these lines are still reached.
    glow.SetGlowParameters(saved);
    glow.SetActive(false);
}

// A static red box whose surface's technique carries a parameter as the weather sets it.
class SceneRendererMaterials : public SceneRenderer
{
protected:
    // Each call makes its own instance, draws one frame and removes the instance again, so calls
    // do not add up. The frame remains in the framebuffer, which lets a caller read a pixel after
    // the return. With a null name the technique carries no parameter and `value` is not read.
    glm::vec3 RenderWith(const char* szParameter, const float value[4])
    {
        const float position[3] = {0, 0, 0};
        VisStaticMeshInstance_cl* pInstance = VisStaticMesh_cl::LoadStaticMeshFile("Red.model")
                                                  ->CreateInstance(VisMatrix3x3::Identity(), position);
        VisSurface_cl* pSurface = pInstance->GetSubmeshInstance(0)->GetSurface();
        VSmartPtr<VCompiledTechnique> spTechnique = new VCompiledTechnique(nullptr, 1);
        if (szParameter)
            spTechnique->GetPass(0)->SetParameter(szParameter, value);
        pSurface->SetTechnique(spTechnique.GetPtr());
        const glm::vec3 color = ToColor(Render());
        // The surface comes from a mesh that the next call loads again under the same name, so the
        // technique is taken off before the instance goes.
        pSurface->SetTechnique(nullptr);
        pInstance->Dispose();
        return color;
    }
};

TEST_F(SceneRendererMaterials, WetStreetsDarkenAndShineAndNightLightsGlow)
{
    const float none[4] = {}, dry[4] = {0, 0, 0, 0}, shine[4] = {1, 1, 0, 0}, glow[4] = {1, 0, 0, 0};
    const glm::vec3 plain = RenderWith(nullptr, none);
    // Proves that RenderWith() cleaned up after itself; a leftover box would spoil each comparison
    // that follows.
    EXPECT_TRUE(IsColor(Render(), Sky())) << "the mesh is gone";
    const glm::vec3 noAmbient = RenderWith("GlobalAmbientMultiplier", dry);
    EXPECT_LT(noAmbient.r, plain.r - 0.02f) << "the wet street's ambient light is taken away";
    EXPECT_GT(RenderWith("MaterialParams", shine).g, plain.g + 0.02f) << "the wet street catches the sun";
    const float full[4] = {1, 0, 0, 0};
    // A multiplier of 1 must change nothing, which ties the darkening above to the value and not
    // to the mere presence of the parameter.
    EXPECT_NEAR(RenderWith("GlobalAmbientMultiplier", full).r, plain.r, 0.02f);
    RenderWith("glowstrength", glow);
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kCentreX, kCentreY), kRed)) << "a glowing light shows its own colour";
    RenderWith("glowstrength", dry);
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kCentreX, kCentreY), plain)) << "switched off, it is lit as before";
}

// Upright streaks across the view at depth x, as the rain is drawn: untextured, in one colour.
class Streaks : public VisParticleGroup_cl
{
public:
    // All particles get the same place, size and colour, so several of them overlap exactly and
    // their colours add up on the same pixels.
    Streaks(int iCount, float x, VColorRef color) : VisParticleGroup_cl(iCount)
    {
        SetStretched(true);
        for (int i = 0; i < iCount; ++i) {
            VisParticle_t& p = m_particles[size_t(i)];
            p.m_bValid = true;
            // At 500 units a pixel spans about 15.6 units, so a streak is just over one pixel
            // wide. Its half of 10 units still reaches the centre pixel's middle, 7.8 units off; a
            // much thinner one would miss it.
            p.m_fSize = 20.0f;
            const float position[3] = {x, 0.0f, 100.0f}, stretch[3] = {0, 0, 200.0f};
            std::copy(position, position + 3, p.m_vPosition);
            std::copy(stretch, stretch + 3, p.m_vStretch);
            const uint8_t colour[4] = {color.r, color.g, color.b, color.a};
            std::copy(colour, colour + 4, p.m_Colour);
        }
    }
};

TEST_F(SceneRenderer, ParticleStreaksBlendByAlphaOrAddAndHideBehindTheScene)
{
    const glm::vec3 grey(0.4f, 0.4f, 0.4f);
    {
        // The group is not handed to anything: being alive is enough for it to be drawn. Each
        // block therefore ends its streaks before the next one begins.
        Streaks streak(1, 0.0f, VColorRef(102, 102, 102, 128));
        EXPECT_TRUE(IsColor(Render(), glm::mix(Sky(), grey, 128.0f / 255.0f)));
        EXPECT_TRUE(IsColor(m_gl.ReadPixel(2, kCentreY), Sky())) << "a narrow streak leaves the sides clear";
    }
    {
        Streaks streaks(2, 0.0f, VColorRef(102, 102, 102, 255));
        streaks.SetBlendMode(VisParticleGroup_cl::BlendMode::Additive);
        // 102 of 255 is the 0.4 of `grey`, and the two overlapping streaks each add it once,
        // without dimming the sky.
        EXPECT_TRUE(IsColor(Render(), Sky() + 2.0f * grey));
    }
    {
        // The box is not bound to the block and stays for the last check. It reaches from x = -50
        // to 50, so the streak at 200 is behind it.
        AddBox(0);
        Streaks behind(1, 200.0f, VColorRef(255, 255, 255, 255));
        EXPECT_TRUE(IsColor(Render(), Lit(kRed)));
    }
    EXPECT_TRUE(IsColor(Render(), Lit(kRed))) << "a group that is gone is not drawn";
}

TEST_F(SceneRenderer, AnEntityAlwaysInTheForegroundShowsOverWhatStandsBeforeIt)
{
    const glm::vec3 green(0.1f, 0.8f, 0.1f);
    WriteBoxModel(m_dir, "Green", green);
    AddBox(0);
    // Its near face is 750 units away, behind the red box, but still covers the centre pixel at
    // that distance.
    VisBaseEntity_cl* pMarker = AddBox(300, 0, "Green.model");
    EXPECT_TRUE(IsColor(Render(), Lit(kRed)));
    pMarker->SetAlwaysInForeGround(true);
    EXPECT_TRUE(IsColor(Render(), Lit(green)));
}

// Glass drawn after the scene still hides behind what stands before it where no foreground
// entity covers it: the foreground keeps the scene's depths.
TEST_F(SceneRenderer, TheForegroundLeavesTheScenesDepthForTheGlassAfterIt)
{
    const glm::vec3 green(0.1f, 0.8f, 0.1f);
    WriteBoxModel(m_dir, "Green", green);
    AddBox(0);
    AddBox(-300, 200, "Green.model")->SetAlwaysInForeGround(true); // off to the side
    VisBaseEntity_cl* pPane = AddBox(300);
    // Left out of the scene, the pane leaves no colour or depth of its own in the frame before its
    // pass draws it.
    pPane->SetVisibleBitmask(0);
    Render();
    VSmartPtr<VisSurface_cl> spSurface = new VisSurface_cl("Face");
    // A fully opaque film: if the foreground entity had cost the scene its depths, this pane
    // behind the box would paint the centre grey instead of leaving it red.
    VSmartPtr<VCompiledShaderPass> spPass = WindowPass(false, Pixel{200, 200, 200, 255});
    VisSurface_cl* surfaces[] = {spSurface.GetPtr()};
    VCompiledShaderPass* passes[] = {spPass.GetPtr()};
    m_renderer.DrawEntitySurfaces(*m_spContext, *pPane, 1, surfaces, passes);
    EXPECT_TRUE(IsColor(m_gl.ReadPixel(kCentreX, kCentreY), Lit(kRed)));
}

} // namespace
