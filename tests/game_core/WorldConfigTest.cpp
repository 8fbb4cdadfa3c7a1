/*
 * Runs the game without a player on small config and zone files written by each test, then checks
 * which values arrive in the scene manager, renderer, weather, physics and game singletons. Tests
 * of a scene first provide World.xml or change m_Settings, then call LoadWorld, which requests a
 * load and runs one frame; those that need a running game run a second frame before they look. A
 * second group works on real folders under m_home and calls InitUserFolders directly, with no
 * scene. Failures inside the game are seen through m_log, by counting messages that start with a
 * given text.
 */
#include "engine/core/VSceneCamera.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VFogSettings.h"
#include "engine/effects/VPostProcessDepthOfField.h"
#include "engine/effects/VPostProcessToneMapping.h"
#include "engine/effects/VTextureSettings.h"
#include "engine/effects/VisMirror_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "game/core/app/SceneManager.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/environment/WeatherManager.h"
#include "game/population/AIManager.h"
#include "game/population/Player.h"
#include "game/ui/MiniMapManager.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/VehicleData.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A vehicle that only has a speed and its type's top speed.
struct SpeedOnlyVehicle : VehicleBase
{
    // The overrides below can be empty because the blur test never resets or collides this
    // vehicle; it writes m_fSpeed and m_pData into the object directly.
    SpeedOnlyVehicle() : VehicleBase(TAG_CAR) {}
    void IgnorePlayerCollision() override {}
    void Reset() override {}
    void SwitchOffComponents() override {}
    void ShowSoundDebug() override {}
};

// City and AI_Traffic cover exactly the same box, so a lookup by position can only tell them apart
// by name. The other two lie apart from them along x, so a point inside 0Hidden touches no other
// zone.
const char* kScene = R"(<scene>
  <zone file="Zones\City.vzone" min="0,0,0" max="1000,1000,100" />
  <zone file="Zones\AI_Traffic.vzone" min="0,0,0" max="1000,1000,100" />
  <zone file="Zones\0Hidden.vzone" min="2000,0,0" max="3000,1000,100" />
  <zone file="Zones\MessehalleIndoor.vzone" min="5000,0,0" max="6000,1000,100" />
</scene>
)";

// Shared base of the scene tests. Config files and settings have to be in place before LoadWorld,
// since the load is what carries them to their users.
class WorldConfigTest : public GameFixture
{
protected:
    // Leaves the scene loaded but the game not yet started: the start happens in the next frame,
    // so tests that need m_bGameRunning call GameModule::Run once more.
    void LoadWorld()
    {
        ProvideWorldScene(kScene);
        // These names must match the file attributes in kScene, which spell the same paths with a
        // backslash. A zone added there needs its name here as well.
        for (const char* zone : {"City", "AI_Traffic", "0Hidden", "MessehalleIndoor"})
            ProvideFile(std::string("Zones/") + zone + ".vzone", "<zone />");
        // Nothing is loaded at this point; the flag asks the next frame to do it.
        GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
        ASSERT_TRUE(GameModule::Run());
        ASSERT_TRUE(g_pGameApp->m_bSceneLoaded);
    }
    // The match is exact and case-sensitive, and an unknown name gives nullptr, so check the
    // result before using it when the zone might not be there.
    static VisZoneResource_cl* Zone(const char* name) { return FindZoneByFileName(name); }
};

