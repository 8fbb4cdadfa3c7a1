/*
 * Loads small prefab texts and checks the objects that the shape factories make from them:
 * entities, cloth, trigger boxes and cube maps. A test builds a shape from a class name and
 * property pairs, loads it through the fixture, and reads the settings back from the resulting
 * object. Refused input matters as much as good input here, so several tests expect a null object
 * or an untouched default and compare the entity count or the number of warnings. The links test
 * goes further and loads two shapes together, so that one can refer to the other by its ID.
 */
#include "PrefabTestSupport.h"

#include "engine/effects/ClothEntity_cl.h"
#include "engine/effects/CubeMapHandle_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "engine/effects/VisClothMesh_cl.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "engine/effects/VisTriggerTargetComponent_cl.h"

#include <string>

namespace {

using Properties = std::vector<std::pair<std::string, std::string>>;

// Adds one-shape loading to the prefab fixture. LoadEntity builds on LoadOne and narrows the
// result to the test entity class, whose public variables the tests read directly.
class EntityShapeFactoryTest : public PrefabTest
{
protected:
    // Loads one shape and returns its object.
    VTypedObject* LoadOne(const char* szClass, const Properties& properties, const std::string& inner = "")
    {
        // A failed load is recorded but does not stop the helper, so callers still get a pointer
        // and must test it for null. Null is also the expected answer where a shape makes no
        // object.
        EXPECT_TRUE(LoadPrefab(Shape(szClass, properties, inner)));
        return Object(1);
    }
    PrefabTestEntity* LoadEntity(Properties properties, const std::string& inner = "")
    {
        // The list is taken by value because it is changed here: callers pass only the properties
        // they care about, and the class name goes in front of them.
        properties.insert(properties.begin(), {"EntityClass", "PrefabTestEntity"});
        VTypedObject* pObject = LoadOne("EntityShape", properties, inner);
        // The null test comes first because IsOfType is called on the object itself. An object of
        // another type also comes back as null, so one ASSERT_NE in the caller covers both
        // outcomes.
        return pObject && pObject->IsOfType(&PrefabTestEntity::s_Type)
                   ? static_cast<PrefabTestEntity*>(pObject)
                   : nullptr;
    }
};

TEST_F(EntityShapeFactoryTest, AnEntityOfTheNamedClassIsMadeWithItsModelAtItsPlace)
{
    PrefabTestEntity* pEntity =
        LoadEntity({{"ModelFile", "Models\\Bus.model"}, {"Position", "1,2,3"}, {"ObjectKey", "bus"}});
    ASSERT_NE(pEntity, nullptr);
    EXPECT_STREQ(pEntity->GetModelFile(), "Models\\Bus.model");
    EXPECT_FLOAT_EQ(pEntity->GetPosition()[1], 2.0f);
    EXPECT_STREQ(pEntity->GetObjectKey(), "bus");
    // No bitmask was given, so this is the default with its 32 bits set: visible under any mask
    // bit.
    EXPECT_EQ(pEntity->GetVisibleBitmask(), 0xFFFFFFFFu);
    EXPECT_EQ(EntityCount(), 1);
}

TEST_F(EntityShapeFactoryTest, AClassThatMakesNoEntityMakesNothingAndSaysNothing)
{
    // In turn: an unknown name, an empty name, a class that is a component rather than an entity,
    // and the name of a factory.
    const char* const classes[] = {"NoSuchEntity", "", "PrefabTestComponent", "EntityShape_Factory"};
    for (const char* szClass : classes) {
        SCOPED_TRACE(szClass);
        EXPECT_EQ(LoadOne("EntityShape", {{"EntityClass", szClass}}), nullptr);
        // The shape itself still counts although it has no object, so the total is the same as for
        // a shape that loads fully.
        EXPECT_EQ(m_loader.GetShapeCount(), 2);
    }
    // Leaving the property out altogether must act like an unknown class. This goes through
    // LoadOne because LoadEntity would add a class name.
    EXPECT_EQ(LoadOne("EntityShape", {}), nullptr);
    EXPECT_EQ(EntityCount(), 0);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(EntityShapeFactoryTest, ThePropertyStringSetsVariablesAfterTheEntityStarted)
{
    // Entries end at the semicolon, so the comma inside the label belongs to its value and does
    // not start another entry.
    PrefabTestEntity* pEntity =
        LoadEntity({{"EntityPropertyString", "m_iCount=4;m_sLabel=Line 7, via Oak;"}});
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->m_iCount, 4);
    EXPECT_EQ(pEntity->m_sLabel, "Line 7, via Oak");
    // The entity recorded its count while initialising. Zero here beside 4 above shows that the
    // string was applied after that step, so initialising code cannot rely on these values.
    EXPECT_EQ(pEntity->m_iCountAtInit, 0);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(EntityShapeFactoryTest, APropertyStringCannotSetAVariableThroughAnotherOnesValue)
{
    // The first entry runs up to the semicolon, and its value holds a quote, a comma and something
    // shaped like a second assignment. That inner text must not reach m_iSecret, while the
    // separate entry behind it still takes effect.
    PrefabTestEntity* pEntity =
        LoadEntity({{"EntityPropertyString", "m_sLabel=a\",m_iSecret=5;m_iCount=1;"}});
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->m_iSecret, 0);
    EXPECT_EQ(pEntity->m_iCount, 1);
    // One warning for the one refused entry; the good m_iCount entry adds none.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Prefab: entity property"), 1);
}

TEST_F(EntityShapeFactoryTest, ComponentsAreMadeByClassWithTheirParameters)
{
    // Six elements, of which three become components: the two test components and the trigger
    // target. The unknown class, the entity class and the element with no class are passed over,
    // and those that follow them are still read.
    const std::string components =
        "<component class=\"PrefabTestComponent\" paramstring=\"m_iLevel=3;m_sName=x=y;\" />"
        "<component class=\"PrefabTestComponent\" paramstring=\"m_iLevel=1;m_sName=tail\" />"
        "<component class=\"NoSuchComponent\" paramstring=\"m_iLevel=9;\" />"
        "<component class=\"PrefabTestEntity\" />"
        "<component class=\"VisTriggerTargetComponent_cl\" paramstring=\"ComponentID=Door;\" />"
        "<component paramstring=\"m_iLevel=9;\" />";
    PrefabTestEntity* pEntity = LoadEntity({}, components);
    ASSERT_NE(pEntity, nullptr);
    // A fatal check, because the lines below index components 0 to 2 and cast the first two
    // without a type test.
    ASSERT_EQ(pEntity->GetComponentCount(), 3);
    auto* pFirst = static_cast<PrefabTestComponent*>(pEntity->GetComponent(0));
    auto* pSecond = static_cast<PrefabTestComponent*>(pEntity->GetComponent(1));
    EXPECT_EQ(pFirst->m_iLevel, 3);
    // Only the first equals sign separates name from value, so "m_sName=x=y" gives the value
    // "x=y".
    EXPECT_EQ(pFirst->m_sName, "x=y");
    // This entry was closed by a semicolon and is kept, even though the one after it in the same
    // string is dropped.
    EXPECT_EQ(pSecond->m_iLevel, 1);
    EXPECT_EQ(pSecond->m_sName, ""); // no closing ';'
    // ComponentID goes through the same parameter string but ends up as the component's ID, which
    // is what trigger links search for.
    EXPECT_STREQ(pEntity->GetComponent(2)->GetComponentID(), "Door");
    // The component element that named an entity class did not create a second entity on the side.
    EXPECT_EQ(EntityCount(), 1);
}

TEST_F(EntityShapeFactoryTest, TheEntitysDrawingPropertiesComeFromTheShape)
{
    // The three sample offsets differ, as do the scaling factors, so a mixed-up axis would show.
    // The light mask 4294967294 is 0xFFFFFFFE, which is above the signed 32-bit maximum and has to
    // be read as unsigned.
    PrefabTestEntity* pEntity = LoadEntity({{"SampleOfsX", "1"},
                                            {"SampleOfsY", "2"},
                                            {"SampleOfsZ", "3"},
                                            {"VisibleBitmask", "19"},
                                            {"Scaling", "2,3,4"},
                                            {"CastDynamicShadows", "TRUE"},
                                            {"LightInfluenceBitmask", "4294967294"},
                                            {"FarClipDistance", "5000"},
                                            {"AmbientColor", "10,20,30,40"},
                                            {"CastStaticShadows", "TRUE"},
                                            {"LightmapTiling", "2"}});
    ASSERT_NE(pEntity, nullptr);
    EXPECT_FLOAT_EQ(pEntity->GetRelativeLightGridSamplePos()[2], 3.0f);
    EXPECT_EQ(pEntity->GetVisibleBitmask(), 19u);
    EXPECT_FLOAT_EQ(pEntity->GetScaling()[0], 2.0f);
    EXPECT_FLOAT_EQ(pEntity->GetScaling()[2], 4.0f);
    EXPECT_TRUE(pEntity->GetCastShadows());
    EXPECT_EQ(pEntity->GetLightInfluenceBitMask(), 0xFFFFFFFEu);
    EXPECT_FLOAT_EQ(pEntity->GetFarClipDistance(), 5000.0f);
    EXPECT_EQ(pEntity->GetAmbientColor(), VColorRef(10, 20, 30, 40));
    // CastStaticShadows and LightmapTiling have no getter checked above; what is required of them
    // is that they load without a warning.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(EntityShapeFactoryTest, AValueThatDoesNotReadLeavesTheEntitysOwn)
{
    // Two numbers are too few for a scaling, and "far" and "red" are no number and no colour, so
    // those three keep the entity's defaults. Visible does read, and it shows that the bad values
    // do not stop the rest.
    PrefabTestEntity* pEntity = LoadEntity(
        {{"Scaling", "2,3"}, {"FarClipDistance", "far"}, {"AmbientColor", "red"}, {"Visible", "FALSE"}});
    ASSERT_NE(pEntity, nullptr);
    EXPECT_FLOAT_EQ(pEntity->GetScaling()[0], 1.0f);
    EXPECT_FLOAT_EQ(pEntity->GetFarClipDistance(), 0.0f);
    EXPECT_EQ(pEntity->GetAmbientColor(), VColorRef(0, 0, 0, 255));
    // FALSE clears the whole mask instead of a single bit.
    EXPECT_EQ(pEntity->GetVisibleBitmask(), 0u);
}

TEST_F(EntityShapeFactoryTest, ClothNeedsAModelAndTakesItsSimulationSettings)
{
    // Without a model, whether the property is absent or empty, no cloth may be made, and the
    // count below confirms that no half-built entity stays behind.
    EXPECT_EQ(LoadOne("ClothObjectShape", {{"SimulationTicks", "3"}}), nullptr);
    EXPECT_EQ(LoadOne("ClothObjectShape", {{"ModelFile", ""}}), nullptr);
    EXPECT_EQ(EntityCount(), 0);

    auto* pCloth =
        static_cast<ClothEntity_cl*>(LoadOne("ClothObjectShape", {{"ModelFile", "Models\\Flag.model"},
                                                                  {"Scaling", "2,2,1"},
                                                                  {"SimulationTicks", "3"},
                                                                  {"Gravity", "-500"},
                                                                  {"InitialPhysicsTickCount", "40"},
                                                                  {"SimulateWhenVisible", "true"},
                                                                  {"FarClipDistance", "3000"}}));
    ASSERT_NE(pCloth, nullptr);
    // The cast above is unchecked, so the type is asserted before the cloth's own getters are
    // used.
    ASSERT_TRUE(pCloth->IsOfType(&ClothEntity_cl::s_Type));
    ASSERT_NE(pCloth->GetClothMesh(), nullptr);
    EXPECT_EQ(pCloth->GetClothMesh()->GetModelFile(), "Models\\Flag.model");
    EXPECT_FLOAT_EQ(pCloth->GetScaling()[0], 2.0f);
    EXPECT_EQ(pCloth->GetSimulationTicks(), 3);
    EXPECT_FLOAT_EQ(pCloth->GetGravity(), -500.0f);
    EXPECT_EQ(pCloth->GetInitialPhysicsTickCount(), 40);
    // Still equal to the initial count, so loading sets up the 40 ticks without using up any of
    // them.
    EXPECT_EQ(pCloth->GetRemainingPhysicsTickCount(), 40);
    EXPECT_TRUE(pCloth->GetSimulateWhenVisible());
    EXPECT_FLOAT_EQ(pCloth->GetFarClipDistance(), 3000.0f);
}

TEST_F(EntityShapeFactoryTest, ATriggerBoxSpansItsSizeAroundItsPosition)
{
    // Half of the size goes to either side of the position. For the second case 10 / 2 = 5, so x
    // runs from 995 to 1005 and y from -25 to -15. Empty sizes count as zero and shrink the box to
    // the point 7,7,7.
    const struct
    {
        const char* szPosition;
        const char* szSize[3];
        float vMin[3];
        float vMax[3];
    } cases[] = {
        {"0,0,0", {"200", "100", "50"}, {-100, -50, -25}, {100, 50, 25}},
        {"1000,-20,5", {"10", "10", "10"}, {995, -25, 0}, {1005, -15, 10}},
        {"7,7,7", {"", "", ""}, {7, 7, 7}, {7, 7, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szPosition);
        auto* pTrigger =
            static_cast<TriggerBoxEntity_cl*>(LoadOne("TriggerBoxShape", {{"Position", c.szPosition},
                                                                          {"BoxSizeX", c.szSize[0]},
                                                                          {"BoxSizeY", c.szSize[1]},
                                                                          {"BoxSizeZ", c.szSize[2]}}));
        ASSERT_NE(pTrigger, nullptr);
        ASSERT_TRUE(pTrigger->IsOfType(&TriggerBoxEntity_cl::s_Type));
        EXPECT_FALSE(pTrigger->HasModel());
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(pTrigger->GetTriggerBox().min[i], c.vMin[i]) << i;
            EXPECT_FLOAT_EQ(pTrigger->GetTriggerBox().max[i], c.vMax[i]) << i;
        }
    }
}

TEST_F(EntityShapeFactoryTest, ObserverFlagsAndDestroyOnTriggerAreSet)
{
    // The flags are bits: 1 for the main camera, 2 for entities, and All is 1 + 2 = 3. The
    // lower-case "all" gives 3 as well, while an unknown or empty name gives 0.
    const struct
    {
        const char* szObservers;
        int iFlags;
    } cases[] = {{"MainCamera", 1}, {"Entities", 2}, {"All", 3}, {"all", 3}, {"Nobody", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szObservers);
        auto* pTrigger = static_cast<TriggerBoxEntity_cl*>(
            LoadOne("TriggerBoxShape", {{"ObserverFlags", c.szObservers}, {"DestroyOnTrigger", "true"}}));
        ASSERT_NE(pTrigger, nullptr);
        EXPECT_EQ(pTrigger->GetObserverFlags(), c.iFlags);
        EXPECT_TRUE(pTrigger->GetDestroyOnTrigger());
    }
}

TEST_F(EntityShapeFactoryTest, TriggerLinksJoinTheBoxsSourceToTheTargetShapesComponent)
{
    const std::string door =
        Shape("EntityShape", {{"UniqueID", "2"}, {"EntityClass", "PrefabTestEntity"}},
              "<component class=\"VisTriggerTargetComponent_cl\" paramstring=\"ComponentID=Open;\" />");
    // Three links, of which only the first can join. The second names a target, "Shut", that the
    // door has no component for, and the third runs backwards from a target to a source.
    ASSERT_TRUE(
        LoadPrefab(Shape("TriggerBoxShape", {{"UniqueID", "1"}}) + door +
                   "<link sourceshape=\"1\" targetshape=\"2\" source=\"OnObjectEnter\" target=\"Open\" />"
                   "<link sourceshape=\"1\" targetshape=\"2\" source=\"OnObjectLeave\" target=\"Shut\" />"
                   "<link sourceshape=\"2\" targetshape=\"1\" source=\"Open\" target=\"OnObjectLeave\" />"));
    auto* pTrigger = ObjectAs<TriggerBoxEntity_cl>(1);
    auto* pDoor = ObjectAs<PrefabTestEntity>(2);
    ASSERT_NE(pTrigger, nullptr);
    ASSERT_NE(pDoor, nullptr);
    auto* pEnter = static_cast<VisTriggerBaseComponent_cl*>(pTrigger->FindComponentByID("OnObjectEnter"));
    auto* pLeave = static_cast<VisTriggerBaseComponent_cl*>(pTrigger->FindComponentByID("OnObjectLeave"));
    auto* pOpen = pDoor->FindComponent<VisTriggerTargetComponent_cl>();
    EXPECT_TRUE(pEnter->IsLinkedTo(pOpen));
    // OnObjectLeave is named by both refused links, so zero here covers the two of them.
    EXPECT_EQ(pLeave->GetLinkCount(), 0);
    // Linking is recorded at both ends: the target counts the one link from OnObjectEnter and
    // nothing from the reversed one.
    EXPECT_EQ(pOpen->GetLinkCount(), 1);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(EntityShapeFactoryTest, ACubeMapTakesItsKeyScheduleAndClipPlanes)
{
    // UpdateCount is given as -1 to show that a negative count passes through unchanged and is not
    // clamped to zero.
    auto* pCubemap = static_cast<CubeMapHandle_cl*>(LoadOne("CubemapShape", {{"Key", "<cubemap>"},
                                                                             {"EdgeSize", "256"},
                                                                             {"UpdateCount", "-1"},
                                                                             {"UpdateInterval", "0.5"},
                                                                             {"NearClipDistance", "10"},
                                                                             {"FarClipDistance", "8000"},
                                                                             {"ContinuousUpdate", "true"},
                                                                             {"AutoGenerateMipmaps", "true"},
                                                                             {"NumBlurPasses", "2"},
                                                                             {"RenderFilterMask", "5"},
                                                                             {"Position", "0,0,250"},
                                                                             {"SaveOnExport", "true"}}));
    ASSERT_NE(pCubemap, nullptr);
    ASSERT_TRUE(pCubemap->IsOfType(&CubeMapHandle_cl::s_Type));
    EXPECT_EQ(pCubemap->GetCubemapKey(), "<cubemap>");
    EXPECT_EQ(pCubemap->GetEdgeSize(), 256);
    EXPECT_EQ(pCubemap->GetUpdateCount(), -1);
    EXPECT_FLOAT_EQ(pCubemap->GetUpdateInterval(), 0.5f);
    EXPECT_FLOAT_EQ(pCubemap->GetNearClipDistance(), 10.0f);
    EXPECT_FLOAT_EQ(pCubemap->GetFarClipPlane(), 8000.0f);
    // FarClipDistance is also the entity's own, taken from the entity properties.
    EXPECT_FLOAT_EQ(pCubemap->GetFarClipDistance(), 8000.0f);
    EXPECT_TRUE(pCubemap->GetContinuousUpdate());
    EXPECT_TRUE(pCubemap->GetAutoGenMipMaps());
    EXPECT_EQ(pCubemap->GetBlurPasses(), 2);
    EXPECT_EQ(pCubemap->GetRenderFilterMask(), 5u);
    EXPECT_FLOAT_EQ(pCubemap->GetPosition()[2], 250.0f);
}

} // namespace
