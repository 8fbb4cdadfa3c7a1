// A player's damaged Settings.xml, played in a real window: whatever the damage, the game opens its
// 1280 x 720 window and writes a Settings.xml that holds the shipped defaults, keeping a file it
// could not read beside the new one. Skipped, saying why, without an X server or xdotool.
#include "engine/base/XMLHelper.h"
#include "gl/GameWindowFixture.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace {

const std::string kShippedFile = std::string(SOLVARA_DATA_DIR) + "/Config/Settings.xml";

std::string Shipped()
{
    return LauncherProcess::ReadFile(kShippedFile);
}

// Changes only the first match. When from is not in the text the result is empty, which the test
// reads as a case that no longer fits the shipped file.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
}

struct BadSettings
{
    const char* name;
    // Called inside the running test rather than when the cases are registered, so the shipped
    // file is read only then.
    std::function<std::string()> text;
    // True when the game is expected to set the damaged file aside as .broken.1; false when it
    // should mend the file without keeping a copy.
    bool unreadable;
};

void PrintTo(const BadSettings& c, std::ostream* os)
{
    *os << c.name;
}

class BadSettingsWindowTest : public GameWindowFixture, public ::testing::WithParamInterface<BadSettings>
{
};

// Every attribute of the shipped file, with the same value, in the file the game wrote.
void ExpectTheShippedValues(const std::string& path)
{
    // The comparison runs one way: an attribute that only the saved file has passes unnoticed.
    TiXmlDocument shipped, saved;
    ASSERT_TRUE(XMLHelper::LoadDocument(shipped, kShippedFile));
    ASSERT_TRUE(XMLHelper::LoadDocument(saved, path)) << LauncherProcess::ReadFile(path);
    for (const TiXmlElement* pSection = shipped.RootElement()->FirstChildElement(); pSection;
         pSection = pSection->NextSiblingElement()) {
        const TiXmlElement* pSaved = saved.RootElement()->FirstChildElement(pSection->Value());
        ASSERT_NE(pSaved, nullptr) << pSection->Value();
        for (const TiXmlAttribute* a = pSection->FirstAttribute(); a; a = a->Next()) {
            // Attribute gives null for a missing key; "(none)" turns that into a readable mismatch
            // instead of a string built from null.
            const char* value = pSaved->Attribute(a->Name());
            EXPECT_EQ(value ? value : "(none)", std::string(a->Value())) << a->Name();
        }
    }
}

TEST_P(BadSettingsWindowTest, OpensTheWindowOfTheDefaultsAndSavesThem)
{
    const std::string text = GetParam().text();
    // Only the case named "empty" may write an empty file. Anywhere else an empty text means that
    // Replaced found nothing to damage.
    ASSERT_TRUE(!text.empty() || std::string(GetParam().name) == "empty")
        << "the case no longer fits the file";
    TempDir home;
    std::filesystem::create_directories(home / "Solvara");
    const std::string settings = home / "Solvara/Settings.xml";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the game starts.
    std::ofstream(settings) << text;

    LauncherProcess game(home);
    const std::string window = WindowOf(game);
    ASSERT_FALSE(window.empty()) << "no game window appeared\n" << game.Log();
    EXPECT_EQ(WindowSize(window), (std::pair<int, int>{1280, 720})) << game.Log();
    // There is no wait here: the defaults must already be on disk when the window shows. The
    // second check, after Stop, covers what the game writes while closing.
    ExpectTheShippedValues(settings);
    EXPECT_EQ(std::filesystem::exists(settings + ".broken.1"), GetParam().unreadable);
    if (GetParam().unreadable) {
        EXPECT_EQ(LauncherProcess::ReadFile(settings + ".broken.1"), text);
    }
    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
    ExpectTheShippedValues(settings);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, BadSettingsWindowTest,
    ::testing::Values(
        BadSettings{"missingSection",
                    [] {
                        const std::string text = Shipped();
                        // Cuts from the start of the Graphics section up to Audio, so this relies
                        // on Graphics coming first in the shipped file.
                        const size_t begin = text.find("  <Graphics"), end = text.find("<Audio");
                        return text.substr(0, begin) + text.substr(end);
                    },
                    false},
        BadSettings{"missingKey", [] { return Replaced(Shipped(), "ScreenWidth=\"1280\"", ""); }, false},
        BadSettings{"badNumbers",
                    [] {
                        // If the inner replacement finds nothing, the outer one searches an empty
                        // text and returns empty too, so one missing key is enough to fail the
                        // test's check.
                        return Replaced(Replaced(Shipped(), "ScreenWidth=\"1280\"", "ScreenWidth=\"wide\""),
                                        "MusicVolume=\"60\"", "MusicVolume=\"loud\"");
                    },
                    false},
        BadSettings{"truncated", [] { return Shipped().substr(0, Shipped().find("FOV=")); }, true},
        BadSettings{"empty", [] { return std::string(); }, true}),
    [](const ::testing::TestParamInfo<BadSettings>& info) { return std::string(info.param.name); });

} // namespace