TEST_F(WorldConfigTest, TheViewDistanceStepPicksTheZoneValuesAndAIZonesStayLoaded)
{
    // Each distance key holds four values, one per view-distance step. Only the last is large, so
    // a wrong step shows at once as 1, 2 or 3 instead of 4000, 5000 or 6000. StreamingTimeBudget
    // has a single value and does not depend on the step.
    ProvideFile("Config/World.xml",
                R"(<w><string ZoneLoadedDistance="1,2,3,4000" ZoneCacheInMargin="1,2,3,5000"
        ZoneCacheOutMargin="1,2,3,6000" StreamingTimeBudget="2.5" /></w>)");
    g_pGameApp->m_Settings.ViewDistance = 7; // beyond the table: the last step
    LoadWorld();
    const VisZoneResource_cl* city = Zone("City");
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->m_fLoadedDistance, 4000.0f);
    EXPECT_EQ(city->m_fCacheInMargin, 5000.0f);
    EXPECT_EQ(city->m_fCacheOutMargin, 6000.0f);
    // The AI zone gets -1 instead of the 4000 that the table gives City.
    EXPECT_EQ(Zone("AI_Traffic")->m_fLoadedDistance, -1.0f);
    // The indoor hall is recognised and remembered during the load, yet its content must not have
    // come in with it.
    EXPECT_EQ(g_pSceneManager->m_pSpecialZone, Zone("MessehalleIndoor"));
    EXPECT_FALSE(Zone("MessehalleIndoor")->IsLoaded());
    EXPECT_FLOAT_EQ(g_pSceneManager->m_fTimeBudget, 2.5f);
}

TEST_F(WorldConfigTest, ACacheOutMarginBelowTheLoadDistanceIsWarnedAbout)
{
    // The cache-out margin of 50 is below the loaded distance of 100. All four steps are equal, so
    // the result does not hang on the view distance in force, and one warning is expected although
    // the scene has four zones.
    ProvideFile("Config/World.xml",
                R"(<w><string ZoneLoadedDistance="100,100,100,100" ZoneCacheInMargin="200,200,200,200"
        ZoneCacheOutMargin="50,50,50,50" /></w>)");
    LoadWorld();
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "ZoneCacheOutMargin"), 1);
}

TEST_F(WorldConfigTest, FindZoneAtPositionSkipsAIZonesAndZonesStartingWithZero)
{
    LoadWorld();
    // This point lies in both City and AI_Traffic, so getting City shows that the AI zone was
    // passed over.
    const float city[3] = {500.0f, 500.0f, 50.0f};
    EXPECT_EQ(FindZoneAtPosition(city), Zone("City"));
    const float edge[3] = {1000.0f, 1000.0f, 100.0f}; // bounds are inclusive
    EXPECT_EQ(FindZoneAtPosition(edge), Zone("City"));
    // Well inside the box of 0Hidden, so the nullptr comes from the leading zero of its name and
    // not from the position.
    const float hidden[3] = {2500.0f, 500.0f, 50.0f};
    EXPECT_EQ(FindZoneAtPosition(hidden), nullptr);
    const float nowhere[3] = {-10.0f, 500.0f, 50.0f};
    EXPECT_EQ(FindZoneAtPosition(nowhere), nullptr);
    EXPECT_EQ(FindZoneByFileName("city"), nullptr); // exact names only
}

struct AnisotropyCase
{
    float anisotropy;
    int filter;
    float bias;
};

// WithParamInterface is added beside the fixture, rather than using TestWithParam, because
// WorldConfigTest already brings in the test base class and a second one would clash.
class AnisotropyTest : public WorldConfigTest, public ::testing::WithParamInterface<AnisotropyCase>
{
};

TEST_P(AnisotropyTest, AnisotropyAboveOneSelectsAnisotropicFiltering)
{
    // Has to be set before the load, which passes it on to the texture settings.
    g_pGameApp->m_Settings.Anisotropy = GetParam().anisotropy;
    LoadWorld();
    EXPECT_EQ(VTextureSettings::Instance().GetDefaultFilterMode(), GetParam().filter);
    EXPECT_FLOAT_EQ(VTextureSettings::Instance().GetLodBias(), GetParam().bias);
}

// The second case sits exactly on 1, which must still count as not anisotropic: another filter
// mode and no bias.
INSTANTIATE_TEST_SUITE_P(Settings, AnisotropyTest,
                         ::testing::Values(AnisotropyCase{8.0f, 8, -0.08f}, AnisotropyCase{1.0f, 7, 0.0f}));

