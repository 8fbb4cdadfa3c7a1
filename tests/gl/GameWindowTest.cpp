// The game in a real window on an X server of its own: the first logo and then the world
// appear in the window, F8 saves what is on screen, W and the mouse move the camera, Escape goes
// to the menu and back, and closing ends the game cleanly. Driven
// from outside with xdotool, as a player would; skipped, saying why, where there is no X server
// or no xdotool.
#include "gl/GameWindowFixture.h"
#include "gl/ScreenPicture.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class GameWindowTest : public GameWindowFixture
{
protected:
    // A picture of the data set in the variant the game shows on this screen: the wide one from
    // 16:10 on.
    static std::string DataPicture(const ScreenPicture& screen, const std::string& stem)
    {
        const bool wide = screen.Height() > 0 && double(screen.Width()) / screen.Height() >= 1.6;
        return std::string(SOLVARA_DATA_DIR) + "/" + stem + (wide ? "_Wide.png" : ".png");
    }

    // The loading picture holds and fades by frame time; once the game says it has gone, a new
    // frame shows the world.
    static bool WaitForTheWorld(const LauncherProcess& game, std::string& path, ScreenPicture& screen)
    {
        return WaitForLog(game, "The loading screen has gone") && ScreenshotOfANewFrame(game, screen, path);
    }

    // As the player starts a game: the window gets the keyboard, Escape skips the logos to the main
    // menu, and a click on the new game and one on the start of the game start it. Succeeds once the
    // world is on screen, in that screenshot; else says which step did not come, with the game's log.
    static ::testing::AssertionResult StartNewGame(const LauncherProcess& game, std::string& path,
                                                   ScreenPicture& screen)
    {
        if (!FocusWindowOf(game))
            return ::testing::AssertionFailure() << "no game window appeared\n" << game.Log();
        if (!ClickThroughToANewGame(game) || !WaitForLog(game, "Time for loading the map") ||
            !WaitForTheWorld(game, path, screen))
            return ::testing::AssertionFailure() << "the world did not come up\n" << game.Log();
        return ::testing::AssertionSuccess();
    }

    // Screenshots until the main menu's dialog shows on its backdrop, or until they have gone: the
    // menu opens and closes in frames of its own. The pale sky would pass for its buttons' text;
    // the dialog's dark margin left of the buttons is nothing in the world's colours.
    static bool ScreenshotWithMenu(const LauncherProcess& game, bool bShown, ScreenPicture& screen)
    {
        bool bSaved = true;
        const bool bSeen = WaitFor(HANG_LIMIT, [&] {
            std::string path;
            bSaved = ScreenshotOfANewFrame(game, screen, path, 1);
            const PixelArea margin = PixelsOf(screen, {82.0f, 250.0f, 108.0f, 480.0f});
            const bool bMenu =
                screen.ShareNear(MENU_DIALOG, margin.x0, margin.y0, margin.x1, margin.y1) > 0.9;
            return !bSaved || bMenu == bShown;
        });
        return bSaved && bSeen;
    }
    static constexpr Rgb MENU_DIALOG = {21, 31, 56};

    // A screenshot of a frame drawn after the game handled the keys or the mouse.
    static bool ScreenshotAfter(const LauncherProcess& game, const std::string& xdotoolArguments,
                                ScreenPicture& screen)
    {
        std::string path;
        return Xdotool(xdotoolArguments) && ScreenshotOfANewFrame(game, screen, path);
    }
};

using Area = GameWindowFixture::Area;
using PixelArea = GameWindowFixture::PixelArea;
PixelArea PixelsOf(const ScreenPicture& screen, const Area& area)
{
    return GameWindowFixture::PixelsOf(screen, area);
}

// Below the lines that say where the screenshots went and above the message line.
constexpr Area VIEW = {0.0f, 72.0f, 1280.0f, 540.0f};

// The share of the view's pixels that differ between two screenshots.
double ShareChanged(const ScreenPicture& a, const ScreenPicture& b)
{
    return GameWindowFixture::ShareChangedIn(a, b, VIEW);
}

// Where the car light's lamps stand up the road on the left of the start view, against the
// nearest block.
constexpr Area CAR_LIGHT = {285.0f, 240.0f, 345.0f, 330.0f};

