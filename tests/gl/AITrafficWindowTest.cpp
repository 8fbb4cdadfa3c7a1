// The city's traffic and its walkers in a real window, as a new player first meets them: from the
// launcher the menu starts a new game, and in the start view AI vehicles drive along the road in
// front of the home and pedestrians walk the pavement before it. Driven from outside with xdotool;
// every wait is on what the game shows, never on the clock.
#include "gl/GameWindowFixture.h"
#include "gl/ScreenPicture.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>

// Defined with the game-window tests: the data set linked into a test's home with some files of
// its own, a file's text, and the vehicles' paint in an area.
using DataFiles = std::map<std::filesystem::path, std::string>;
void ProvideData(const TempDir& home, const DataFiles& files);
std::string ReadText(const std::filesystem::path& path);
int PaintPixels(const ScreenPicture& screen, const GameWindowFixture::Area& area);

namespace {

using Area = GameWindowFixture::Area;
// Pixels of an area that show what a check looks for.
using PixelCount = int (*)(const ScreenPicture& screen, const Area& area);

// The sample city's agents as shipped, but sent out at any frame rate: the software renderer
// draws far fewer frames a second than the shipped lower limit, and the game would send nobody.
std::string AIConfigSpawningAtAnyFrameRate()
{
    std::string config = ReadText(SOLVARA_DATA_DIR "/Config/AI.xml");
    const std::string key = "<MinFramesForSpawning value=\"";
    const size_t at = config.find(key);
    EXPECT_NE(at, std::string::npos) << "Config/AI.xml has no " << key;
    if (at != std::string::npos)
        config.replace(at + key.size(), config.find('"', at + key.size()) - at - key.size(), "1");
    return config;
}

// The pedestrians' clothes (tools/make_models.py): AnnaL's red in light and in shade, Max's green
// where the sun falls on it, brighter and greener than the grass.
bool IsWalkerBody(const Rgb& c)
{
    return (c.r > 80 && c.r > c.g + 40 && c.r > c.b + 25) || (c.g > 90 && c.g > c.r + 35 && c.g > c.b + 25);
}

int WalkerPixels(const ScreenPicture& screen, const Area& area)
{
    const GameWindowFixture::PixelArea pixels = GameWindowFixture::PixelsOf(screen, area);
    int count = 0;
    for (int y = pixels.y0; y < pixels.y1; ++y)
        for (int x = pixels.x0; x < pixels.x1; ++x)
            count += IsWalkerBody(screen.At(x, y));
    return count;
}

// Where across the screen the pixels counted in the area stand on the whole, by narrow strips of
// it; none when fewer than that many show.
std::optional<float> MiddleOf(const ScreenPicture& screen, const Area& area, PixelCount count, int iLeast)
{
    constexpr float kStrip = 8.0f;
    int total = 0;
    float weighted = 0.0f;
    for (float x = area.x0; x < area.x1; x += kStrip) {
        const int n = count(screen, {x, area.y0, std::min(x + kStrip, area.x1), area.y1});
        total += n;
        weighted += float(n) * (x + kStrip / 2.0f);
    }
    if (total < iLeast)
        return std::nullopt;
    return weighted / float(total);
}

// What a check watches for: pixels of something in an area of the screen, at least so many, and
// how far their middle must go.
struct Watch
{
    Area area;
    PixelCount count;
    int iLeast;
    float fShift;
    const char* szFailure;
};
// The start view looks north-east from home over the pavement and the road in front of it, both
// leading east: a vehicle's side on the road, from the left edge to the back of the player's head,
// in its near lane, below the streets far up the view, whose vehicles stand on the horizon.
constexpr Watch VEHICLES_ON_THE_ROAD = {{0.0f, 378.0f, 575.0f, 460.0f},
                                        PaintPixels,
                                        400,
                                        10.0f,
                                        "no vehicle drove along the road in front of the home"};
// A pedestrian's legs on the near pavement, from the left edge to below the player's head: below
// the feet of those on the far pavement beyond the road (walking west) and of those crossing to it,
// and above the player's shoulders.
constexpr Watch WALKERS_ON_THE_PAVEMENT = {{0.0f, 434.0f, 575.0f, 500.0f},
                                           WalkerPixels,
                                           40,
                                           6.0f,
                                           "no pedestrian walked the pavement in front of the home"};

class AITrafficWindowTest : public GameWindowFixture
{
protected:
    static ::testing::AssertionResult StartNewGame(const LauncherProcess& game)
    {
        if (!FocusWindowOf(game))
            return ::testing::AssertionFailure() << "no game window appeared\n" << game.Log();
        if (!ClickThroughToANewGame(game) || !WaitForLog(game, "The loading screen has gone"))
            return ::testing::AssertionFailure() << "the world did not come up\n" << game.Log();
        return ::testing::AssertionSuccess();
    }

    // Screenshots until one shows what the watch looks for, and a later one shows it farther right
    // by the shift: something came into the area and moved along it eastwards. Something standing
    // holds the earlier screenshot; something gone, or coming in left of it, starts the watch
    // again. from and to name the two (when nothing moved, the last that started the watch and the
    // last taken); false when a screenshot did not come or nothing moved so.
    static bool SeenMovingRight(const LauncherProcess& game, const Watch& watch, std::string& from,
                                std::string& to)
    {
        std::optional<float> earlier;
        bool bSaved = true;
        // Only the screenshot that started the watch and the last one stay: the game numbers a
        // thousand at the most, and a watch on a fast machine may take more.
        const auto removeUnless = [](const std::string& path, const std::string& kept) {
            std::error_code ignored;
            if (path != kept)
                std::filesystem::remove(path, ignored);
        };
        const bool bMoved = WaitFor(HANG_LIMIT, [&] {
            removeUnless(to, from);
            ScreenPicture screen;
            bSaved = ScreenshotOfANewFrame(game, screen, to, 1);
            if (!bSaved)
                return true;
            const std::optional<float> now = MiddleOf(screen, watch.area, watch.count, watch.iLeast);
            if (now && earlier && *now - *earlier >= watch.fShift)
                return true;
            if (!now || !earlier || *now < *earlier) {
                removeUnless(from, to);
                earlier = now;
                from = to;
            }
            return false;
        });
        return bSaved && bMoved;
    }

    // A new game from the menu, and the watch kept until it is seen.
    static void ExpectInANewGame(const Watch& watch)
    {
        TempDir home;
        ProvideData(home, {{"Config/AI.xml", AIConfigSpawningAtAnyFrameRate()}});
        LauncherProcess game(home);
        ASSERT_TRUE(StartNewGame(game));
        std::string from, to;
        EXPECT_TRUE(SeenMovingRight(game, watch, from, to))
            << from << ", " << to << ": " << watch.szFailure << "\n"
            << game.Log();
        EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
    }
};

TEST_F(AITrafficWindowTest, AIVehiclesDriveAlongTheRoadInFrontOfTheHome)
{
    ExpectInANewGame(VEHICLES_ON_THE_ROAD);
}

TEST_F(AITrafficWindowTest, PedestriansWalkThePavementInFrontOfTheHome)
{
    ExpectInANewGame(WALKERS_ON_THE_PAVEMENT);
}

} // namespace
