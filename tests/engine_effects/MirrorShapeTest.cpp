// Mirror records of scene and zone files: the mirror each makes, where and how large, how long it
// lives, and what a record that does not read leaves behind.
#include "support/SceneTestSupport.h"

#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/VisMirror_cl.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <string>

namespace {

// Looks the key up among the mirrors alone, so an element of another class with the same key does
// not match; that also makes the downcast valid. Comes back null when the scene lists no such
// mirror. The pointer holds no reference, so a test that goes on using a mirror after its zone has
// unloaded must keep it in a VSmartPtr.
VisMirror_cl* Mirror(const char* szKey)
{
    return static_cast<VisMirror_cl*>(
        VisSceneElementManager::Instance().FindElementByKey(&VisMirror_cl::s_Type, szKey));
}

// Compares axis by axis with a tolerance of 0.01, as turning a rectangle leaves rounding errors in
// its corners. A flat box is given by the same min and max on one axis.
void ExpectBox(const VisBoundingBox& box, const glm::vec3& min, const glm::vec3& max)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.min[i], min[i], 0.01f) << "axis " << i;
        EXPECT_NEAR(box.max[i], max[i], 0.01f) << "axis " << i;
    }
}

class MirrorShapeTest : public SceneFilesTest
{
protected:
    // The text stands between the file and line of a warning and its reason, so the count depends
    // on neither.
    int MirrorWarnings() const { return WarningsWith(": mirror skipped: "); }
};

TEST_F(MirrorShapeTest, TheScenesWaterIsAMirrorWithItsKeySizePlaceAndSettings)
{
    ASSERT_TRUE(VisWorld::LoadWorld("Mirrors.vscene"));
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
    const VisMirror_cl* pWater = Mirror("water");
    ASSERT_NE(pWater, nullptr);
    EXPECT_EQ(pWater->GetResolution(), 512);
    // Half of 4000 to either side of x = 500 gives the box below its -1500 to 2500, and half of
    // 1500 around y = -300 gives -1050 to 450. Height does not spread: both ends lie at -20.
    EXPECT_FLOAT_EQ(pWater->GetSizeX(), 4000.0f);
    EXPECT_FLOAT_EQ(pWater->GetSizeY(), 1500.0f);
    // Level, centred on its place.
    ExpectBox(pWater->GetBoundingBox(), {-1500, -1050, -20}, {2500, 450, -20});
    EXPECT_EQ(pWater->GetModelFile(), "Models\\Pond.model");
    EXPECT_FLOAT_EQ(pWater->GetFarClipDistance(), 20000.0f);
    EXPECT_EQ(pWater->GetRenderFilterMask(), 5u);
    EXPECT_FLOAT_EQ(pWater->GetFovScale(), 1.5f);
    EXPECT_FLOAT_EQ(pWater->GetObliqueClippingPlaneOffset(), 2.5f);
    EXPECT_EQ(EntityCount(), 0) << "a mirror is no entity";

    // Loading no world unloads the present one. pWater may dangle from here on, so the mirror is
    // looked up by key again instead of read.
    VisWorld::LoadWorld(nullptr);
    EXPECT_EQ(Mirror("water"), nullptr);
}

TEST_F(MirrorShapeTest, AZonesMirrorTakesTheDefaultSizeAndGoesWithTheZonesUnload)
{
    ASSERT_TRUE(VisWorld::LoadWorld("Mirrors.vscene"));
    EXPECT_EQ(Mirror("shopWindow"), nullptr) << "made before its zone loaded";
    ASSERT_TRUE(Zone()->EnsureLoaded());
    // Held on purpose: the reference keeps the mirror alive past the unload, so that IsInScene can
    // still be asked. It also keeps its address taken, without which the mirror of the second load
    // could land at the same place and the comparison of the two would mean nothing.
    VSmartPtr<VisMirror_cl> pWindow = Mirror("shopWindow");
    ASSERT_NE(pWindow.GetPtr(), nullptr);
    // The default square of 100, centred on (1000, 1000, 150): upright and facing along x, it
    // spans 50 to either side in y and z and has no depth in x.
    EXPECT_FLOAT_EQ(pWindow->GetSizeX(), 100.0f);
    EXPECT_FLOAT_EQ(pWindow->GetSizeY(), 100.0f);
    // Stood up and turned to face along x.
    ExpectBox(pWindow->GetBoundingBox(), {1000, 950, 100}, {1000, 1050, 200});
    EXPECT_EQ(pWindow->GetRenderFilterMask(), VisSceneElement_cl::VISIBLE_ALL);
    // The zone must list the mirror itself, as its unload goes by what it owns; the mirror is kept
    // apart from the zone's one entity, the kerb.
    ASSERT_EQ(Zone()->GetSceneElements().size(), 1u);
    EXPECT_EQ(Zone()->GetSceneElements().front().GetPtr(), pWindow.GetPtr());
    EXPECT_EQ(EntityKeys(), (std::vector<std::string>{"kerb"}));

    Zone()->EnsureUnloaded();
    EXPECT_FALSE(pWindow->IsInScene());
    EXPECT_EQ(Mirror("shopWindow"), nullptr);
    EXPECT_TRUE(Zone()->GetSceneElements().empty());
    EXPECT_NE(Mirror("water"), nullptr) << "the scene's own mirror went with the zone";
    // Loaded again, a new one: the unloaded one stays out of the scene.
    ASSERT_TRUE(Zone()->EnsureLoaded());
    ASSERT_NE(Mirror("shopWindow"), nullptr);
    EXPECT_NE(Mirror("shopWindow"), pWindow.GetPtr());
    // The water and the new window. The first window still exists through pWindow but is no longer
    // listed, or this would be 3.
    EXPECT_EQ(VisSceneElementManager::Instance().GetElementsOfType<VisMirror_cl>().size(), 2u);
}