struct HeightOffsetCase
{
    const char* szWorldXml;
    float offset;
    bool bCannotOpen; // the file does not read: the string table says so
};

class HeightOffsetTest : public WorldConfigTest, public ::testing::WithParamInterface<HeightOffsetCase>
{
};

// Every scene load sets the offset again, so one from an earlier World.xml never lingers.
TEST_P(HeightOffsetTest, TheInitialHeightOffsetOfPhysicsEntitiesComesFromWorldXml)
{
    ProvideFile("Config/World.xml", GetParam().szWorldXml);
    // No case expects 99, so a load that left the old offset alone would fail here, also in the
    // cases where the right answer is 0.
    vPhysXModule::Instance().SetInitialHeightOffset(99.0f);
    LoadWorld();
    EXPECT_EQ(vPhysXModule::Instance().GetInitialHeightOffset(), GetParam().offset);
    // Compared as a yes or no, because this test does not care how often the file was tried.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "StringTable - cannot open: Config\\World.xml") >
                  0,
              GetParam().bCannotOpen);
    // The physics module is a shared instance, so the offset is put back to zero rather than left
    // over from the last case.
    vPhysXModule::Instance().SetInitialHeightOffset(0.0f);
}

// Text that is no number gives 0, and so does "nan", which the standard float parsers would accept
// as a value. The last case is cut off after a readable 35, which must not be used, since a file
// that does not parse counts as a whole.
INSTANTIATE_TEST_SUITE_P(
    Values, HeightOffsetTest,
    ::testing::Values(HeightOffsetCase{R"(<w><string PhysicsInitialHeightOffset="35" /></w>)", 35.0f, false},
                      HeightOffsetCase{R"(<w><string PhysicsInitialHeightOffset="-12.5" /></w>)", -12.5f,
                                       false},
                      HeightOffsetCase{R"(<w><string PhysicsInitialHeightOffset="high" /></w>)", 0.0f, false},
                      HeightOffsetCase{R"(<w><string PhysicsInitialHeightOffset="nan" /></w>)", 0.0f, false},
                      HeightOffsetCase{R"(<w><string /></w>)", 0.0f, false},
                      HeightOffsetCase{R"(<w><string PhysicsInitialHeightOffset="35")", 0.0f, true}));

TEST_F(WorldConfigTest, WithMotionBlurOffTheToneMappingHasNoBlur)
{
    g_pGameApp->m_Settings.MotionBlur = false;
    LoadWorld();
    // Off means exactly zero, not the lower end of the blur range that a standing vehicle gets
    // when the setting is on.
    EXPECT_EQ(VDeferredRenderer::GetRendererNode().GetToneMapping()->GetMotionBlur(), 0.0f);
}

TEST_F(WorldConfigTest, RenderModesApplyByIndexAndIgnoreOthers)
{
    GameManager& game = GameManager::Instance();
    // Stops the test here if the count is wrong, as the next lines index into the list.
    ASSERT_EQ(game.m_RenderModes.size(), 2u);
    EXPECT_EQ(game.m_RenderModes[1]->name, "Sunglasses");
    EXPECT_EQ(game.m_RenderModes[1]->color, 0xFFDCA0u);
    game.ApplyRenderMode(1);
    EXPECT_EQ(game.m_iRenderMode, 1);
    const VPostProcessToneMapping* toneMapping = VDeferredRenderer::GetRendererNode().GetToneMapping();
    EXPECT_FLOAT_EQ(toneMapping->GetSaturation(), 0.9f);
    // One below the first index, one past the last and one far beyond. Each must leave mode 1 in
    // force instead of falling back to mode 0.
    for (int bad : {-1, 2, 100}) {
        game.ApplyRenderMode(bad);
        EXPECT_EQ(game.m_iRenderMode, 1);
    }
}

