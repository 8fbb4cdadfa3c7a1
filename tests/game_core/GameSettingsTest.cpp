/*
 * Loads and saves the settings with a real GameApp against a Settings.xml in a temporary folder,
 * then checks the values, the text on disk and the messages logged. The fixture points the
 * GameManager's settings folder at that directory, and Load makes a new GameApp each time, so no
 * value is carried over from an earlier object. A load may itself write the file, to add missing
 * keys or to replace an unreadable file. The later tests follow damaged files: the original is
 * kept in a numbered copy beside a fresh Settings.xml.
 */
#include "game/core/app/GameApp.h"

#include "engine/base/XMLHelper.h"

#include "game/core/UserFile.h"
#include "game/core/app/GameManager.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace {

// The four densities and the four volumes all differ, so a key read into its neighbour's field
// gives a wrong number. The text is also compared character for character with the file after a
// load.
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
    // The folder ends in a backslash because the file name is appended directly. Paths quoted in
    // messages keep that backslash, so the tests build the expected text with it but open the
    // files through m_dir.
    void SetUp() override { GameManager::Instance().m_szSettingsFolder = m_dir.Path() + "\\"; }
    void TearDown() override { GameManager::Instance().m_szSettingsFolder.clear(); }

    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // next load.
    void WriteFile(const std::string& text) const { std::ofstream(m_dir / "Settings.xml") << text; }
    // A case of a table: the file, with no copy kept by the case before and nothing logged yet.
    void WriteCase(const std::string& text)
    {
        // Without this the next copy would be named .broken.2, as a free number is taken before a
        // used one. Removing a file that is not there is no error.
        std::filesystem::remove(m_dir / "Settings.xml.broken.1");
        WriteFile(text);
        m_log.Clear();
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        // For an empty file this sets the stream's fail bit, but str() still returns an empty
        // string, which is what the empty case compares with.
        s << in.rdbuf();
        return s.str();
    }
    std::string ReadFile() const { return ReadFile(m_dir / "Settings.xml"); }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, and the tests compare with fixed lists.
        std::sort(names.begin(), names.end());
        return names;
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

// The changed values include a negative number, a zero and a boolean turned on, so a save that
// took zero for a missing value would be noticed.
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

// SaveSettings leaves FOV alone in an existing file: 120 is set in memory, 75 is in the file, and
// 75 is read back.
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
    // No SaveSettings follows, so the attributes found below were written by the load itself.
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

// Ties the defaults in GameSettings to the shipped Settings.xml: changing a value in one of them
// without the other fails here. The load works on a copy, so it cannot rewrite the shipped file.
TEST_F(GameSettingsTest, TheDefaultsAreTheValuesOfTheShippedFile)
{
    const std::string shipped = std::string(SOLVARA_DATA_DIR) + "/Config/Settings.xml";
    std::filesystem::copy_file(shipped, m_dir / "Settings.xml");
    EXPECT_EQ(Load(), GameSettings());
    EXPECT_EQ(ReadFile(), ReadFile(shipped)) << "a file with every key is not written";
}

// Builds an expected result from the defaults plus the changes named, so a case states just the
// values its file supplies.
GameSettings With(const std::function<void(GameSettings&)>& change)
{
    GameSettings s;
    change(s);
    return s;
}

// Encodes as little-endian UTF-16 with its byte order mark; the letter A becomes the bytes 41 00.
// Adding a zero byte to each character is right for ASCII text only, which is what the test passes
// in.
std::string Utf16(const std::string& text)
{
    std::string wide = "\xFF\xFE";
    for (char c : text)
        wide += std::string{c, '\0'};
    return wide;
}

