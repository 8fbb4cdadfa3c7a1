/*
 * Drives the game with xdotool commands run through a shell, and learns what it did from its log
 * and its screenshots. Callers give points and areas in a 1280 x 720 screen; clicks scale them to
 * the window's size and pixel checks to the screenshot's. Key presses name no window and go to
 * whichever has the keyboard, so FocusWindowOf must succeed before the first key or screenshot.
 */
#include "gl/GameWindowFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The name goes into the shell command unquoted, so it must be a plain command name.
bool CommandExists(const char* szName)
{
    return std::system((std::string("command -v ") + szName + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

void GameWindowFixture::SetUp()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "Game window test skipped: no X server (install xvfb; tests/gl/with_display.sh "
                        "starts one with xvfb-run)";
    if (!CommandExists("xdotool"))
        GTEST_SKIP() << "Game window test skipped: xdotool is not installed";
}

bool GameWindowFixture::Xdotool(const std::string& arguments)
{
    return std::system(XdotoolCommand(arguments).c_str()) == 0;
}

std::string GameWindowFixture::XdotoolOutput(const std::string& arguments)
{
    const std::vector<std::string> lines = XdotoolLines(arguments);
    return lines.empty() ? std::string() : lines.front();
}

// The exit status is dropped, so a failed command shows only as missing lines. A line longer than
// 255 characters arrives in several entries.
std::vector<std::string> GameWindowFixture::XdotoolLines(const std::string& arguments)
{
    std::vector<std::string> lines;
    if (FILE* pipe = popen(XdotoolCommand(arguments).c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof(buffer), pipe)) {
            const std::string line = buffer;
            lines.push_back(line.substr(0, line.find('\n')));
        }
        pclose(pipe);
    }
    return lines;
}

std::pair<int, int> GameWindowFixture::WindowSize(const std::string& window)
{
    // "--shell" prints WINDOW=, X=, Y=, WIDTH=, HEIGHT= and SCREEN= lines.
    std::pair<int, int> size{0, 0};
    for (const std::string& line : XdotoolLines("getwindowgeometry --shell " + window)) {
        // The prefix has six characters, so "WIDTH=1280" is read from the seventh on and gives
        // 1280.
        if (line.rfind("WIDTH=", 0) == 0)
            size.first = std::atoi(line.c_str() + 6);
        else if (line.rfind("HEIGHT=", 0) == 0)
            size.second = std::atoi(line.c_str() + 7);
    }
    return size;
}

std::string GameWindowFixture::WindowOf(const LauncherProcess& game)
{
    return XdotoolOutput("search --sync --onlyvisible --pid " + std::to_string(game.Pid()));
}

bool GameWindowFixture::FocusWindowOf(const LauncherProcess& game)
{
    const std::string window = WindowOf(game);
    return !window.empty() && Xdotool("windowfocus --sync " + window);
}

// Reads the whole log anew on each call. The search resumes one character after a match, so
// overlapping matches count too: "aa" stands twice in "aaa".
size_t GameWindowFixture::CountInLog(const LauncherProcess& game, const std::string& text)
{
    const std::string log = game.Log();
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++n;
    return n;
}

// The count runs from the start of the log, so to wait for a new message, count the old ones first
// and ask for one more.
bool GameWindowFixture::WaitForLog(const LauncherProcess& game, const std::string& text, size_t count)
{
    return WaitFor(HANG_LIMIT, [&] { return CountInLog(game, text) >= count; });
}

std::string GameWindowFixture::TakeScreenshot(const LauncherProcess& game)
{
    static const std::string kSaved = "Saved screenshot ";
    // Counted before the key press, or the line of an earlier screenshot would end the wait at
    // once.
    const size_t before = CountInLog(game, kSaved);
    if (!Xdotool("key F8") || !WaitForLog(game, kSaved, before + 1))
        return {};
    const std::string log = game.Log();
    // The last match belongs to the newest screenshot; the path runs from there to the end of its
    // line.
    const size_t at = log.rfind(kSaved) + kSaved.size();
    return log.substr(at, log.find('\n', at) - at);
}

bool GameWindowFixture::ScreenshotOfANewFrame(const LauncherProcess& game, ScreenPicture& screen,
                                              std::string& path, int iScreenshots)
{
    for (int i = 0; i < iScreenshots; ++i) {
        path = TakeScreenshot(game);
        if (path.empty())
            return false;
    }
    return screen.Load(path);
}

GameWindowFixture::PixelArea GameWindowFixture::PixelsOf(const ScreenPicture& screen, const Area& area)
{
    // At 2560 x 1440 both factors are 2, so the area {285, 240, 345, 330} becomes {570, 480, 690,
    // 660}. Fractions are cut off, and the loops over the result leave out x1 and y1.
    const float sx = float(screen.Width()) / GAME_WIDTH, sy = float(screen.Height()) / GAME_HEIGHT;
    return {int(area.x0 * sx), int(area.y0 * sy), int(area.x1 * sx), int(area.y1 * sy)};
}

double GameWindowFixture::ShareChangedIn(const ScreenPicture& a, const ScreenPicture& b, const Area& area)
{
    // Both pictures are read at the same coordinates, so their sizes must match; two empty
    // pictures count as changed.
    if (a.Width() != b.Width() || a.Height() != b.Height() || !a.Width())
        return 1.0;
    const PixelArea pixels = PixelsOf(a, area);
    int changed = 0;
    for (int y = pixels.y0; y < pixels.y1; ++y)
        for (int x = pixels.x0; x < pixels.x1; ++x)
            changed += !Near(a.At(x, y), b.At(x, y));
    // An area that shrinks to no pixels gives 0 instead of a division by zero.
    return double(changed) / std::max(1, pixels.Size());
}

int GameWindowFixture::ButtonTextPixels(const ScreenPicture& screen, float x, float y)
{
    // For the point (260, 270) this covers x 110 to 410 and y 250 to 290, which is 12000 pixels at
    // 1280 x 720.
    const PixelArea button = PixelsOf(screen, {x - 150.0f, y - 20.0f, x + 150.0f, y + 20.0f});
    int count = 0;
    for (int py = button.y0; py < button.y1; ++py)
        for (int px = button.x0; px < button.x1; ++px) {
            const Rgb c = screen.At(px, py);
            count += c.r > 170 && c.g > 170 && c.b > 170;
        }
    return count;
}

bool GameWindowFixture::ClickButtonWhenShown(const LauncherProcess& game, float x, float y)
{
    constexpr int kTextPixels = 40;
    // Every poll takes a fresh screenshot, and one that fails only means another try. The limit is
    // checked between polls, so a slow screenshot can carry the wait past it.
    const bool shown = WaitFor(HANG_LIMIT, [&] {
        ScreenPicture screen;
        const std::string path = TakeScreenshot(game);
        return !path.empty() && screen.Load(path) && ButtonTextPixels(screen, x, y) > kTextPixels;
    });
    return shown && ClickInWindow(game, x, y);
}

bool GameWindowFixture::ClickThroughToANewGame(const LauncherProcess& game)
{
    return Xdotool("key Escape") && ClickButtonWhenShown(game, MENU_ITEM_X, NEW_GAME_Y) &&
           ClickButtonWhenShown(game, MENU_ITEM_X, START_GAME_Y);
}

bool GameWindowFixture::ClickInWindow(const LauncherProcess& game, float x, float y)
{
    const std::string window = WindowOf(game);
    const auto [width, height] = WindowSize(window);
    if (window.empty() || !width || !height)
        return false;
    // In a 640 x 360 window the point (260, 270) is clicked at (130, 135).
    const int wx = int(x * float(width) / GAME_WIDTH), wy = int(y * float(height) / GAME_HEIGHT);
    // Move, pause and click are one xdotool chain; the pause gives the game time to see the
    // pointer arrive before the button goes down.
    return Xdotool("mousemove --window " + window + " " + std::to_string(wx) + " " + std::to_string(wy) +
                   " sleep 0.2 click 1");
}

// The timeout, 600 seconds, ends a --sync search that finds no window, which would otherwise block
// the test. The arguments reach the shell unquoted.
std::string GameWindowFixture::XdotoolCommand(const std::string& arguments)
{
    // Searches wait for the game's window, which a busy machine may be slow to open.
    return "timeout " + std::to_string(HANG_LIMIT.count()) + " xdotool " + arguments + " 2>/dev/null";
}