TEST_F(WorldConfigTest, AMissingRenderModesFileLeavesNoModes)
{
    // The file is there but breaks off inside its first tag, so the mode named in it must not end
    // up in the list half read.
    ProvideFile("Config/RenderModes.xml", "<modes><mode name=\"broken\"");
    GameManager::Instance().LoadRenderModes();
    EXPECT_TRUE(GameManager::Instance().m_RenderModes.empty());
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "Unable to load render modes from file:"), 1);
}

TEST_F(WorldConfigTest, TheDrivenVehiclesSpeedSetsTheBlurWithinItsRange)
{
    g_pGameApp->m_Settings.MotionBlur = true;
    LoadWorld();
    // The load was the first frame; this second one starts the game.
    ASSERT_TRUE(GameModule::Run());
    GameManager& game = GameManager::Instance();
    ASSERT_TRUE(game.m_bGameRunning);
    // Written after the start, so that the values applied by the load and the start cannot replace
    // them.
    game.m_fMinMotionBlur = 0.1f;
    game.m_fMaxMotionBlur = 0.5f;
    SpeedOnlyVehicle bus;
    // The bus only points at this data, so the loop can change the top speed in place and the next
    // frame sees it.
    VehicleData busData("Bus.xml");
    bus.m_pData = &busData;
    // Vehicle speeds are in metres per second and top speeds in km/h, hence the 3.6. Half of 100
    // km/h is about 13.9 m/s.
    const float halfOf100Kmh = 100.0f / 3.6f / 2.0f;
    // The expected blur runs from 0.1 to 0.5 with the share of the top speed: at half, 0.1 + 0.5 *
    // 0.4 = 0.3. Reversing counts like driving forward, 200 m/s is 720 km/h and stops at 0.5, and
    // a top speed of zero gives the minimum instead of a division by zero.
    const struct
    {
        const char* name;
        VehicleBase* vehicle;
        float speed, maxSpeed, blur;
    } cases[] = {
        {"half the top speed", &bus, halfOf100Kmh, 100.0f, 0.3f},
        {"faster than the top speed", &bus, 200.0f, 100.0f, 0.5f},
        {"backwards", &bus, -halfOf100Kmh, 100.0f, 0.3f},
        {"standing", &bus, 0.0f, 100.0f, 0.1f},
        {"no top speed", &bus, 10.0f, 0.0f, 0.1f},
        {"on foot", nullptr, 0.0f, 0.0f, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bus.m_fSpeed = c.speed;
        busData.maxSpeed = c.maxSpeed;
        game.m_pPlayer->m_pVehicle = c.vehicle;
        g_pGameApp->Run();
        EXPECT_FLOAT_EQ(VDeferredRenderer::GetRendererNode().GetToneMapping()->GetMotionBlur(), c.blur);
    }
    // The bus is a local of this test, so the player must let go of it before it is destroyed.
    game.m_pPlayer->m_pVehicle = nullptr;
}

// The field of view went to the renderer node while the scene was drawn with the main context's.
TEST_F(WorldConfigTest, TheFieldOfViewOfSettingsXmlIsTheOneDrawn)
{
    // The order matters: the file is written, LoadSettings reads it, and only then does the load
    // set up the view.
    std::ofstream(m_home / "share/Solvara/Settings.xml") << R"(<Settings><Graphics FOV="60" /></Settings>)";
    g_pGameApp->LoadSettings();
    LoadWorld();
    const VSceneCamera camera =
        VSceneCamera::FromContext(VisRenderContext_cl::GetMainRenderContext(), 1280, 720);
    EXPECT_FALSE(camera.lensDefaulted);
    // The first entry of the projection is one over the tangent of half the horizontal angle.
    // Dividing by 360 halves the 60 degrees and turns them into radians in one step, giving about
    // 1.732.
    EXPECT_NEAR(camera.projection[0][0], 1.0f / std::tan(60.0f * 3.14159265f / 360.0f), 1e-5f);
    EXPECT_EQ(VDeferredRenderer::GetRendererNode().GetFOVX(), 60.0f);
}

// Each reader of the world's values used to open the file for itself: five times from a load to
// the game's start, and again at every change of a vehicle camera's view.
TEST_F(WorldConfigTest, ASceneLoadReadsWorldXmlOnceForTheWholeGame)
{
    ProvideFile("Config/World.xml", R"(<w><string TimeScale="3")"); // truncated: each read says so
    const auto reads = [this] {
        return m_log.CountStartingWith(VMessageLevel::System, "StringTable - cannot open: Config\\World.xml");
    };
    LoadWorld();
    ASSERT_TRUE(GameModule::Run());
    ASSERT_TRUE(GameManager::Instance().m_bGameRunning);
    // A change of view after the start must be served from the values already read, so the count
    // below stays at one.
    VehicleCamera camera;
    camera.SetView(VehicleCamera::VIEW_ORBIT);
    EXPECT_EQ(reads(), 1);

    // Unloading ends the life of the values read so far; a second load must see a file that was
    // changed in between.
    g_pGameApp->UnloadWorld();
    LoadWorld();
    EXPECT_EQ(reads(), 2) << "the next load reads it again";
}

// A key of the view-distance steps is taken whole or not at all, so a user of it can tell a
// world that gave it from one that did not.
TEST_F(WorldConfigTest, AKeyOfTheFourStepsIsReadWholeOrNotAtAll)
{
    const struct
    {
        const char* name;
        const char* szWorldXml;
        bool bRead;
    } cases[] = {
        {"four values", R"(<w><string FogRange="1,2,3,4" /></w>)", true},
        {"three values", R"(<w><string FogRange="1,2,3" /></w>)", false},
        {"five values", R"(<w><string FogRange="1,2,3,4,5" /></w>)", false},
        {"not numbers", R"(<w><string FogRange="a,b,c,d" /></w>)", false},
        {"no key", R"(<w><string /></w>)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the file of the previous case. ReadWorldConfig is called directly, so no scene
        // load is needed.
        ProvideFile("Config/World.xml", c.szWorldXml);
        const WorldSteps range = ReadWorldConfig().fog.range;
        EXPECT_EQ(range.bRead, c.bRead);
        // At returns its second argument when the key was not taken. With "1,2,3,4", step 3 gives
        // 4; with five values it gives -1, although a fourth value stands in the text.
        EXPECT_EQ(range.At(3, -1.0f), c.bRead ? 4.0f : -1.0f);
    }
    ProvideFile("Config/World.xml", R"(<w><string FogRange="1,2,3,4")");
    EXPECT_EQ(ReadWorldConfig(), WorldConfig()) << "a file that does not read gives every default";
}

// One World.xml with a value of its own for each key the scene load and the game's start apply.
const char* kEveryKey = R"(<w><string ShadowFadeStart="1" ShadowFadeEnd="2" LightFadeStart="3"
    LightFadeEnd="4" CoronaScaleMultiplier="5" FarConeFadeStart="6" FarConeFadeEnd="7"
    NearConeFadeStart="8" NearConeFadeEnd="9" ShadowRangeLow="1000" ShadowRangeNorm="2000"
    ShadowRangeHigh="3000" ShadowTextureSizeNorm="1024" ShadowSampleRadius1Norm="1.5"
    ShadowSampleRadius2Norm="2.5" ShadowOffsetNorm="0.25" ShadowFadeMultiplierLow="0.75"
    ToneMappingColor="200,150,100" MinMotionBlurFactor="0.125" MaxMotionBlurFactor="0.5"
    NearClipDistance="15" FarClipDistance="1000,2000,3000,4000" FocusDepth="10,20,30,40"
    CoronaFadeStart="500" CoronaFadeEnd="900" FogRange="100,200,300,400" FogRangeRain="50,60,70,80"
    FogDensity="0.01" MapTexture="Maps\City.dds" MiniMapScale="0.5" TimeScale="30" /></w>)";

TEST_F(WorldConfigTest, EachSectionOfWorldXmlReachesWhatItSets)
{
    ProvideFile("Config/World.xml", kEveryKey);
    GameSettings& settings = g_pGameApp->m_Settings;
    // Selects the second of four values, so the checks below expect 2000 for the far clip and 200
    // for the fog range.
    settings.ViewDistance = 1;
    settings.ShadowMapDetail = 2; // the "Norm" keys
    settings.StencilShadowDetail = 1;
    // Needed for the tone mapping check, since the blur would be zero with the setting off.
    settings.MotionBlur = true;
    LoadWorld();
    ASSERT_TRUE(GameModule::Run());
    const GameManager& game = GameManager::Instance();
    const WeatherManager& weather = WeatherManager::Instance();
    VDeferredRenderer& renderer = VDeferredRenderer::GetRendererNode();
    const VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    // Each check is a closure over the references above and runs only in the loop at the end,
    // where its section name is added to any failure.
    const struct
    {
        const char* section;
        std::function<void()> check;
    } sections[] = {
        {"light fades",
         [&] {
             // Listed in the order of the keys, whose values are 1 to 9, so each field must equal
             // its index plus one and two swapped fields show up.
             const float fades[] = {
                 game.m_fShadowFadeStart, game.m_fShadowFadeEnd,         game.m_fLightFadeStart,
                 game.m_fLightFadeEnd,    game.m_fCoronaScaleMultiplier, game.m_fFarConeFadeStart,
                 game.m_fFarConeFadeEnd,  game.m_fNearConeFadeStart,     game.m_fNearConeFadeEnd};
             for (size_t i = 0; i < std::size(fades); ++i)
                 EXPECT_EQ(fades[i], float(i + 1)) << i;
         }},
        {"shadows",
         [&] {
             EXPECT_TRUE(renderer.GetShadowsEnabled());
             EXPECT_EQ(renderer.GetShadowRange(), 2000.0f);
             EXPECT_EQ(weather.m_fShadowRange, 2000.0f);
             EXPECT_EQ(renderer.GetShadowMapSize(), 1024);
             EXPECT_EQ(renderer.GetLightShadowSampleRadius(0), 1.5f);
             EXPECT_EQ(renderer.GetLightShadowSampleRadius(1), 2.5f);
             EXPECT_EQ(renderer.GetShadowOffset(), 0.25f);
             EXPECT_EQ(game.m_fShadowFadeMultiplier, 0.75f);
         }},
        {"tone mapping",
         [&] {
             const VPostProcessToneMapping& toneMapping = *renderer.GetToneMapping();
             EXPECT_EQ(toneMapping.GetTint(), VColorRef(200, 150, 100, 255));
             // Nobody is driving yet, so the blur in use is the minimum from World.xml; the
             // maximum can only be checked on the game itself.
             EXPECT_EQ(toneMapping.GetMotionBlur(), 0.125f);
             EXPECT_EQ(game.m_fMaxMotionBlur, 0.5f);
         }},
        {"view",
         [&] {
             EXPECT_EQ(context.GetNearClip(), 15.0f);
             EXPECT_EQ(context.GetFarClip(), 2000.0f);
             // GetParameters fills the array it is given, so it must have room for PARAMETER_COUNT
             // floats.
             float focus[VPostProcessDepthOfField::PARAMETER_COUNT];
             renderer.GetDepthOfField()->GetParameters(focus);
             EXPECT_EQ(focus[1], 20.0f);
             EXPECT_EQ(renderer.GetCoronaFadeStart(), 500.0f);
             EXPECT_EQ(renderer.GetCoronaFadeEnd(), 900.0f);
         }},
        {"fog",
         [&] {
             EXPECT_EQ(VFogSettings::Instance().GetFogRange(), 200.0f);
             EXPECT_EQ(renderer.GetDepthFogDensity(), 0.01f);
             // The weather keeps all four steps, unlike the fog settings above, which hold just
             // the chosen one. The last entry is checked to show that the whole list arrived.
             EXPECT_EQ(weather.m_vFogRange[3], 400.0f);
             EXPECT_EQ(weather.m_vFogRangeRain[3], 80.0f);
         }},
        {"map",
         [&] {
             EXPECT_EQ(game.m_szMapTexture, "Maps\\City.dds");
             EXPECT_EQ(MiniMapManager::Instance().m_fScale, 0.5f);
         }},
        {"time", [&] { EXPECT_EQ(weather.m_fTimeScale, 30.0f); }},
    };
    for (const auto& section : sections) {
        SCOPED_TRACE(section.section);
        section.check();
    }
}

// Needs no world: the tests set m_szInternalName and call InitUserFolders themselves.
class UserFoldersTest : public GameFixture
{
};

TEST_F(UserFoldersTest, AnUnsafeInternalNameFallsBackToTheDefaultFolders)
{
    GameManager& game = GameManager::Instance();
    // The name becomes a folder in the user's paths, so an empty one, a separator of either kind
    // or a step upwards is refused.
    for (const char* name : {"", "../Elsewhere", "a\\b", "x/y", ".."}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that the single warning expected below belongs to this one.
        m_log.Clear();
        game.m_szInternalName = name;
        game.InitUserFolders();
        EXPECT_EQ(game.m_szSettingsFolder, "..\\System\\");
        EXPECT_EQ(game.m_szSavesFolder, "..\\Saves\\");
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "InternalName"), 1);
    }
}

