// The debug drawing's texts on the window's screen: after a whole engine frame each stands centred
// where its point of the world lands in the camera's picture, none shows from behind the camera,
// texts wholly off the screen are not printed, and a warmed frame records and lays them out
// without allocating. The screen tests skip, saying why, without an X server.
#include "engine/backend/gl/VGLBackend.h"
#include "engine/backend/gl/VGLRender2D.h"
#include "engine/backend/gl/VGLWorldTexts.h"
#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/backend/headless/VRecordingRender2D.h"
#include "engine/base/VFileManager.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisMatrix3x3.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VisFont_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "gl/AllocationCounter.h"
#include "gl/LabelPixels.h"
#include "gl/ScreenPicture.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 240;
const VColorRef kMagenta(255, 0, 255);
const Rgb kMagentaPixel{255, 0, 255};
// Half the height of a capital: the glyphs' ink need not be centred in the line's box.
constexpr float kTolerance = 4.0f;

struct ScreenCase
{
    const char* name;
    std::array<float, 3> position;
    bool shown;
    float x, y; // where its middle stands on the screen, when shown
};

void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

// The camera at the origin looks along +x with z up and sees 90 degrees across: at 1000 units
// ahead the screen's half width (160 pixels) spans 1000 units, its half height (120) 750.
const ScreenCase kScreenCases[] = {
    {"straight ahead, in the middle", {1000, 0, 0}, true, 160, 120},
    {"ahead, to the left and up", {1000, 400, 200}, true, 96, 88},
    {"straight behind, where its mirror image would be the middle", {-1000, 0, 0}, false, 0, 0},
    {"behind, to the left and up", {-1000, 400, 200}, false, 0, 0},
};

// The main camera as it was, put back after a test has moved it.
class SavedMainCamera
{
public:
    SavedMainCamera()
        : m_rotation(Camera().GetCameraRotation()), m_fFovX(Camera().GetFOVX()), m_fFovY(Camera().GetFOVY()),
          m_fNear(Camera().GetNearClip()), m_fFar(Camera().GetFarClip())
    {
        Camera().GetCameraPosition(m_position.data());
    }
    void Restore() const
    {
        Camera().SetCameraPosition(m_position.data());
        Camera().SetCameraRotation(m_rotation);
        Camera().SetFOV(m_fFovX, m_fFovY);
        Camera().SetClipPlanes(m_fNear, m_fFar);
    }

private:
    static VisRenderContext_cl& Camera() { return VisRenderContext_cl::GetMainRenderContext(); }

    std::array<float, 3> m_position{};
    VisMatrix3x3 m_rotation;
    float m_fFovX, m_fFovY, m_fNear, m_fFar;
};

class WorldTextsOnScreen : public ::testing::TestWithParam<ScreenCase>
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "GL world texts test skipped: no X server (tests/gl/with_display.sh starts one)";
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        VVideo::GetConfig().m_iXRes = kWidth;
        VVideo::GetConfig().m_iYRes = kHeight;
        ASSERT_TRUE(m_gl.Init(VVideo::GetConfig()));
        if (m_gl.HasFailed())
            GTEST_SKIP() << "GL world texts test skipped: the window did not open here";
        m_pPrevious = VBackend::GetInstalled();
        VBackend::Install(&m_gl);
        VisRenderContext_cl& camera = VisRenderContext_cl::GetMainRenderContext();
        camera.SetCameraPosition(0, 0, 0);
        camera.SetCameraRotation(VisMatrix3x3::Identity());
        camera.SetFOV(90.0f);
        camera.SetClipPlanes(5.0f, 32000.0f);
    }
    void TearDown() override
    {
        VisDebugDraw::Instance().Clear();
        if (m_pPrevious)
            VBackend::Install(m_pPrevious);
        m_gl.DeInit();
        VVideo::GetConfig() = m_savedVideo;
        m_savedCamera.Restore();
    }

    // One engine frame with the text queued, and its screenshot.
    bool ShowFrameWith(const std::array<float, 3>& position, ScreenPicture& shot)
    {
        VisDebugDraw::Instance().DrawText(position.data(), "HHHH", kMagenta);
        VisionApp_cl app;
        app.Run();
        return m_gl.SaveScreenshot(m_folder / "texts.jpg", 100) && shot.Load(m_folder / "texts.jpg");
    }

    MessageCapture m_quiet;
    ScopedDataDirectories m_directories;
    const VVideoConfig m_savedVideo = VVideo::GetConfig();
    SavedMainCamera m_savedCamera;
    VHeadlessBackend m_headless;
    VGLBackend m_gl{m_headless};
    VBackend* m_pPrevious = nullptr;
    TempDir m_folder;
};