// A damaged file used to give a 1 x 1 window, a field of view of 0 and silence, and the save that
// followed wrote those zeros over the player's file.
TEST_F(GameSettingsTest, EveryKeyThatCannotBeReadTakesItsDefaultAndTheSaveHoldsIt)
{
    // A file that parses keeps each good value and gets a default for each bad or missing one:
    // among the bad numbers, VoiceVolume 7 survives. A file that does not parse gives defaults
    // throughout: the truncated one loses its CarDensity of 5 although it stands before the break.
    const struct
    {
        const char* name;
        std::string text;
        GameSettings expected;
        const char* reason; // null: the file reads
    } cases[] = {
        {"missing section", R"(<Settings><Game CarDensity="5" Difficulty="3" /></Settings>)",
         With([](GameSettings& s) { s.CarDensity = 5, s.Difficulty = 3; }), nullptr},
        {"missing key", R"(<Settings><Graphics ScreenHeight="900" /></Settings>)",
         With([](GameSettings& s) { s.ScreenHeight = 900; }), nullptr},
        {"bad numbers",
         R"(<Settings><Graphics ScreenWidth="wide" ScreenHeight="" FOV="far" VSync="maybe" />)"
         R"(<Audio MusicVolume="loud" VoiceVolume="7" /></Settings>)",
         With([](GameSettings& s) { s.VoiceVolume = 7; }), nullptr},
        {"truncated", "<Settings>\n<Game CarDensity=\"5\"", GameSettings(), "line 2"},
        {"empty", "", GameSettings(), "Error document empty."},
        {"UTF-16", Utf16(kFullFile), GameSettings(), "UTF-16"},
        {"Latin-1 before a quote",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Settings><Game CarDensity=\"5\xE9\" Difficulty=\"2\" "
         "/></Settings>",
         GameSettings(), "line 2"},
    };
    const std::string path = m_dir.Path() + "\\Settings.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCase(c.text);
        const GameSettings loaded = Load();
        EXPECT_EQ(loaded, c.expected);
        // None of the cases has these: they keep their defaults (the shipped file's), never zeros.
        const GameSettings defaults;
        EXPECT_EQ(loaded.ScreenWidth, defaults.ScreenWidth);
        EXPECT_EQ(loaded.FOV, defaults.FOV);
        EXPECT_EQ(loaded.AmbientVolume, defaults.AmbientVolume);
        if (c.reason) {
            EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "GameApp - cannot open: " + path + " ("),
                      1);
            const std::string kept = "\"" + path + "\" could not be read (";
            // An ASSERT, because the search below dereferences its result and needs a warning to
            // exist.
            ASSERT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, kept), 1);
            const auto& message =
                *std::find_if(m_log.All().begin(), m_log.All().end(),
                              [](const VMessage& m) { return m.level == VMessageLevel::Warning; });
            EXPECT_NE(message.text.find(c.reason), std::string::npos) << message.text;
            EXPECT_NE(message.text.find("kept as \"" + path + ".broken.1\""), std::string::npos)
                << message.text;
            EXPECT_EQ(ReadFile(m_dir / "Settings.xml.broken.1"), c.text) << "the player's file is kept";
        } else {
            EXPECT_FALSE(std::filesystem::exists(m_dir / "Settings.xml.broken.1"));
        }
        // The file was written back at once and now reads whole, with nothing left to write.
        const std::string saved = ReadFile();
        // Cleared so that the messages of the first load do not count. If the second load changed
        // the file, its text would differ from the one read just above.
        m_log.Clear();
        EXPECT_EQ(Load(), c.expected);
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "GameApp - cannot open:"), 0);
        EXPECT_EQ(ReadFile(), saved);
    }
}