TEST_F(UserFoldersTest, ASettingsFileInAnyCaseIsNotOverwritten)
{
    GameManager& game = GameManager::Instance();
    game.m_szInternalName = "CaseTest";
    std::filesystem::create_directories(m_home / "share/CaseTest");
    // On a case-sensitive file system this is a different file from Settings.xml, so a plain check
    // for that spelling would miss it and copy the defaults beside it.
    std::ofstream(m_home / "share/CaseTest/SETTINGS.XML") << "<mine />";
    game.InitUserFolders();
    // The folder ends in a backslash, in the engine's style, after a path with forward slashes.
    EXPECT_EQ(game.m_szSettingsFolder, m_home / "share/CaseTest\\");
    std::ifstream in(m_home / "share/CaseTest/SETTINGS.XML");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "<mine />");
    EXPECT_FALSE(std::filesystem::exists(m_home / "share/CaseTest/Settings.xml"));
}

// A start that could copy nothing used to run on empty settings without a word.
TEST_F(UserFoldersTest, AFirstStartThatCannotCopyTheDefaultsSaysWhy)
{
    GameManager& game = GameManager::Instance();
    game.m_szInternalName = "CopyTest";
    // No folder can be created below a regular file, whatever rights the test runs with.
    std::ofstream(m_home / "notAFolder") << "";
    // A directory that already has the file's name makes the copy fail while the user folder
    // itself is fine, hence no folder warning in the second case.
    std::filesystem::create_directories(m_home / "share/CopyTest/Settings.xml");
    const struct
    {
        const char* name;
        std::string dataHome;
        int folderWarnings;
        const char* copyFailure;
    } cases[] = {
        {"no user folder", m_home / "notAFolder", 1, "does not exist"},
        {"a folder in the file's place", m_home / "share", 0, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // InitUserFolders must look the variable up on every call for the second case to take
        // effect.
        setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
        m_log.Clear();
        game.InitUserFolders();
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning,
                                          "The user folder \"" + c.dataHome + "/CopyTest\""),
                  c.folderWarnings);
        // Built after the call, because the message names the settings folder that the call has
        // just set.
        const std::string copy = "The default \"..\\Data\\Config\\Settings.xml\" could not be copied to \"" +
                                 game.m_szSettingsFolder + "Settings.xml\" (";
        // Also guards the search below: with one match certain, the iterator can be dereferenced.
        ASSERT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, copy), 1);
        const auto warning = std::find_if(m_log.All().begin(), m_log.All().end(),
                                          [&](const VMessage& m) { return m.text.rfind(copy, 0) == 0; });
        EXPECT_NE(warning->text.find(c.copyFailure), std::string::npos) << warning->text;
    }
}