TEST_F(MirrorShapeTest, AMirrorStreamedInAFewShapesAtATimeIsTheZonesToo)
{
    ASSERT_TRUE(VisWorld::LoadWorld("Mirrors.vscene"));
    // One shape per step forces the load through the streaming path, where ownership by the zone
    // has to come out as it does with EnsureLoaded.
    Zone()->SetShapesPerContinue(1);
    ASSERT_TRUE(Zone()->StartPreCache());
    // The work happens in the condition: ContinueLoading returns true once the zone is complete.
    while (!Zone()->ContinueLoading(0.0f)) {
    }
    ASSERT_NE(Mirror("shopWindow"), nullptr);
    Zone()->EnsureUnloaded();
    EXPECT_EQ(Mirror("shopWindow"), nullptr);
}

// One faulty property: szProperties is pasted into the first record of the zone, and szWhy is how
// the reason in the warning must begin.
struct BadMirrorCase
{
    const char* szName;
    const char* szProperties;
    const char* szWhy;
};

class BadMirrorTest : public MirrorShapeTest, public ::testing::WithParamInterface<BadMirrorCase>
{
};

// The record is skipped with one warning naming the file and line; the zone loads the rest.
TEST_P(BadMirrorTest, ABadRecordIsSkippedWithAWarningAndTheZoneLoadsTheRest)
{
    Provide("Zones/Mirrors.vzone",
            std::string("<zone>\n<shape class=\"MirrorShape\">\n") +
                R"(<property name="ObjectKey" value="bad" />)" + "\n" + GetParam().szProperties +
                "\n</shape>\n" + R"(<shape class="MirrorShape"><property name="ObjectKey" value="good" />)" +
                "</shape>\n</zone>\n");
    ASSERT_TRUE(VisWorld::LoadWorld("Mirrors.vscene"));
    // Drops what loading the scene logged, so that the counts below belong to the zone.
    m_log.Clear();
    ASSERT_TRUE(Zone()->EnsureLoaded());

    EXPECT_EQ(Mirror("bad"), nullptr);
    EXPECT_NE(Mirror("good"), nullptr);
    EXPECT_EQ(Zone()->GetSceneElements().size(), 1u);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    ASSERT_EQ(MirrorWarnings(), 1);
    // Matches the beginning alone, so a message may go on after szWhy. On failure the last logged
    // text is printed.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning,
                                      std::string("Zones\\Mirrors.vzone, line 2: mirror skipped: ") +
                                          GetParam().szWhy),
              1)
        << m_log.All().back().text;
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Records, BadMirrorTest,
    ::testing::Values(
        BadMirrorCase{"UnknownProperty", R"(<property name="Colour" value="blue" />)",
                      "mirrors have no property 'Colour'"},
        BadMirrorCase{"ShortPosition", R"(<property name="Position" value="1,2" />)",
                      "'1,2' is not a valid Position"},
        BadMirrorCase{"InfiniteOrientation", R"(<property name="Orientation" value="0,inf,0" />)",
                      "'0,inf,0' is not a valid Orientation"},
        BadMirrorCase{"WordForSize", R"(<property name="SizeX" value="wide" />)",
                      "'wide' is not a valid SizeX"},
        BadMirrorCase{"NoSize", R"(<property name="SizeY" value="0" />)", "'0' is not a valid SizeY"},
        BadMirrorCase{"NegativeSize", R"(<property name="SizeX" value="-400" />)",
                      "'-400' is not a valid SizeX"},
        BadMirrorCase{"WordForMask", R"(<property name="ContextBitmask" value="lots" />)",
                      "'lots' is not a valid ContextBitmask"},
        BadMirrorCase{"WordForDistance", R"(<property name="FarClipDistance" value="far" />)",
                      "'far' is not a valid FarClipDistance"}),
    [](const ::testing::TestParamInfo<BadMirrorCase>& info) { return std::string(info.param.szName); });

// SizeX is given and SizeY is not, so the two must fall back separately: 250 by 100. The nested
// shape becomes an entity of its own, while the component stays on the mirror.
TEST_F(MirrorShapeTest, AMirrorWithoutASizeIsTheDefaultSquareWithItsComponentsAndItsShapesStandAlone)
{
    Provide("Zones/Mirrors.vzone", R"(<zone>
    <shape class="MirrorShape">
        <property name="ObjectKey" value="puddle" />
        <property name="SizeX" value="250" />
        <component class="SceneTestComponent" id="ripple"><property name="m_iLevel" value="2" /></component>
        <shape class="VisBaseEntity_cl"><property name="ObjectKey" value="duck" /></shape>
    </shape>
</zone>
)");
    ASSERT_TRUE(VisWorld::LoadWorld("Mirrors.vscene"));
    ASSERT_TRUE(Zone()->EnsureLoaded());
    const VisMirror_cl* pPuddle = Mirror("puddle");
    ASSERT_NE(pPuddle, nullptr);
    EXPECT_FLOAT_EQ(pPuddle->GetSizeX(), 250.0f);
    EXPECT_FLOAT_EQ(pPuddle->GetSizeY(), 100.0f);
    // A dynamic cast, so that a component of another class under this id gives null and fails the
    // next check.
    const auto* pRipple = dynamic_cast<const SceneTestComponent*>(pPuddle->FindComponentByID("ripple"));
    ASSERT_NE(pRipple, nullptr);
    EXPECT_EQ(pRipple->m_iLevel, 2);
    EXPECT_EQ(EntityKeys(), (std::vector<std::string>{"duck"}));
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

} // namespace
