// The weather in the sample city, headless through the game module as a player starts a game:
// with rain forced the drops splash on the street, which is a static mesh, and the city's trees
// get their vegetation components and are drawn with a wind that the storm makes stronger.
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "game/environment/RainPGroup_cl.h"
#include "game/environment/SplatPGroup_cl.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/VegetationComponent.h"
#include "support/GameFixture.h"
#include "support/HeadlessDrawing.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float STORM = 1.5f;

class SampleCityWeather : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
    }
    void ForceRain() const
    {
        std::ifstream file(SOLVARA_FIXTURES "/weather/raining/Config/Weather.xml");
        std::stringstream text;
        text << file.rdbuf();
        ProvideFile("Config/Weather.xml", text.str());
    }
    static std::vector<VisStaticMeshInstance_cl*> Trees()
    {
        return VisSceneElementManager::Instance().FindElementsOfTypeByKey<VisStaticMeshInstance_cl>("tree");
    }
    // The wind strengths the trees' surfaces were drawn with this frame.
    static std::vector<float> DrawnWinds()
    {
        std::vector<float> winds;
        for (const VDrawRecord& record : Headless().GetDrawRecords())
            if (record.m_eKind == VDrawRecord::Kind::SwayingSurface) {
                EXPECT_STREQ(record.m_pStaticMesh->GetObjectKey(), "tree");
                winds.push_back(record.m_fWind);
            }
        return winds;
    }
    static WeatherManager& Weather() { return WeatherManager::Instance(); }
};

TEST_F(SampleCityWeather, RainSplashesOnTheStreet)
{
    ForceRain();
    StartNewGameFromMenu();
    Run(240); // the sky clouds over, then the rain fades in and its drops reach the ground

    const RainPGroup_cl* pRain = Weather().GetRainGroup();
    ASSERT_NE(pRain, nullptr);
    EXPECT_GT(pRain->GetActiveCount(), 0);
    EXPECT_NEAR(pRain->GetGroundHeight(), 0.0f, 1.0f) << "the street's top";
    EXPECT_GT(pRain->GetSplashes().CountDrawn(), 0);
}

TEST_F(SampleCityWeather, TheTreesSwayInAWindTheStormMakesStronger)
{
    StartNewGameFromMenu();
    Run();
    const std::vector<VisStaticMeshInstance_cl*> trees = Trees();
    ASSERT_GE(trees.size(), 3u);
    for (VisStaticMeshInstance_cl* pTree : trees)
        EXPECT_NE(pTree->FindComponent<VegetationComponent>(), nullptr);
    const std::vector<float> calm = DrawnWinds();
    ASSERT_EQ(calm.size(), 2 * trees.size()) << "trunk and crown of each tree";
    for (float wind : calm)
        EXPECT_GT(wind, 0.0f);

    Weather().m_iStormFlags |= WeatherManager::STORM_RUNNING;
    Weather().m_fStormTarget = STORM;
    Weather().m_fStormStrength = STORM;
    Run();
    const std::vector<float> stormy = DrawnWinds();
    ASSERT_EQ(stormy.size(), calm.size());
    for (size_t i = 0; i < calm.size(); ++i)
        EXPECT_FLOAT_EQ(stormy[i], calm[i] * STORM) << i;
}

} // namespace
