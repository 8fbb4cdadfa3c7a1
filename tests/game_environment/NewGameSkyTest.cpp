// The clock and the sky of a new game started from the menu in the sample city: dark when it
// starts at night, and under an overcast sky the fog and the light of the scene are as grey as
// the clouds.
#include "engine/core/VisSky_cl.h"
#include "engine/effects/VSceneEnvironment.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

constexpr int NIGHT_LAYER = 2;

std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

float Brightness(const glm::vec3& c)
{
    return c.r + c.g + c.b;
}

// How far the colour is from a grey of its own brightness.
float Tint(const glm::vec3& c)
{
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

class NewGameSky : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
    }
    static WeatherManager& Weather() { return WeatherManager::Instance(); }
};

struct StartCase
{
    const char* name;
    const char* startTime; // a fraction of a day
    bool night;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartHour : public NewGameSky, public ::testing::WithParamInterface<StartCase>
{
};

// A new game's clock starts at Strings\GameValues.xml's "GameStartTime": Weather.xml's
// "StartTime" is the hour of a world loaded without a game, and the game's state overrides it.
TEST_P(StartHour, ANewGameStartsAtItsStartTimeAndIsDarkAtNight)
{
    const StartCase& c = GetParam();
    ProvideFile("Strings/GameValues.xml", std::string("<values><string GameStartTime=\"") + c.startTime +
                                              "\" PlayerStartCredits=\"500\" /></values>");
    StartNewGameFromMenu();
    Run();
    EXPECT_FLOAT_EQ(Weather().m_fTimeOfDay, std::stof(c.startTime));
    ASSERT_NE(GameStateManager::Instance().m_pGameState, nullptr);
    EXPECT_EQ(GameStateManager::Instance().m_pGameState->m_fTimeOfDay, Weather().m_fTimeOfDay);

    ASSERT_NE(VisSky_cl::GetActiveSky(), nullptr);
    EXPECT_EQ(VisSky_cl::GetActiveSky()->GetLayerWeight(NIGHT_LAYER), c.night ? 1.0f : 0.0f);
    const VSceneEnvironment scene = VSceneEnvironment::FromScene();
    if (c.night) {
        EXPECT_LT(Brightness(scene.skyColor), 0.5f);
        EXPECT_LT(Brightness(scene.sunColor), 0.6f) << "the moon, not the sun";
    } else {
        EXPECT_GT(Brightness(scene.skyColor), 1.5f);
        EXPECT_GT(Brightness(scene.sunColor), 2.0f);
    }
}

// 23:00, 04:00 and noon; the data set's sunrise is at 06:00 and its sunset at 20:00.
INSTANTIATE_TEST_SUITE_P(Hours, StartHour,
                         ::testing::Values(StartCase{"eleven_at_night", "0.9583333", true},
                                           StartCase{"four_in_the_morning", "0.1666667", true},
                                           StartCase{"noon", "0.5", false}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// In rain the clouds cover the sky within a second (WeatherChangingTime 1): from then on what the
// scene is lit and fogged with is grey, not the clear sky's blue, on every surface drawn with it.
TEST_F(NewGameSky, UnderAnOvercastSkyTheFogAndTheLightAreGrey)
{
    ProvideFile("Config/Weather.xml", ReadText(SOLVARA_FIXTURES "/weather/raining/Config/Weather.xml"));
    StartNewGameFromMenu();
    const VSceneEnvironment clear = VSceneEnvironment::FromScene();
    for (int i = 0; i < 240 && Weather().m_fWeatherTransition < 1.0f; ++i)
        Run();
    ASSERT_EQ(Weather().m_fWeatherTransition, 1.0f);
    const VSceneEnvironment overcast = VSceneEnvironment::FromScene();

    EXPECT_GT(Tint(clear.fogColor), 0.2f) << "a clear morning's fog is the blue of its sky";
    EXPECT_LT(Tint(overcast.fogColor), 0.08f) << "the far boxes melt into a grey fog";
    EXPECT_LT(Tint(overcast.ambientColor), 0.04f);
    EXPECT_LT(Tint(overcast.sunColor), 0.08f);
    EXPECT_LT(Brightness(overcast.fogColor), Brightness(clear.fogColor)) << "clouds darken the fog";
    EXPECT_EQ(overcast.fogColor, overcast.skyColor);
}

} // namespace
