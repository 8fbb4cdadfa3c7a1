#include "game/core/GameApp.h"

#include "engine/base/XMLHelper.h"

#include "game/core/GameManager.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include <tinyxml.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

const char* kFullFile = R"(<?xml version="1.0" ?>
<Settings>
  <General FileVersion="3" />
  <Game CarDensity="11" TruckDensity="12" PedestrianDensity="13" PassengerDensity="14" ShowMinimap="true"
        SelectionInfo="false" HeadBobbing="true" ArmatureDesc="false" Difficulty="2" />
  <Graphics ScreenWidth="1600" ScreenHeight="900" Fullscreen="false" VSync="true" FOV="75"
            ContrastAndBrightness="true" Brightness="0.25" Contrast="1.5" MotionBlur="true" Anisotropy="8"
            TextureDetail="2" ShadowMapDetail="3" StencilShadowDetail="1" EnhanchedShadows="true" Glow="false"
            RimLight="true" ViewDistance="7" DepthOfField="false" TerrainDetail="0.75" ParticleDetail="0.5"
            CubeMap="1" RaycastZoneHandling="true" Mirrors="false" />
  <Audio AmbientVolume="21" EffectsVolume="22" MusicVolume="23" VoiceVolume="24" />
</Settings>
)";

class GameSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { GameManager::Instance().m_szSettingsFolder = m_dir.Path() + "\\"; }

    void WriteFile(const std::string& text) const { std::ofstream(m_dir / "Settings.xml") << text; }
    std::string ReadFile() const
    {
        std::ifstream in(m_dir / "Settings.xml");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    GameSettings Load() const
    {
        VSmartPtr<GameApp> app = new GameApp();
        app->LoadSettings();
        return app->m_Settings;
    }

    TempDir m_dir;
    MessageCapture m_log;
};

TEST_F(GameSettingsTest, ReadsEveryKeyOfAFullFile)
{
    WriteFile(kFullFile);
    const GameSettings s = Load();
    EXPECT_EQ(s.FileVersion, 3);
    EXPECT_EQ(s.PassengerDensity, 14);
    EXPECT_EQ(s.Difficulty, 2);
    EXPECT_EQ(s.ScreenWidth, 1600);
    EXPECT_FLOAT_EQ(s.FOV, 75.0f);
    EXPECT_TRUE(s.ContrastAndBrightness);
    EXPECT_FLOAT_EQ(s.TerrainDetail, 0.75f);
    EXPECT_EQ(s.ViewDistance, 7);
    EXPECT_TRUE(s.RaycastZoneHandling);
    EXPECT_EQ(s.VoiceVolume, 24);
    // Nothing was missing, so the file is left as it is.
    EXPECT_EQ(ReadFile(), kFullFile);
}

TEST_F(GameSettingsTest, SavedValuesReadBackEqual)
{
    WriteFile(kFullFile);
    VSmartPtr<GameApp> app = new GameApp();
    app->LoadSettings();
    app->m_Settings.CarDensity = 99;
    app->m_Settings.Brightness = -0.5f;
    app->m_Settings.Mirrors = true;
    app->m_Settings.MusicVolume = 0;
    app->SaveSettings();
    EXPECT_EQ(Load(), app->m_Settings);
}

TEST_F(GameSettingsTest, TheGameNeverOverwritesTheFieldOfView)
{
    WriteFile(kFullFile);
    VSmartPtr<GameApp> app = new GameApp();
    app->LoadSettings();
    app->m_Settings.FOV = 120.0f;
    app->SaveSettings();
    EXPECT_FLOAT_EQ(Load().FOV, 75.0f);
}

TEST_F(GameSettingsTest, KeysMissingFromOlderFilesAreAddedAtOnce)
{
    WriteFile(R"(<Settings><Game CarDensity="5" /><Graphics ScreenWidth="800" /></Settings>)");
    const GameSettings s = Load();
    EXPECT_EQ(s.Difficulty, 1);
    EXPECT_FALSE(s.ContrastAndBrightness);
    TiXmlDocument doc;
    ASSERT_TRUE(XMLHelper::LoadDocument(doc, m_dir / "Settings.xml"));
    const TiXmlElement* game = doc.RootElement()->FirstChildElement("Game");
    ASSERT_NE(game, nullptr);
    EXPECT_STREQ(game->Attribute("Difficulty"), "1");
    // The existing attribute stays first; new ones follow it.
    EXPECT_STREQ(game->FirstAttribute()->Name(), "CarDensity");
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("Graphics")->FirstAttribute()->Name(), "ScreenWidth");
}

TEST_F(GameSettingsTest, AMissingSectionLeavesItsValuesAlone)
{
    WriteFile(R"(<Settings><Game CarDensity="5" Difficulty="3" /></Settings>)");
    VSmartPtr<GameApp> app = new GameApp();
    app->m_Settings.ScreenWidth = 1234;
    app->LoadSettings();
    EXPECT_EQ(app->m_Settings.ScreenWidth, 1234);
    EXPECT_EQ(app->m_Settings.CarDensity, 5);
}

TEST_F(GameSettingsTest, SavingAfterAFailedReadKeepsEveryValue)
{
    for (const char* broken : {"", "<Settings><Game CarDensity=\"5\"", "not xml at all"}) {
        SCOPED_TRACE(broken);
        if (*broken)
            WriteFile(broken);
        VSmartPtr<GameApp> app = new GameApp();
        app->m_Settings.ScreenWidth = 1920;
        app->m_Settings.Difficulty = 2;
        app->m_Settings.FOV = 80.0f;
        app->m_Settings.AmbientVolume = 33;
        m_log.Clear();
        app->LoadSettings();
        EXPECT_GE(m_log.CountStartingWith(VMessageLevel::System, "GameApp - cannot open:"), 1);
        app->SaveSettings();
        EXPECT_EQ(Load(), app->m_Settings);
    }
}

} // namespace