TEST_P(WorldTextsOnScreen, ATextStandsCentredOnItsPointAndNeverFromBehindTheCamera)
{
    const ScreenCase& c = GetParam();
    ScreenPicture shot;
    ASSERT_TRUE(ShowFrameWith(c.position, shot));
    const std::optional<LabelBox> label = FindLabel(shot, kMagentaPixel);
    ASSERT_EQ(label.has_value(), c.shown);
    if (!label)
        return;
    EXPECT_NEAR(label->MiddleX(), c.x, kTolerance);
    EXPECT_NEAR(label->MiddleY(), c.y, kTolerance);
    // Printed in the GUI's own font, at its size, not as a speck or a smear.
    const float size = float(VGUIManager::GlobalManager().GetDefaultFont()->GetPixelSize());
    EXPECT_GT(label->y1 - label->y0, size / 2);
    EXPECT_LT(label->y1 - label->y0, size);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldTextsOnScreen, ::testing::ValuesIn(kScreenCases));

// With fixed metrics every character is half the size wide and a line the size high, so "ABCD" at
// size 16 is 32 by 16 and its top left stands 16 left of and 8 above its point.
struct CullCase
{
    const char* name;
    float x, y; // where the point lands on the 320 by 240 screen
    bool printed;
};

void PrintTo(const CullCase& c, std::ostream* os)
{
    *os << c.name;
}

const CullCase kCullCases[] = {
    {"in the middle", 160, 120, true},
    {"its point past the left edge, its right half on the screen", -10, 120, true},
    {"wholly past the left edge", -17, 120, false},
    {"wholly past the right edge", 337, 120, false},
    {"its lower half over the top edge", 160, -7, true},
    {"wholly above the top edge", 160, -9, false},
    {"wholly below the bottom edge", 160, 249, false},
};

class WorldTextsCulling : public ::testing::TestWithParam<CullCase>
{
};

TEST_P(WorldTextsCulling, OnlyTextsThatReachTheScreenArePrinted)
{
    const CullCase& c = GetParam();
    // Straight down onto the screen's plane, one unit to a pixel, the top left at the origin.
    VGLWorldTexts::Screen screen;
    screen.viewProjection = glm::ortho(0.0f, float(kWidth), float(kHeight), 0.0f, -1.0f, 1.0f);
    screen.fWidth = float(kWidth);
    screen.fHeight = float(kHeight);
    const VisFont_cl font("fixed", 16);
    const std::vector<VisDebugDraw::Text> texts = {{{c.x, c.y, 0.0f}, "ABCD", kMagenta}};
    std::vector<VDrawRecord> records;
    VRecordingRender2D recorder(records);
    VGLWorldTexts::Draw(recorder, font, screen, texts);
    ASSERT_EQ(records.size(), c.printed ? 1u : 0u);
    if (!c.printed)
        return;
    EXPECT_EQ(records[0].m_sText, "ABCD");
    EXPECT_NEAR(records[0].m_vPos[0], c.x - 16.0f, 1e-3f);
    EXPECT_NEAR(records[0].m_vPos[1], c.y - 8.0f, 1e-3f);
    EXPECT_EQ(records[0].m_color, kMagenta);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldTextsCulling, ::testing::ValuesIn(kCullCases));

TEST(WorldTexts, AWarmedFrameRecordsAndLaysOutItsTextsWithoutAllocating)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "GL world texts test skipped: no X server (tests/gl/with_display.sh starts one)";
    MessageCapture quiet;
    ScopedDataDirectories directories;
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    VHeadlessBackend headless;
    VGLBackend gl(headless);
    ASSERT_TRUE(gl.Init(VVideo::GetConfig()));
    if (gl.HasFailed())
        GTEST_SKIP() << "GL world texts test skipped: the window did not open here";
    {
        VGLRender2D render;
        ASSERT_TRUE(render.Init());
        const VisFont_cl& font = *VGUIManager::GlobalManager().GetDefaultFont();
        ASSERT_NE(font.GetAtlas(), nullptr) << "the GUI's font has glyphs to draw";
        VGLWorldTexts::Screen screen;
        screen.viewProjection = glm::ortho(0.0f, float(kWidth), float(kHeight), 0.0f, -1.0f, 1.0f);
        screen.fWidth = float(kWidth);
        screen.fHeight = float(kHeight);
        // Longer than a string holds without memory of its own, and several lines.
        const char* szLabels[] = {"Passenger lights on and off", "#\nvalid\nbus stop\nID: 5\nType: 1\n"};
        long allocations = -1;
        for (int frame = 0; frame < 3; ++frame) {
            render.Begin(screen.fWidth, screen.fHeight);
            {
                AllocationCounter counter;
                for (int i = 0; i < 40; ++i) {
                    const float position[3] = {float(i * 8), float(i * 6), 0.0f};
                    VisDebugDraw::Instance().DrawText(position, szLabels[i % 2], kMagenta);
                }
                VGLWorldTexts::Draw(render, font, screen, VisDebugDraw::Instance().GetTexts());
                allocations = counter.GetCount();
            }
            render.End();
            VisDebugDraw::Instance().Clear();
        }
        EXPECT_EQ(allocations, 0) << "allocations in the third frame";
        render.DeInit();
    }
    gl.DeInit();
}

} // namespace
