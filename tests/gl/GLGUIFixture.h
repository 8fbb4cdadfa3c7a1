// A small GL window (320 x 240) installed as the back-end with the GUI manager up, for the tests
// that look at what the GUI draws on the window back-end; skipped, saying why, where no X server
// runs or the window does not open.
#pragma once

#include "engine/backend/gl/VGLBackend.h"
#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/base/VFileManager.h"
#include "engine/core/VVideo.h"
#include "engine/gui/VGUIManager.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

class GLGUIFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "GL test skipped: no X server (tests/gl/with_display.sh starts one)";
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        VVideo::GetConfig().m_iXRes = 320;
        VVideo::GetConfig().m_iYRes = 240;
        ASSERT_TRUE(m_gl.Init(VVideo::GetConfig()));
        if (m_gl.HasFailed())
            GTEST_SKIP() << "GL test skipped: the window did not open here";
        m_pPrevious = VBackend::GetInstalled();
        VBackend::Install(&m_gl);
        m_bInstalled = true;
        VGUIManager::GlobalManager().OneTimeInit();
    }
    void TearDown() override
    {
        if (m_bInstalled) {
            VGUIManager::GlobalManager().OneTimeDeInit();
            VBackend::Install(m_pPrevious);
            m_gl.DeInit();
        }
        VVideo::GetConfig() = m_savedConfig;
    }

    MessageCapture m_quiet;
    ScopedDataDirectories m_directories;
    const VVideoConfig m_savedConfig = VVideo::GetConfig();
    VHeadlessBackend m_headless;
    VGLBackend m_gl{m_headless};

private:
    VBackend* m_pPrevious = nullptr;
    bool m_bInstalled = false;
};