// A file that reads but whose save would not read back the same refused every save, so each change
// the player made was lost at the next start.
TEST_F(GameSettingsTest, AFileThatCannotBeSavedAsItIsIsKeptAsideAndTheSettingsAreSavedAfresh)
{
    // Each of these files parses and gives CarDensity 5, so the trouble lies only in writing it
    // back.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        // TinyXML prints the declaration's value with its quote as it is.
        {"quote in the declaration",
         R"(<?xml version="1.0" standalone='">' ?><Settings><Game CarDensity="5" /></Settings>)"},
        // A Latin-1 byte reads as the start of a longer character, which takes the quote after it.
        {"Latin-1 byte before a quote",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<Settings><Game Language='Caf\xE9\"s' CarDensity=\"5\" /></Settings>"},
        // Printed without it, the text reads back with one blank fewer.
        {"ampersand in text", "<Settings>salt & pepper<Game CarDensity=\"5\" /></Settings>"},
    };
    const std::string path = m_dir.Path() + "\\Settings.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCase(c.text);
        VSmartPtr<GameApp> app = new GameApp();
        app->LoadSettings();
        EXPECT_EQ(app->m_Settings.CarDensity, 5);
        app->m_Settings.MusicVolume = 7;
        EXPECT_TRUE(app->SaveSettings());

        const GameSettings saved = Load();
        EXPECT_EQ(saved.CarDensity, 5);
        EXPECT_EQ(saved.MusicVolume, 7);
        // The exact list also rules out a temporary file left behind by the save.
        EXPECT_EQ(Files(), (std::vector<std::string>{"Settings.xml", "Settings.xml.broken.1"}));
        EXPECT_EQ(ReadFile(m_dir / "Settings.xml.broken.1"), c.text) << "the player's file is kept";
        // Counted over the load, the save and the second load together: the file is set aside
        // once, and the fresh one gives no warning.
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        EXPECT_EQ(
            m_log.CountStartingWith(VMessageLevel::Warning, "\"" + path + "\" cannot be saved as it is ("),
            1);
        for (const VMessage& m : m_log.All()) {
            if (m.level == VMessageLevel::Warning) {
                EXPECT_NE(m.text.find("kept as \"" + path + ".broken.1\""), std::string::npos) << m.text;
            }
        }
    }
}

// A second unreadable file took the place of the first copy, and the first file the player lost
// was gone without a word.
TEST_F(GameSettingsTest, EachUnreadableFileIsKeptInACopyOfItsOwnAndTheFirstCopiesStay)
{
    constexpr int kCopies = UserFile::MAX_BROKEN_COPIES;
    // Cut off inside an attribute, so it cannot be parsed. The number makes each text different,
    // so a copy shows which file it came from.
    const auto truncated = [](int n) { return "<Settings><Game CarDensity=\"" + std::to_string(n); };
    const auto copy = [&](int n) { return "Settings.xml.broken." + std::to_string(n); };
    const std::string path = m_dir.Path() + "\\Settings.xml";
    // Writes one file more than there are copies. With a limit of 3, say, files 1 to 4 would leave
    // copies 1 and 2 as they were and put file 4 into copy 3 in place of file 3.
    for (int n = 1; n <= kCopies + 1; ++n) {
        SCOPED_TRACE(n);
        WriteFile(truncated(n));
        m_log.Clear();
        Load();
        // When every copy is taken the newest file takes the last one.
        const int kept = std::min(n, kCopies);
        EXPECT_EQ(ReadFile(m_dir / copy(kept)), truncated(n));
        ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        const std::string& message = m_log.All().back().text;
        EXPECT_NE(message.find("kept as \"" + path + ".broken." + std::to_string(kept) + "\""),
                  std::string::npos)
            << message;
    }
    for (int n = 1; n < kCopies; ++n)
        EXPECT_EQ(ReadFile(m_dir / copy(n)), truncated(n)) << "the oldest copies stay";
    EXPECT_EQ(Files().size(), size_t(kCopies + 1));
}

TEST_F(GameSettingsTest, AFailedSaveSaysWhyAndReturnsFalse)
{
    // SaveSettings does not create a missing folder. The same app saves once the folder is right
    // again, so a failed save does not block later ones.
    GameManager::Instance().m_szSettingsFolder = m_dir.Path() + "/Missing\\";
    VSmartPtr<GameApp> app = new GameApp();
    EXPECT_FALSE(app->SaveSettings());
    ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    EXPECT_NE(m_log.All().back().text.find("Missing does not exist"), std::string::npos)
        << m_log.All().back().text;
    GameManager::Instance().m_szSettingsFolder = m_dir.Path() + "\\";
    EXPECT_TRUE(app->SaveSettings());
}

} // namespace