// A process that has ended, so that its temporaries count as left behind.
pid_t EndedProcess()
{
    const pid_t pid = fork();
    // _exit ends the child at once, without running the exit handlers or flushing the buffers it
    // shares a copy of with the test program.
    if (pid == 0)
        _exit(0);
    // Until it is waited for, an ended child stays in the process table and its number would still
    // look alive.
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(UserFoldersTest, TemporariesOfAKilledSaveAreRemovedAtTheNextStart)
{
    const std::string dead = std::to_string(EndedProcess());
    const std::string alive = std::to_string(getpid());
    const std::string settings = m_home / "share/Solvara/";
    const std::string saves = m_home / "Documents/Solvara/";
    std::filesystem::create_directories(saves);
    // A leftover is a dot, the file name, ".tmp", a process number, an underscore and a counter.
    // It goes only if that process has ended. The last three entries each miss one part, the
    // leading dot, the number or the counter, and must stay even though nobody is writing them.
    const struct
    {
        std::string path;
        bool kept;
    } files[] = {
        {settings + ".Settings.xml.tmp" + dead + "_0", false},
        {settings + ".Input.xml.tmp" + dead + "_12", false},
        {saves + ".Autosave.sav.tmp" + dead + "_3", false},
        {settings + ".Settings.xml.tmp" + alive + "_1", true}, // a save of this very process
        {settings + "Settings.xml.tmp" + dead + "_0", true},
        {settings + ".notes.tmp", true},
        {settings + ".Settings.xml.tmp" + dead + "_", true},
    };
    // All files exist before the call, so one pass has to sort the leftovers from the rest in both
    // folders.
    for (const auto& file : files)
        std::ofstream(file.path) << "half";
    GameManager::Instance().m_szInternalName = "Solvara";
    GameManager::Instance().InitUserFolders();
    for (const auto& file : files)
        EXPECT_EQ(std::filesystem::exists(file.path), file.kept) << file.path;
}

TEST_F(UserFoldersTest, AMissingGameConfigGivesEmptyNames)
{
    // With no data directory left the config file cannot be found. Both names must then be empty,
    // with one message in the log.
    VFileManager::Instance().RemoveAllDataDirectories();
    GameManager& game = GameManager::Instance();
    game.ReadGameConfig();
    EXPECT_EQ(game.m_szApplicationName, "");
    EXPECT_EQ(game.m_szInternalName, "");
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "StringTable - cannot open:"), 1);
}

} // namespace

namespace {

TEST_F(WorldConfigTest, TheWaterMirrorIsTheFirstMirrorKeyedWaterInAnyCase)
{
    LoadWorld();
    VisSceneElementManager& elements = VisSceneElementManager::Instance();
    // Created first under another key, so simply taking the first mirror would fail.
    elements.Create<VisMirror_cl>(256)->SetObjectKey("puddle");
    VisMirror_cl* water = elements.Create<VisMirror_cl>(512);
    water->SetObjectKey("Water");
    // A match on the exact spelling "water" would pick this one instead of the earlier "Water".
    elements.Create<VisMirror_cl>(128)->SetObjectKey("water");
    // The load has already been through this step without these mirrors, so it is run again to
    // find them.
    GameManager::Instance().ApplyWorldZones();
    EXPECT_EQ(GameManager::Instance().m_pWaterMirror, water);
}

} // namespace
