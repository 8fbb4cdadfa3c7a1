// The game's texts of the world on its screen, in a real window on an X server of its own: a
// scenery text placed in the world shows where its entity stands in the player's view. Driven from
// outside with xdotool, as a player would; skipped, saying why, where there is no X server or no
// xdotool.
#include "gl/GameWindowFixture.h"
#include "gl/LabelPixels.h"
#include "gl/ScreenPicture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

const Rgb kLabelPixel{255, 0, 255};

// The player starts at (15000, 3600) looking north-east (yaw 45) with his eyes 170 above the
// street, so a point straight ahead at that height, here 5000 away, stands in the middle of his
// view. Far ahead, the view's
// height moving by a step of the character changes little of where it lands.
constexpr const char* kLabelledEntity = R"(    <shape class="VisBaseEntity_cl">
        <property name="ObjectKey" value="labelAhead" />
        <property name="Position" value="18536,7136,170" />
        <component class="TextComponent">
            <property name="Text" value="HHHH" />
            <property name="TextColor" value="255,0,255,255" />
        </component>
    </shape>
)";

// The world scene with the labelled entity, in the data folder the game searches before its own.
void ProvideWorldWithALabelAhead(const TempDir& home)
{
    std::ifstream in(std::string(SOLVARA_DATA_DIR) + "/Solvara.vscene", std::ios::binary);
    std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    scene.insert(scene.rfind("</scene>"), kLabelledEntity);
    std::filesystem::create_directories(home / "DataU0");
    std::ofstream(home / "DataU0/Solvara.vscene", std::ios::binary) << scene;
}

class GameWorldTextsTest : public GameWindowFixture
{
protected:
    // The label, once a screenshot shows it: the loading picture and the fade lie over it first.
    static std::optional<LabelBox> WaitForTheLabel(const LauncherProcess& game, std::string& path)
    {
        std::optional<LabelBox> label;
        WaitFor(HANG_LIMIT, [&] {
            ScreenPicture screen;
            path = TakeScreenshot(game);
            if (path.empty() || !screen.Load(path))
                return false;
            label = FindLabel(screen, kLabelPixel);
            return label.has_value();
        });
        return label;
    }
};

TEST_F(GameWorldTextsTest, ASceneryTextStandsInThePlayersViewWhereItsEntityIs)
{
    TempDir home;
    ProvideWorldWithALabelAhead(home);
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    ASSERT_TRUE(ClickThroughToANewGame(game)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Time for loading the map", HANG_LIMIT)) << game.Log();
    std::string path;
    const std::optional<LabelBox> label = WaitForTheLabel(game, path);
    ASSERT_TRUE(label) << path << ": the text is not on the screen\n" << game.Log();
    ScreenPicture screen;
    ASSERT_TRUE(screen.Load(path)) << path;
    EXPECT_NEAR(label->MiddleX(), screen.Width() / 2.0f, screen.Width() / 100.0f) << path;
    EXPECT_NEAR(label->MiddleY(), screen.Height() / 2.0f, screen.Height() / 25.0f) << path;

    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

} // namespace