// Pixels of the lamps' own colours on the car light.
int LampPixels(const ScreenPicture& screen, bool red)
{
    const PixelArea light = PixelsOf(screen, CAR_LIGHT);
    int count = 0;
    for (int y = light.y0; y < light.y1; ++y)
        for (int x = light.x0; x < light.x1; ++x) {
            const Rgb c = screen.At(x, y);
            // Lit from above, the lamps' sides come out darker than their colours.
            count += red ? c.r > 90 && c.r > c.g + 50 && c.r > c.b + 50
                         : c.g > 90 && c.g > c.r + 50 && c.g > c.b + 40;
        }
    return count;
}

TEST_F(GameWindowTest, TheLogoShowsInTheWindowAndInItsScreenshot)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    // The black start fades in one second of game time and the title logo then stays for five;
    // a busy machine draws fewer frames, so the game's second may take much longer.
    std::string path;
    ScreenPicture screen, logo;
    std::string logoFile;
    bool bSaved = true;
    WaitFor(HANG_LIMIT, [&] {
        path = TakeScreenshot(game);
        bSaved = !path.empty() && screen.Load(path);
        logoFile = DataPicture(screen, "Logos/Title");
        return !bSaved || (logo.Load(logoFile) && screen.MatchOfStretched(logo) >= 0.99);
    });
    ASSERT_TRUE(bSaved) << "F8 saved no screenshot " << path << "\n" << game.Log();
    // Upside down, the logo's band would still match 96 of a hundred texels.
    EXPECT_GE(screen.MatchOfStretched(logo), 0.99)
        << path << " does not show " << logoFile << "; centre "
        << screen.At(screen.Width() / 2, screen.Height() / 2) << ", top "
        << screen.At(screen.Width() / 2, screen.Height() / 10);

    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

// How to play, as the README tells it: the mouse tilts the player's view, Escape opens the menu
// (which keeps the mouse from the game) and Escape again goes back to the game.
TEST_F(GameWindowTest, TheMouseTiltsTheViewAndTheMenuComesAndGoes)
{
    TempDir home;
    LauncherProcess game(home);
    std::string path;
    ScreenPicture start;
    ASSERT_TRUE(StartNewGame(game, path, start));

    ScreenPicture tilted, inMenu, stillInMenu, back, tiltedBack;
    ASSERT_TRUE(ScreenshotAfter(game, "mousemove_relative -- 0 100", tilted)) << game.Log();
    EXPECT_GT(ShareChanged(start, tilted), 0.02) << "the mouse did not tilt the view";

    // The menu stands over the game: only its cursor follows the mouse, and the game comes back
    // as it was left.
    ASSERT_TRUE(Xdotool("key Escape") && ScreenshotWithMenu(game, true, inMenu)) << "no menu came\n"
                                                                                 << game.Log();
    EXPECT_GT(ShareChanged(tilted, inMenu), 0.5) << "no menu came over the game";
    ASSERT_TRUE(ScreenshotAfter(game, "mousemove_relative -- 0 -100", stillInMenu)) << game.Log();
    // The menu's backdrop goes first, its dialog a frame later.
    ASSERT_TRUE(Xdotool("key Escape") && ScreenshotWithMenu(game, false, back) &&
                ScreenshotOfANewFrame(game, back, path, 3))
        << "the menu stayed\n"
        << game.Log();
    EXPECT_LT(ShareChanged(tilted, back), 0.01) << "the mouse tilted the view behind the menu";
    ASSERT_TRUE(ScreenshotAfter(game, "mousemove_relative -- 0 -100", tiltedBack)) << game.Log();
    EXPECT_GT(ShareChanged(back, tiltedBack), 0.02) << "Escape did not give the game the mouse back";

    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

} // namespace

// The data set linked into the test's home, where the game looks for its data, with the given
// files (paths relative to the data folder) in place of its own or beside them.
using DataFiles = std::map<std::filesystem::path, std::string>;

void LinkDataFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                    const std::filesystem::path& relative, const DataFiles& files)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    const auto holds = [&files](const fs::path& folder) {
        return std::any_of(files.begin(), files.end(), [&folder](const auto& file) {
            return std::mismatch(folder.begin(), folder.end(), file.first.begin()).first == folder.end();
        });
    };
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path inside = relative / entry.path().filename();
        if (files.count(inside))
            continue;
        if (entry.is_directory() && holds(inside))
            LinkDataFolder(entry.path(), to / entry.path().filename(), inside, files);
        else
            fs::create_symlink(entry.path(), to / entry.path().filename());
    }
    for (const auto& [path, text] : files)
        if (path.parent_path() == relative) {
            fs::create_directories(to);
            std::ofstream(to / path.filename(), std::ios::binary) << text;
        }
}

void ProvideData(const TempDir& home, const DataFiles& files)
{
    LinkDataFolder(SOLVARA_DATA_DIR, home / "Data", {}, files);
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The data set with one file of a fixture folder in place of its own.
void ProvideDataWith(const TempDir& home, const std::string& fixtureFolder, const std::string& file)
{
    ProvideData(home, {{file, ReadText(std::filesystem::path(fixtureFolder) / file)}});
}

// Pixels of the area whose colour moved between two screenshots by more than a drop's faint streak
// does (its alpha is about 30 of 255): far finer than Near.
int FlickeringPixels(const ScreenPicture& a, const ScreenPicture& b, const Area& area = VIEW)
{
    constexpr int kStreak = 8;
    const PixelArea pixels = PixelsOf(a, area);
    int count = 0;
    for (int y = pixels.y0; y < pixels.y1; ++y)
        for (int x = pixels.x0; x < pixels.x1; ++x) {
            const Rgb p = a.At(x, y), q = b.At(x, y);
            count += std::abs(p.r - q.r) > kStreak || std::abs(p.g - q.g) > kStreak ||
                     std::abs(p.b - q.b) > kStreak;
        }
    return count;
}

// With rain forced in Weather.xml, drops fall in front of the camera: many small grey streaks,
// never the same ones twice.
TEST_F(GameWindowTest, InForcedRainManySmallStreaksFallThroughTheView)
{
    TempDir home;
    ProvideDataWith(home, SOLVARA_FIXTURES "/weather/raining", "Config/Weather.xml");
    LauncherProcess game(home);
    std::string path;
    ScreenPicture first;
    ASSERT_TRUE(StartNewGame(game, path, first));
    // The rain has faded in before the clouds have covered the sky: from then on only the drops
    // move.
    ASSERT_TRUE(WaitForLog(game, "The sky is overcast") && ScreenshotOfANewFrame(game, first, path))
        << game.Log();
    std::string secondPath;
    ScreenPicture second;
    ASSERT_TRUE(ScreenshotOfANewFrame(game, second, secondPath)) << game.Log();

    ASSERT_EQ(first.Width(), second.Width());
    // Dry, the same view a few frames later differs in a hundred or two pixels.
    const int view = PixelsOf(first, VIEW).Size();
    const int flickering = FlickeringPixels(first, second);
    EXPECT_GT(flickering, 2000) << path << ", " << secondPath << ": no drops falling through the view";
    EXPECT_LT(flickering, view / 4) << path << ", " << secondPath << ": the streaks are not small";

    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

// A scene with one text changed where it first stands in it.
std::string SceneWith(std::string scene, const std::string& from, const std::string& to)
{
    const size_t at = scene.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? scene : scene.replace(at, from.size(), to);
}

std::string WorldSceneWith(const std::string& from, const std::string& to)
{
    return SceneWith(ReadText(std::string(SOLVARA_DATA_DIR) + "/Solvara.vscene"), from, to);
}

// The world scene with the player starting at home looking due north, up the road, where a new
// game looks north-east: in that view the top right corner faces one side of the sky, the roof
// over the home spans all of it, and the street north of the home lies in its middle.
std::string SceneLookingNorth()
{
    return WorldSceneWith("<property name=\"UniqueID\" value=\"610001\" />\n"
                          "        <property name=\"Orientation\" value=\"45,0,0\"",
                          "<property name=\"UniqueID\" value=\"610001\" />\n"
                          "        <property name=\"Orientation\" value=\"90,0,0\"");
}

void ProvideStartLookingNorth(const TempDir& home)
{
    ProvideData(home, {{"Solvara.vscene", SceneLookingNorth()}});
}

TEST_F(GameWindowTest, TheMenuStartsAGameThatShowsTheCityUnderADaySky)
{
    std::string path;
    ScreenPicture screen;
    TempDir home;
    ProvideStartLookingNorth(home);
    LauncherProcess game(home);
    ASSERT_TRUE(StartNewGame(game, path, screen));
    // Nothing stands in the top right corner: it is the sky the scene is cleared to, and the
    // game starts at half past seven in the morning (data/Strings/GameValues.xml), in daylight.
    const Rgb sky = screen.At(screen.Width() - 1, 0);
    EXPECT_GE(screen.ShareNear(sky, screen.Width() * 3 / 4, 0, screen.Width(), screen.Height() / 10), 0.99)
        << path << ": the sky in the top right corner is not one colour";
    EXPECT_GT(sky.b, 150) << path << ": the sky " << sky << " is not a day's";
    EXPECT_GT(sky.b, sky.r) << path << ": the sky " << sky << " is not blue";
    // The city's blocks stand against it.
    EXPECT_LT(screen.ShareNear(sky), 0.99) << path << " shows nothing but the sky";

    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

// The vehicles' paint (tools/make_models.py: a warm yellow), lit or in shade, in an area.
int PaintPixels(const ScreenPicture& screen, const Area& area)
{
    const PixelArea pixels = PixelsOf(screen, area);
    int count = 0;
    for (int y = pixels.y0; y < pixels.y1; ++y)
        for (int x = pixels.x0; x < pixels.x1; ++x) {
            const Rgb c = screen.At(x, y);
            count += c.r > 70 && c.g > 70 && c.r > c.b + 45 && c.g > c.b + 45 && std::abs(c.r - c.g) < 40;
        }
    return count;
}

constexpr const char* PICKUP_AT_REST = "The player's Pickup has come to rest at ";
// In front of the home, below the horizon, where the pickup moved there is seen.
constexpr Area PICKUP_PLACE = {520.0f, 380.0f, 760.0f, 540.0f};

// Where the game last said the player's pickup came to rest.
std::optional<std::array<float, 3>> RestingPlace(const LauncherProcess& game)
{
    const std::string log = game.Log();
    const size_t at = log.rfind(PICKUP_AT_REST);
    std::array<float, 3> place{};
    if (at == std::string::npos || std::sscanf(log.c_str() + at + std::strlen(PICKUP_AT_REST), "%f, %f, %f",
                                               &place[0], &place[1], &place[2]) != 3)
        return std::nullopt;
    return place;
}

// A new game spawns the player's pickup at its place by the home, from its type's prefab, on a
// body that comes to rest on the street. Moved to stand in front of the home, north of it, it is
// seen there by a player who starts looking north.
TEST_F(GameWindowTest, ANewGamesPickupStandsOnTheStreetAtItsPlace)
{
    TempDir home;
    ProvideData(home, {{"Solvara.vscene",
                        SceneWith(SceneLookingNorth(), "value=\"15600,3600,0\"", "value=\"15000,4600,0\"")}});
    LauncherProcess game(home);
    std::string path;
    ScreenPicture screen;
    ASSERT_TRUE(StartNewGame(game, path, screen));
    ASSERT_TRUE(WaitForLog(game, PICKUP_AT_REST) && ScreenshotOfANewFrame(game, screen, path)) << game.Log();
    const int paint = PaintPixels(screen, PICKUP_PLACE);
    EXPECT_GT(paint, 500) << path << ": no pickup ahead";

    // Standing on the street at its place, not fallen through it or slid away, and still there
    // frames later.
    const std::optional<std::array<float, 3>> rest = RestingPlace(game);
    ASSERT_TRUE(rest) << game.Log();
    EXPECT_NEAR((*rest)[0], 15000.0f, 20.0f) << game.Log();
    EXPECT_NEAR((*rest)[1], 4600.0f, 20.0f) << game.Log();
    EXPECT_NEAR((*rest)[2], 0.0f, 30.0f) << "not on the street\n" << game.Log();
    std::string laterPath;
    ScreenPicture later;
    ASSERT_TRUE(ScreenshotOfANewFrame(game, later, laterPath, 5)) << game.Log();
    EXPECT_NEAR(PaintPixels(later, PICKUP_PLACE), paint, paint / 10 + 20) << path << ", " << laterPath;

    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

// The player's vehicle of a new game made a city bus (the pickup's type files replaced by the
// bus's) and parked along the street north of the home, facing east, with its front door this far
// east of the player's place (15000, 3600) and 80 units north of it, towards the camera.
void ProvideCityBusBesideTheHome(const TempDir& home, float fDoorEast)
{
    // The front door's node stands at (530, -127.5) in the bus's frame.
    const std::string position = std::to_string(int(15000 + fDoorEast - 530)) + ",3807.5,0";
    const std::string cars = std::string(SOLVARA_DATA_DIR) + "/Prefabs/Vehicles/Cars/";
    ProvideData(home, {{"Solvara.vscene",
                        WorldSceneWith("value=\"15600,3600,0\" />\n"
                                       "        <property name=\"UniqueID\" value=\"610002\" />\n"
                                       "        <property name=\"Orientation\" value=\"90,0,0\"",
                                       "value=\"" + position +
                                           "\" />\n"
                                           "        <property name=\"UniqueID\" value=\"610002\" />\n"
                                           "        <property name=\"Orientation\" value=\"0,0,0\"")},
                       {"Prefabs/Vehicles/Cars/Pickup.prefab", ReadText(cars + "CityBus.prefab")},
                       {"Prefabs/Vehicles/Cars/Pickup.xml", ReadText(cars + "CityBus.xml")}});
}

// On foot, the player opens his bus's front doors by hand with the door key (Q) when he stands
// by them: the leaves swing out towards him. A few steps further away the key does nothing.
TEST_F(GameWindowTest, ThePlayerOnFootOpensHisBussFrontDoorsStandingByThem)
{
    // What the key changes where the bus stands in the view, once the bus has settled on its
    // wheels and, by the door, once the doors say they are open; away from it, once the game has
    // had the key for a frame, when the doors would have said they were opening.
    const auto changedByTheDoorKey = [this](float fDoorEast, bool bOpens, const Area& bus) {
        TempDir home;
        ProvideCityBusBesideTheHome(home, fDoorEast);
        LauncherProcess game(home);
        std::string path, beforePath, afterPath;
        ScreenPicture screen, before, after;
        const bool bPlayed = StartNewGame(game, path, screen) && WaitForLog(game, PICKUP_AT_REST) &&
                             ScreenshotOfANewFrame(game, before, beforePath) && Xdotool("key q") &&
                             (!bOpens || WaitForLog(game, "The player's door doorFront is open")) &&
                             ScreenshotOfANewFrame(game, after, afterPath, 3);
        EXPECT_TRUE(bPlayed) << game.Log();
        EXPECT_EQ(CountInLog(game, "The player's door doorFront is opening"), bOpens ? 1u : 0u) << game.Log();
        EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
        const int changed = bPlayed ? FlickeringPixels(before, after, bus) : -1;
        return std::make_pair(changed, beforePath + ", " + afterPath);
    };
    // The doors' leaves by the door; the bus's front end left of the home 300 units away, its
    // doors out of the view.
    const auto [byTheDoor, byTheDoorPaths] =
        changedByTheDoorKey(0.0f, true, {380.0f, 360.0f, 900.0f, 636.0f});
    const auto [awayFromIt, awayPaths] = changedByTheDoorKey(-300.0f, false, {0.0f, 150.0f, 330.0f, 636.0f});
    EXPECT_GT(byTheDoor, 5000) << byTheDoorPaths << ": the doors did not open";
    EXPECT_LT(awayFromIt, 1000) << awayPaths << ": the bus changed for a player 300 units away";
}

// The mean brightness of the sky: the top tenth of the picture, right of the lines that say where
// the screenshots went.
double SkyBrightness(const ScreenPicture& screen)
{
    const PixelArea sky = PixelsOf(screen, {640.0f, 0.0f, 1280.0f, 72.0f});
    double sum = 0.0;
    for (int y = sky.y0; y < sky.y1; ++y)
        for (int x = sky.x0; x < sky.x1; ++x) {
            const Rgb c = screen.At(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return sum / std::max(1, sky.Size());
}

// In rain the overcast pictures cover the sky within a second (WeatherChangingTime 1): darker
// than the clear sky of the same morning.
TEST_F(GameWindowTest, TheOvercastSkyIsDarkerThanTheClearSkyOfTheSameHour)
{
    double brightness[2] = {};
    const char* const fixtures[2] = {SOLVARA_FIXTURES "/weather/clear_morning",
                                     SOLVARA_FIXTURES "/weather/raining"};
    for (int i = 0; i < 2; ++i) {
        TempDir home;
        ProvideDataWith(home, fixtures[i], "Config/Weather.xml");
        LauncherProcess game(home);
        std::string path;
        ScreenPicture screen;
        ASSERT_TRUE(StartNewGame(game, path, screen));
        // The clear morning's sky stays as it came up.
        if (i == 1) {
            ASSERT_TRUE(WaitForLog(game, "The sky is overcast") && ScreenshotOfANewFrame(game, screen, path))
                << game.Log();
        }
        brightness[i] = SkyBrightness(screen);
        EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
    }
    EXPECT_LT(brightness[1], brightness[0] - 15.0)
        << "clear " << brightness[0] << ", overcast " << brightness[1];
}

// The pixels of an area of the screen for which the test holds.
template <typename Test> int PixelsWhere(const ScreenPicture& screen, const Area& area, Test test)
{
    const PixelArea pixels = PixelsOf(screen, area);
    int count = 0;
    for (int y = pixels.y0; y < pixels.y1; ++y)
        for (int x = pixels.x0; x < pixels.x1; ++x)
            count += test(screen.At(x, y));
    return count;
}

bool IsGrey(const Rgb& c)
{
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= 16;
}

// A block far up the road on the right of the start view, above the pickup's roof as a player
// standing on the street sees it.
constexpr Area FAR_BLOCK = {866.0f, 292.0f, 966.0f, 330.0f};

// In rain the far blocks melt into a fog as grey as the clouds, not into the clear sky's blue.
TEST_F(GameWindowTest, InRainTheFarBlocksAreAsGreyAsTheOvercastSky)
{
    TempDir home;
    ProvideDataWith(home, SOLVARA_FIXTURES "/weather/raining", "Config/Weather.xml");
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    std::string path;
    ScreenPicture screen;
    ASSERT_TRUE(StartNewGame(game, path, screen)) << "the world did not come up\n" << game.Log();
    ASSERT_TRUE(WaitForLog(game, "The sky is overcast") && ScreenshotOfANewFrame(game, screen, path))
        << game.Log();
    const int size = PixelsOf(screen, FAR_BLOCK).Size();
    EXPECT_GT(PixelsWhere(screen, FAR_BLOCK, IsGrey), size * 9 / 10) << path << ": the far block is not grey";
    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

// The pedestrians' light by the road north of the home, against the block behind it: its stop lamp
// above, its walk lamp below.
constexpr Area STOP_LAMP = {554.0f, 307.0f, 567.0f, 319.0f};
constexpr Area WALK_LAMP = {554.0f, 320.0f, 567.0f, 330.0f};

bool IsLampRed(const Rgb& c)
{
    return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80;
}
bool IsLampGreen(const Rgb& c)
{
    return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 40;
}
bool IsDark(const Rgb& c)
{
    return std::max({c.r, c.g, c.b}) < 60;
}

// Each lamp of the pedestrians' light shows its own colour while it is on and is dark while it is
// off: stop red and walk dark at the start, then walk green and stop dark once its phase comes.
TEST_F(GameWindowTest, ThePedestriansLightShowsItsLampsInTheirColoursAndDarkWhenOff)
{
    TempDir home;
    ProvideStartLookingNorth(home);
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    std::string path;
    ScreenPicture screen;
    ASSERT_TRUE(StartNewGame(game, path, screen)) << "the world did not come up\n" << game.Log();
    constexpr int kLit = 20;
    EXPECT_GT(PixelsWhere(screen, STOP_LAMP, IsLampRed), kLit) << path << ": the stop lamp is not red";
    EXPECT_GT(PixelsWhere(screen, WALK_LAMP, IsDark), kLit) << path << ": the walk lamp is not dark";
    EXPECT_EQ(PixelsWhere(screen, WALK_LAMP, IsLampGreen), 0) << path;

    // Software rendering on a busy machine runs the game's clock far slower than the test's.
    bool bSaved = true;
    const bool walk = WaitFor(HANG_LIMIT, [&] {
        bSaved = ScreenshotOfANewFrame(game, screen, path, 1);
        return !bSaved || PixelsWhere(screen, WALK_LAMP, IsLampGreen) > kLit;
    });
    ASSERT_TRUE(bSaved) << game.Log();
    EXPECT_TRUE(walk) << path << ": the walk lamp never showed green";
    EXPECT_GT(PixelsWhere(screen, STOP_LAMP, IsDark), kLit) << path << ": the stop lamp is not dark";
    EXPECT_EQ(PixelsWhere(screen, STOP_LAMP, IsLampRed), 0) << path;
    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

// The sample city's world scene with a wide roof keyed "rainbox" over the home, so that all the
// view from there lies under it.
std::string SceneUnderARoof()
{
    std::string scene = SceneLookingNorth();
    const std::string roof = R"(    <shape class="VisBaseEntity_cl">
        <property name="ObjectKey" value="rainbox" />
        <property name="Position" value="15000,3600,400" />
        <property name="ModelFile" value="Models\Box.model" />
        <property name="Scaling" value="400,400,0.2" />
    </shape>
)";
    const size_t end = scene.rfind("</scene>");
    return end == std::string::npos ? scene : scene.insert(end, roof);
}

// In forced rain under a covered stop no drop and no splash is drawn: the view a second later is
// as still as a dry one. Looking north from the home, all of the view lies under the roof.
TEST_F(GameWindowTest, UnderACoveredStopNoDropFallsAndNoneSplashes)
{
    TempDir home;
    ProvideData(home,
                {{"Config/Weather.xml", ReadText(SOLVARA_FIXTURES "/weather/raining/Config/Weather.xml")},
                 {"Solvara.vscene", SceneUnderARoof()}});
    LauncherProcess game(home);
    std::string path;
    ScreenPicture shots[3];
    ASSERT_TRUE(StartNewGame(game, path, shots[0]));
    ASSERT_TRUE(WaitForLog(game, "The sky is overcast") && ScreenshotOfANewFrame(game, shots[0], path))
        << game.Log();
    // Rain would stir every pair of views; a zone streaming in on a busy machine stirs only one.
    int stillest = std::numeric_limits<int>::max();
    for (int i = 1; i < 3; ++i) {
        std::string next;
        ASSERT_TRUE(ScreenshotOfANewFrame(game, shots[i], next)) << game.Log();
        stillest = std::min(stillest, FlickeringPixels(shots[i - 1], shots[i]));
        path += ", " + next;
    }
    EXPECT_LT(stillest, 600) << path << ": rain under the roof";
    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

// A new game starts at home with the traffic light up the road in view: green first, and red once
// its phase has run out (data/Config/Traffic.xml: 30 s, yellow for the last 3).
TEST_F(GameWindowTest, TheTrafficLightAheadOfTheHomeTurnsFromGreenToRed)
{
    TempDir home;
    LauncherProcess game(home);
    std::string path;
    ScreenPicture screen;
    ASSERT_TRUE(StartNewGame(game, path, screen));
    EXPECT_GT(LampPixels(screen, false), 0) << path << ": no green lamp ahead";
    EXPECT_EQ(LampPixels(screen, true), 0) << path << ": the light is red at the start";

    // Software rendering on a busy machine runs the game's clock far slower than the test's.
    bool bSaved = true;
    const bool red = WaitFor(HANG_LIMIT, [&] {
        bSaved = ScreenshotOfANewFrame(game, screen, path, 1);
        return !bSaved || LampPixels(screen, true) > 0;
    });
    ASSERT_TRUE(bSaved) << game.Log();
    EXPECT_TRUE(red) << path << ": the light never turned red";
    EXPECT_EQ(LampPixels(screen, false), 0) << path << ": green and red at once";

    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}
