/*
 * Checks how shapes described in a prefab turn into engine objects, and which values they end up
 * with. A test builds the prefab text from a shape class and pairs of property names and values,
 * loads it, and inspects the object at the shape's place in the loader's list. The first shape of
 * the text sits at index 1, so a prefab with one shape gives a count of two. Shapes that make no
 * object can still hold a place in that list, which is why several tests check the count as well
 * as the null object. Many tests run a table of cases, each loading a fresh prefab.
 */
#include "PrefabTestSupport.h"

#include "engine/core/VCompiledEffect.h"
#include "engine/core/VShaderLibraryManager.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/effects/ClothEntity_cl.h"
#include "engine/effects/VProjectedWallmark.h"
#include "engine/effects/VisClothMesh_cl.h"
#include "engine/effects/VisMirror_cl.h"
#include "engine/effects/VisParticleAffectorCyclone_cl.h"
#include "engine/effects/VisParticleAffectorFan_cl.h"
#include "engine/effects/VisParticleAffectorGravityPoint_cl.h"
#include "engine/effects/VisParticleConstraintAABox_cl.h"
#include "engine/effects/VisParticleConstraintGroundPlane_cl.h"
#include "engine/effects/VisParticleConstraintInfCylinder_cl.h"
#include "engine/effects/VisParticleConstraintPlane_cl.h"
#include "engine/effects/VisParticleConstraintPoint_cl.h"
#include "engine/effects/VisParticleConstraintSphere_cl.h"
#include "engine/effects/VisParticleEffectFile_cl.h"
#include "engine/effects/VisParticleEffect_cl.h"
#include "engine/effects/VisPath_cl.h"
#include "engine/effects/VolumetricShadowCone_cl.h"

#include <cmath>
#include <string>

namespace {

using Properties = std::vector<std::pair<std::string, std::string>>;

// Adds a shortcut for prefabs with a single shape to the shared prefab fixture. Tests that need
// several shapes, nested shapes or links call LoadPrefab themselves.
class ShapeFactoryTest : public PrefabTest
{
protected:
    void TearDown() override
    {
        // Loading a mirror can pull in a shader library, which stays in a global manager. Without
        // unloading it here, a later check that a library is loaded could pass because of an
        // earlier test.
        VShaderLibraryManager::Instance().UnloadAllLibraries();
        PrefabTest::TearDown();
    }
    // Builds the markup for one shape, loads it and returns the object at index 1, or null when
    // the shape made none. A failed load is reported with EXPECT because the ASSERT macros return
    // without a value and so do not compile in a function that returns one; callers therefore test
    // the pointer before using it. Each call puts a new object at index 1, so the tests finish
    // with one result before loading the next.
    template <class T> T* LoadOne(const char* szClass, const Properties& properties)
    {
        EXPECT_TRUE(LoadPrefab(Shape(szClass, properties)));
        return ObjectAs<T>(1);
    }
};

TEST_F(ShapeFactoryTest, TheLightTypeComesFromItsNameIgnoringCase)
{
    // The expected types are plain numbers, so renumbering the engine's constants would fail here.
    // An unknown name such as Ambient and an empty value both fall back to 1, the point light. The
    // property left out altogether is a separate case, loaded after the loop.
    const struct
    {
        const char* szType;
        int iType;
    } cases[] = {{"Spotlight", 5}, {"spotlight", 5}, {"Directional", 3}, {"DIRECTIONAL", 3},
                 {"Point", 1},     {"", 1},          {"Ambient", 1}};
    for (const auto& c : cases) {
        // Adds the case to any failure message inside the loop, as the line number alone would not
        // tell which row failed.
        SCOPED_TRACE(c.szType);
        auto* pLight = LoadOne<VisLightSource_cl>("DynLightShape", {{"LightType", c.szType}});
        ASSERT_NE(pLight, nullptr);
        EXPECT_EQ(pLight->GetType(), c.iType);
    }
    auto* pPlain = LoadOne<VisLightSource_cl>("DynLightShape", {});
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(pPlain->GetType(), VisLightSource_cl::TYPE_POINT);
}

TEST_F(ShapeFactoryTest, AHiddenLightHasNoMultiplier)
{
    // Hiding works through the multiplier: the light object still exists, but its 2.5 is replaced
    // by 0. An empty Visible counts as visible, so the default is true, and both FALSE in capitals
    // and 0 are read as false.
    const struct
    {
        const char* szVisible;
        float fMultiplier;
    } cases[] = {{"true", 2.5f}, {"FALSE", 0.0f}, {"0", 0.0f}, {"", 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szVisible);
        auto* pLight =
            LoadOne<VisLightSource_cl>("DynLightShape", {{"Multiplier", "2.5"}, {"Visible", c.szVisible}});
        ASSERT_NE(pLight, nullptr);
        EXPECT_FLOAT_EQ(pLight->GetMultiplier(), c.fMultiplier);
    }
}

TEST_F(ShapeFactoryTest, ALightIsStaticWhenExportedOrMarkedStatic)
{
    // Either property alone is enough, as the first two rows show by setting one true and the
    // other false. Empty values count as false, so a light is dynamic by default.
    const struct
    {
        const char* szExport;
        const char* szStatic;
        bool bStatic;
    } cases[] = {
        {"true", "false", true}, {"false", "true", true}, {"false", "false", false}, {"", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szExport) + "/" + c.szStatic);
        auto* pLight = LoadOne<VisLightSource_cl>("DynLightShape",
                                                  {{"ExportAsStatic", c.szExport}, {"IsStatic", c.szStatic}});
        ASSERT_NE(pLight, nullptr);
        EXPECT_EQ(pLight->IsStatic(), c.bStatic);
    }
}

// The mask -1 is read as a signed number and kept as 32 set bits, 0xFFFFFFFF. Colour animation has
// no switch of its own among these properties: naming a curve turns it on, and the second light,
// which names none, has it off.
TEST_F(ShapeFactoryTest, ALightTakesItsMasksShadowsAnimationAndCorona)
{
    auto* pLight = LoadOne<VisLightSource_cl>("DynLightShape", {{"WorldInfluenceMask", "5"},
                                                                {"ObjectInfluenceMask", "-1"},
                                                                {"CastWorldShadows", "true"},
                                                                {"CastModelShadows", "false"},
                                                                {"AnimationCurve", "Flicker"},
                                                                {"AnimationTiming", "2"},
                                                                {"AnimationPhase", "0.25"},
                                                                {"CoronaTexture", "Textures\\Corona.png"},
                                                                {"Position", "10,20,30"},
                                                                {"ObjectKey", "lamp"}});
    ASSERT_NE(pLight, nullptr);
    EXPECT_EQ(pLight->GetWorldInfluenceBitMask(), 5u);
    EXPECT_EQ(pLight->GetObjectInfluenceBitMask(), 0xFFFFFFFFu);
    EXPECT_TRUE(pLight->GetCastWorldShadows());
    EXPECT_FALSE(pLight->GetCastModelShadows());
    EXPECT_TRUE(pLight->AreColorAnimationsEnabled());
    EXPECT_EQ(pLight->GetAnimationCurve(), "Flicker");
    EXPECT_FLOAT_EQ(pLight->GetAnimationTiming(), 2.0f);
    EXPECT_FLOAT_EQ(pLight->GetAnimationPhase(), 0.25f);
    EXPECT_EQ(pLight->GetCoronaTexture(), "Textures\\Corona.png");
    EXPECT_FLOAT_EQ(pLight->GetPosition()[2], 30.0f);
    EXPECT_STREQ(pLight->GetObjectKey(), "lamp");
    // The key was given as "lamp" and is looked up as "LAMP", so this search ignores case. It has
    // to run before the next load puts another light in place of this one.
    EXPECT_EQ(VisSceneElementManager::Instance().FindElementByKey(&VisLightSource_cl::s_Type, "LAMP", true),
              pLight);

    // "Default" is a reserved word for the corona texture, not a file name, and leaves the texture
    // name empty. This light also shows that the world mask is 0 when the property is missing.
    auto* pPlain = LoadOne<VisLightSource_cl>("DynLightShape", {{"CoronaTexture", "Default"}});
    ASSERT_NE(pPlain, nullptr);
    EXPECT_FALSE(pPlain->AreColorAnimationsEnabled());
    EXPECT_EQ(pPlain->GetCoronaTexture(), "");
    EXPECT_EQ(pPlain->GetWorldInfluenceBitMask(), 0u);
}

// No LightType is given, so this is a point light, yet it still stores the spot angle and the
// projected texture. These values are taken over whatever the type. A colour written with three
// components gets an alpha of 255.
TEST_F(ShapeFactoryTest, ALightsColourAttenuationAndSpotComeFromItsProperties)
{
    auto* pLight = LoadOne<VisLightSource_cl>("DynLightShape", {{"LightColor", "255,128,0"},
                                                                {"SpotAngle", "45"},
                                                                {"ProjectedTexture", "Textures\\Grille.png"},
                                                                {"Radius", "1500"},
                                                                {"EnableCorona", "true"},
                                                                {"EnableLensFlares", "true"}});
    ASSERT_NE(pLight, nullptr);
    EXPECT_EQ(pLight->GetColor(), VColorRef(255, 128, 0, 255));
    EXPECT_FLOAT_EQ(pLight->GetProjectionAngle(), 45.0f);
    EXPECT_EQ(pLight->GetProjectionTexture(), "Textures\\Grille.png");
    EXPECT_FLOAT_EQ(pLight->GetRadius(), 1500.0f);
    EXPECT_TRUE(pLight->GetFlag_Corona());
    EXPECT_TRUE(pLight->GetFlag_LensFlares());

    // The curve name selects one of four texture files, ignoring case. A name outside the known
    // set, here Cubic, gets the linear texture.
    const struct
    {
        const char* szCurve;
        const char* szTexture;
    } cases[] = {{"Smooth", "atten\\smooth.dds"}, {"Square", "atten\\square.dds"},
                 {"Quad", "atten\\quad.dds"},     {"quad", "atten\\quad.dds"},
                 {"Linear", "atten\\linear.dds"}, {"Cubic", "atten\\linear.dds"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCurve);
        auto* pCurved = LoadOne<VisLightSource_cl>("DynLightShape", {{"LightAttenuationCurve", c.szCurve}});
        ASSERT_NE(pCurved, nullptr);
        EXPECT_EQ(pCurved->GetAttenuationTexture(), c.szTexture);
    }
}

// Two classes can come out of this one shape class: the plain cone, or the shadow cone derived
// from it. The first row sets all three values, and the next three each put one of them to zero.
// The row with -256 shows that the test is for greater than zero and not just for non-zero.
TEST_F(ShapeFactoryTest, AConeIsShadowedOnlyWhenAllThreeShadowSettingsArePositive)
{
    const struct
    {
        const char* szResolution;
        const char* szWorldMask;
        const char* szEntityMask;
        bool bShadowed;
    } cases[] = {
        {"256", "1", "4", true}, {"256", "1", "0", false},  {"256", "0", "4", false},
        {"0", "1", "4", false},  {"-256", "1", "4", false}, {"", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szResolution) + "," + c.szWorldMask + "," + c.szEntityMask);
        auto* pCone =
            LoadOne<VolumetricCone_cl>("VolumetricConeShape", {{"ShadowmapResolution", c.szResolution},
                                                               {"DynamicShadowsWorldMask", c.szWorldMask},
                                                               {"DynamicShadowsEntityMask", c.szEntityMask},
                                                               {"VisibleBitmask", "3"}});
        ASSERT_NE(pCone, nullptr);
        EXPECT_TRUE(pCone->IsActive());
        EXPECT_TRUE(pCone->IsVisibilityObjectActive());
        // The object is loaded as the base class, so its real type has to be asked for before the
        // cast. The shadow getters exist on the derived class.
        auto* pShadowed = pCone->IsOfType(&VolumetricShadowCone_cl::s_Type)
                              ? static_cast<VolumetricShadowCone_cl*>(pCone)
                              : nullptr;
        ASSERT_EQ(pShadowed != nullptr, c.bShadowed);
        if (pShadowed) {
            // The entity mask of 4 becomes the render filter of the shadow map. The VisibleBitmask
            // of 3 reaches the plain cone but not the shadowed one, which keeps all 32 bits set.
            EXPECT_EQ(pShadowed->GetShadowMapResolution(), 256);
            EXPECT_EQ(pShadowed->GetRenderFilterMask(), 4u);
            EXPECT_TRUE(pShadowed->IsShadowMapUpdatePending());
            EXPECT_EQ(pCone->GetVisibleBitmask(), 0xFFFFFFFFu);
        } else {
            EXPECT_EQ(pCone->GetVisibleBitmask(), 3u);
        }
    }
}

// One ConeAngle sets both the x and the y angle. The Scaling of 3 in the properties has no effect
// here: the length stays 400 and the start size 20. The alpha of 10 in the colour is dropped in
// favour of 255.
TEST_F(ShapeFactoryTest, AConesAngleColourAndSizeShapeIt)
{
    auto* pCone = LoadOne<VolumetricCone_cl>("VolumetricConeShape", {{"ConeAngle", "60"},
                                                                     {"LightColor", "200,100,50,10"},
                                                                     {"Density", "0.5"},
                                                                     {"Length", "400"},
                                                                     {"StartSize", "20"},
                                                                     {"StartDistance", "15"},
                                                                     {"Scaling", "3,3,3"}});
    ASSERT_NE(pCone, nullptr);
    EXPECT_FLOAT_EQ(pCone->GetConeAngleX(), 60.0f);
    EXPECT_FLOAT_EQ(pCone->GetConeAngleY(), 60.0f);
    // The opening factor is the width gained per unit of length, twice the tangent of half the
    // angle: 2 * tan(30 degrees) is about 1.1547.
    EXPECT_NEAR(pCone->GetOpeningFactor(), 2.0f * std::tan(30.0f * 3.14159265f / 180.0f), 1e-5f);
    EXPECT_EQ(pCone->GetColor(), VColorRef(200, 100, 50, 255));
    EXPECT_FLOAT_EQ(pCone->GetDensity(), 0.5f);
    EXPECT_FLOAT_EQ(pCone->GetLength(), 400.0f);
    EXPECT_FLOAT_EQ(pCone->GetStartSize(), 20.0f);
    EXPECT_FLOAT_EQ(pCone->GetStartDistance(), 15.0f);
    // Every change of shape rebuilt it; the last rebuild saw all of them.
    EXPECT_EQ(pCone->GetRebuildCount(), 4);
    // 20 + 400 * 1.1547 gives an end size of about 481.88. It would differ if the length or the
    // start size had been set without a rebuild after it.
    EXPECT_NEAR(pCone->GetEndSize(), 20.0f + 400.0f * pCone->GetOpeningFactor(), 1e-3f);
}

// A particle effect has a single scaling factor, so the three components are averaged: 3,3,0 gives
// (3 + 3 + 0) / 3 = 2. That row would give 3 if just the x component or the largest one were used.
// An empty value means a factor of 1, not 0.
TEST_F(ShapeFactoryTest, AParticleEffectIsPlacedTurnedAndScaledByTheMeanScaling)
{
    const struct
    {
        const char* szScaling;
        float fScaling;
    } cases[] = {{"3,3,0", 2.0f}, {"1,1,1", 1.0f}, {"2,2,2", 2.0f}, {"", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szScaling);
        auto* pEffect =
            LoadOne<VisParticleEffect_cl>("ParticleGroupShape", {{"EffectFile", "Particles\\Exhaust.xml"},
                                                                 {"Scaling", c.szScaling},
                                                                 {"Position", "1,2,3"},
                                                                 {"Orientation", "90,0,0"}});
        ASSERT_NE(pEffect, nullptr);
        EXPECT_NEAR(pEffect->GetScaling(), c.fScaling, 1e-5f);
        EXPECT_FLOAT_EQ(pEffect->GetPosition()[0], 1.0f);
        float euler[3];
        pEffect->GetOrientation(euler);
        EXPECT_NEAR(euler[0], 90.0f, 1e-3f);
        EXPECT_EQ(pEffect->GetLayerCount(), 2);
    }
}

TEST_F(ShapeFactoryTest, AParticleEffectTakesItsStatesAndVisibility)
{
    // The file is named in a different case from the other tests and still loads, so effect paths
    // are matched without regard to case. Paused and Halted are separate states and can both be
    // set. The alpha of 4 in the ambient colour is kept, unlike the alpha of a cone's colour. An
    // invisible effect still exists, with a visibility mask of 0.
    auto* pEffect =
        LoadOne<VisParticleEffect_cl>("ParticleGroupShape", {{"EffectFile", "particles\\EXHAUST.xml"},
                                                             {"Paused", "true"},
                                                             {"Halted", "true"},
                                                             {"AmbientColor", "1,2,3,4"},
                                                             {"Visible", "false"},
                                                             {"ObjectKey", "exhaust"}});
    ASSERT_NE(pEffect, nullptr);
    EXPECT_TRUE(pEffect->IsPaused());
    EXPECT_TRUE(pEffect->IsHalted());
    EXPECT_EQ(pEffect->GetAmbientColor(), VColorRef(1, 2, 3, 4));
    EXPECT_EQ(pEffect->GetVisibleBitmask(), 0u);
    EXPECT_STREQ(pEffect->GetObjectKey(), "exhaust");
}

// The list covers an absent file, an effect file with the wrong root, a file of another kind and
// an empty name. The load of the prefab as a whole still succeeds, and the shape keeps its place
// in the list with a null object. No half-built effect may stay registered, hence the element
// count of 0, and no warning is given.
TEST_F(ShapeFactoryTest, AnEffectFileThatDoesNotLoadMakesNothing)
{
    const char* const files[] = {"Particles\\Missing.xml", "Particles\\WrongRoot.xml", "Bus.prefab", ""};
    for (const char* szFile : files) {
        SCOPED_TRACE(szFile);
        EXPECT_EQ(LoadOne<VisParticleEffect_cl>("ParticleGroupShape", {{"EffectFile", szFile}}), nullptr);
        EXPECT_EQ(m_loader.GetShapeCount(), 2);
    }
    EXPECT_EQ(ElementCount(), 0);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(ShapeFactoryTest, EachConstraintTypeMakesItsEngineConstraint)
{
    // The three axis names share one cylinder class, which tells them apart by an axis number.
    // Unknown and empty names have no class, and their shape stays in the list without an object.
    const struct
    {
        const char* szType;
        const VType* pType;
    } cases[] = {
        {"AABox", &VisParticleConstraintAABox_cl::s_Type},
        {"Cyclone", &VisParticleAffectorCyclone_cl::s_Type},
        {"Fan", &VisParticleAffectorFan_cl::s_Type},
        {"GravityPoint", &VisParticleAffectorGravityPoint_cl::s_Type},
        {"GroundPlane", &VisParticleConstraintGroundPlane_cl::s_Type},
        {"groundplane", &VisParticleConstraintGroundPlane_cl::s_Type},
        {"Plane", &VisParticleConstraintPlane_cl::s_Type},
        {"Point", &VisParticleConstraintPoint_cl::s_Type},
        {"Sphere", &VisParticleConstraintSphere_cl::s_Type},
        {"XAxis", &VisParticleConstraintInfCylinder_cl::s_Type},
        {"YAxis", &VisParticleConstraintInfCylinder_cl::s_Type},
        {"ZAxis", &VisParticleConstraintInfCylinder_cl::s_Type},
        {"Tornado", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szType);
        ASSERT_TRUE(
            LoadPrefab(Shape("ConstraintShape", {{"ConstraintType", c.szType}, {"ReflectionNoise", "0.5"}})));
        ASSERT_EQ(m_loader.GetShapeCount(), 2);
        VTypedObject* pObject = Object(1);
        if (!c.pType) {
            EXPECT_EQ(pObject, nullptr);
            continue;
        }
        ASSERT_NE(pObject, nullptr);
        // Compares the exact type and not a base class, so a constraint made as a more general
        // class would fail.
        EXPECT_EQ(pObject->GetTypeId(), c.pType);
        EXPECT_FLOAT_EQ(static_cast<VisParticleConstraint_cl*>(pObject)->GetReflectionNoise(), 0.5f);
    }
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(ShapeFactoryTest, ConstraintsAreBuiltFromTheShapesTransformAndSettings)
{
    // One set of properties serves all types, each type picking out what it needs. Several values
    // therefore have more than one use: BoxSize is the extent of the box and also the size of the
    // plane.
    const Properties common = {
        {"Position", "100,200,300"}, {"Orientation", "90,0,0"}, {"OnCollide", "Destroy"},
        {"Persistance", "0.25"},     {"Radius", "50"},          {"Intensity", "7"},
        {"Inside", "true"},          {"BoxSize", "20,40,60"},   {"Length", "500"},
        {"ConeAngle", "35"},         {"Randomness", "0.3"}};
    // Copies the common properties, adds the type and loads the result. The casts at the calls are
    // not checked at run time, so the name passed and the class cast to must stay paired as in the
    // table of EachConstraintTypeMakesItsEngineConstraint.
    const auto load = [&](const char* szType) {
        Properties properties = common;
        properties.push_back({"ConstraintType", szType});
        EXPECT_TRUE(LoadPrefab(Shape("ConstraintShape", properties)));
        return static_cast<VisParticleConstraint_cl*>(Object(1));
    };

    auto* pBox = static_cast<VisParticleConstraintAABox_cl*>(load("AABox"));
    // The box is centred on the position: x starts at 100 - 20 / 2 = 90 and z ends at 300 + 60 / 2
    // = 330. The yaw of 90 is ignored, since turning the box would swap its x and y sizes and put
    // the start of x at 80.
    EXPECT_FLOAT_EQ(pBox->GetBox().min[0], 90.0f);
    EXPECT_FLOAT_EQ(pBox->GetBox().max[2], 330.0f);
    EXPECT_TRUE(pBox->IsInside());
    EXPECT_EQ(pBox->GetReflectBehaviour(), VisParticleConstraint_cl::DESTROY);
    EXPECT_FLOAT_EQ(pBox->GetPersistance(), 0.25f);

    auto* pCyclone = static_cast<VisParticleAffectorCyclone_cl*>(load("Cyclone"));
    EXPECT_NEAR(pCyclone->GetAxis()[1], 1.0f, 1e-5f); // yaw 90 turns forward to y
    EXPECT_FLOAT_EQ(pCyclone->GetRadius(), 50.0f);
    EXPECT_FLOAT_EQ(pCyclone->GetIntensity(), 7.0f);
    EXPECT_FLOAT_EQ(pCyclone->GetLength(), 500.0f);
    EXPECT_EQ(pCyclone->GetReflectBehaviour(), VisParticleConstraint_cl::DESTROY);
    EXPECT_FLOAT_EQ(pCyclone->GetPersistance(), 0.25f);

    auto* pFan = static_cast<VisParticleAffectorFan_cl*>(load("Fan"));
    EXPECT_FLOAT_EQ(pFan->GetConeAngle(), 35.0f);
    EXPECT_FLOAT_EQ(pFan->GetRandomness(), 0.3f);

    auto* pGround = static_cast<VisParticleConstraintGroundPlane_cl*>(load("GroundPlane"));
    // The ground plane keeps nothing of the position but its z.
    EXPECT_FLOAT_EQ(pGround->GetHeight(), 300.0f);

    auto* pPlane = static_cast<VisParticleConstraintPlane_cl*>(load("Plane"));
    // The normal is the shape's up direction, which a yaw leaves pointing along z. The distance is
    // the negated dot product of normal and position, so a plane 300 units up has a distance of
    // -300.
    EXPECT_NEAR(pPlane->GetNormal()[2], 1.0f, 1e-5f);
    EXPECT_NEAR(pPlane->GetDistance(), -300.0f, 1e-3f);
    EXPECT_FALSE(pPlane->HasInfiniteExtent());
    EXPECT_FLOAT_EQ(pPlane->GetPlaneSizeX(), 20.0f);
    EXPECT_FLOAT_EQ(pPlane->GetPlaneSizeY(), 40.0f);

    auto* pCylinder = static_cast<VisParticleConstraintInfCylinder_cl*>(load("YAxis"));
    // The axes are numbered from 0 for x, so YAxis gives 1.
    EXPECT_EQ(pCylinder->GetAxis(), 1);
    EXPECT_TRUE(pCylinder->IsInside());
    EXPECT_FLOAT_EQ(pCylinder->GetPosition()[1], 200.0f);
}

// A plane is finite when the x and y sizes are both greater than zero and InfiniteExtent is not
// set. The z size plays no part, as the first row has 0 there and is still finite. A zero or
// negative size, or no size at all, makes the plane infinite instead of empty.
TEST_F(ShapeFactoryTest, APlaneWithoutASizeIsInfinite)
{
    const struct
    {
        Properties properties;
        bool bInfinite;
    } cases[] = {
        {{{"BoxSize", "10,10,0"}}, false},
        {{{"BoxSize", "10,10,0"}, {"InfiniteExtent", "true"}}, true},
        {{{"BoxSize", "0,10,0"}}, true},
        {{{"BoxSize", "10,-1,0"}}, true},
        {{}, true},
    };
    for (const auto& c : cases) {
        // The table is const, so the type is added to a copy. The failure message prints the row
        // without it.
        Properties properties = c.properties;
        properties.push_back({"ConstraintType", "Plane"});
        ASSERT_TRUE(LoadPrefab(Shape("ConstraintShape", properties)));
        auto* pPlane = ObjectAs<VisParticleConstraintPlane_cl>(1);
        ASSERT_NE(pPlane, nullptr);
        EXPECT_EQ(pPlane->HasInfiniteExtent(), c.bInfinite) << testing::PrintToString(c.properties);
    }
}

TEST_F(ShapeFactoryTest, CollisionBehavioursFollowTheirNames)
{
    // Names are matched without regard to case. An unknown or empty name gives 0, which none of
    // the three known names uses.
    const struct
    {
        const char* szName;
        int iBehaviour;
    } cases[] = {{"Bounce", 1}, {"Glide", 2}, {"Destroy", 3}, {"bounce", 1}, {"Reflect", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        auto* pSphere = LoadOne<VisParticleConstraint_cl>(
            "ConstraintShape", {{"ConstraintType", "Sphere"}, {"OnCollide", c.szName}});
        ASSERT_NE(pSphere, nullptr);
        EXPECT_EQ(pSphere->GetReflectBehaviour(), c.iBehaviour);
    }
}

// The shapes carry ids 1 to 5 in the order of the text, so the id used in a link is also the index
// used to fetch the object. The links try the accepted targets, an entity as a target that takes
// no constraint, and one link in the wrong direction, from effect to constraint.
TEST_F(ShapeFactoryTest, ConstraintsLinkToParticleEffectsAndClothOnly)
{
    const std::string shapes =
        Shape("ConstraintShape", {{"UniqueID", "1"}, {"ConstraintType", "GroundPlane"}}) +
        Shape("ConstraintShape", {{"UniqueID", "2"}, {"ConstraintType", "Point"}, {"AffectBitmask", "4"}}) +
        Shape("ParticleGroupShape", {{"UniqueID", "3"}, {"EffectFile", "Particles\\Exhaust.xml"}}) +
        Shape("ClothObjectShape", {{"UniqueID", "4"}, {"ModelFile", "Models\\Flag.model"}}) +
        Shape("EntityShape", {{"UniqueID", "5"}, {"EntityClass", "PrefabTestEntity"}});
    ASSERT_TRUE(LoadPrefab(shapes +
                           "<link sourceshape=\"1\" targetshape=\"3\" />"
                           "<link sourceshape=\"2\" targetshape=\"3\" />" // affects no layer of the effect
                           "<link sourceshape=\"1\" targetshape=\"4\" />"
                           "<link sourceshape=\"2\" targetshape=\"4\" />"
                           "<link sourceshape=\"1\" targetshape=\"5\" />"
                           "<link sourceshape=\"3\" targetshape=\"1\" />"));
    auto* pGround = ObjectAs<VisParticleConstraint_cl>(1);
    auto* pEffect = ObjectAs<VisParticleEffect_cl>(3);
    auto* pCloth = ObjectAs<ClothEntity_cl>(4);
    ASSERT_NE(pEffect, nullptr);
    ASSERT_NE(pCloth, nullptr);
    // Three links touch the effect, and one counts. The second is refused by its mask, and the
    // reversed one from 3 to 1 adds nothing, or the ground plane would be listed twice.
    ASSERT_EQ(pEffect->GetConstraintCount(), 1);
    EXPECT_EQ(pEffect->GetConstraint(0), pGround);
    // The cloth takes both constraints, so the mask that kept the second one off the effect does
    // not keep it off the cloth. They are held by the cloth's mesh, not by the entity.
    EXPECT_EQ(pCloth->GetClothMesh()->GetConstraintCount(), 2);
    // A link to an ordinary entity is passed over without adding a component to it.
    EXPECT_EQ(ObjectAs<PrefabTestEntity>(5)->GetComponentCount(), 0);
}

TEST_F(ShapeFactoryTest, AWallmarkTakesItsTransformAnglesAndLook)
{
    auto* pWallmark = LoadOne<VProjectedWallmark>("ProjectorShape", {{"Position", "5,6,7"},
                                                                     {"Orientation", "0,90,0"},
                                                                     {"ConeAngleX", "30"},
                                                                     {"ConeAngleY", "20"},
                                                                     {"TextureFile", "Textures\\Dirt.png"},
                                                                     {"Length", "300"},
                                                                     {"FadeOutDistance", "2000"},
                                                                     {"Lightmapped", "true"},
                                                                     {"Intensity", "128"},
                                                                     {"Color", "10,20,30,255"},
                                                                     {"VisibleBitmask", "8"},
                                                                     {"ObjectKey", "dirt"}});
    ASSERT_NE(pWallmark, nullptr);
    EXPECT_FLOAT_EQ(pWallmark->GetPosition()[2], 7.0f);
    EXPECT_TRUE(pWallmark->GetRotationMatrix().IsNear(VisMath_cl::EulerToMatrix(0, 90, 0)));
    EXPECT_FLOAT_EQ(pWallmark->GetConeAngleX(), 30.0f);
    EXPECT_FLOAT_EQ(pWallmark->GetConeAngleY(), 20.0f);
    EXPECT_EQ(pWallmark->GetTexture(), "Textures\\Dirt.png");
    EXPECT_FLOAT_EQ(pWallmark->GetLength(), 300.0f);
    EXPECT_FLOAT_EQ(pWallmark->GetFadeOutRange(), 2000.0f);
    EXPECT_TRUE(pWallmark->IsLightmapped());
    // The colour keeps the alpha that carries the intensity.
    EXPECT_EQ(pWallmark->GetColor(), VColorRef(10, 20, 30, 128));
    EXPECT_EQ(pWallmark->GetIntensity(), 128);
    EXPECT_EQ(pWallmark->GetVisibleBitmask(), 8u);
    EXPECT_STREQ(pWallmark->GetObjectKey(), ""); // wallmarks take no key
}

// The numbers do not follow one after another: Modulate2x is 8, not 6. It is tried in three
// spellings to show that case is ignored for the digit-bearing name too. Unknown names give 0, the
// same as Opaque.
TEST_F(ShapeFactoryTest, WallmarkTransparencyFollowsItsNameInAnyCase)
{
    const struct
    {
        const char* szName;
        int iTransparency;
    } cases[] = {
        {"AlphaBlended", 2}, {"Modulate", 1},   {"Additive", 3},   {"AlphaTest", 4}, {"AddModulate", 5},
        {"Modulate2x", 8},   {"modulate2x", 8}, {"MODULATE2X", 8}, {"Opaque", 0},    {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        auto* pWallmark = LoadOne<VProjectedWallmark>("ProjectorShape", {{"Transparency", c.szName}});
        ASSERT_NE(pWallmark, nullptr);
        EXPECT_EQ(pWallmark->GetTransparency(), c.iTransparency);
    }
}

TEST_F(ShapeFactoryTest, AWallmarksIntensityStaysWithinAByte)
{
    // 900 does not fit in the alpha byte and is cut to 255. Plain truncation to eight bits would
    // give 132 and a half-transparent wallmark. The colour is given without an alpha here, so the
    // 255 must agree with the intensity.
    auto* pWallmark =
        LoadOne<VProjectedWallmark>("ProjectorShape", {{"Color", "1,2,3"}, {"Intensity", "900"}});
    ASSERT_NE(pWallmark, nullptr);
    EXPECT_EQ(pWallmark->GetIntensity(), 255);
    EXPECT_EQ(pWallmark->GetColor(), VColorRef(1, 2, 3, 255));
}

// The defaults are part of what a prefab may rely on, since a mirror can leave out everything but
// its position. Without a shader property there is no effect object, so GetEffect may be null and
// callers have to test it.
TEST_F(ShapeFactoryTest, AMirrorWithoutASizeIsAHundredSquare)
{
    auto* pMirror = LoadOne<VisMirror_cl>("MirrorShape", {{"Position", "1,2,3"}});
    ASSERT_NE(pMirror, nullptr);
    EXPECT_EQ(pMirror->GetResolution(), 512);
    EXPECT_FLOAT_EQ(pMirror->GetSizeX(), 100.0f);
    EXPECT_FLOAT_EQ(pMirror->GetSizeY(), 100.0f);
    EXPECT_FLOAT_EQ(pMirror->GetPosition()[0], 1.0f);
    EXPECT_EQ(pMirror->GetEffect(), nullptr);
}

TEST_F(ShapeFactoryTest, AMirrorTakesItsEffectModelAndClipping)
{
    // Reads the mirror from a prefab file, where it is the eighth shape. Adding or removing a
    // shape before it in that file would shift the index.
    ASSERT_TRUE(LoadFixture("Bus.prefab"));
    auto* pMirror = ObjectAs<VisMirror_cl>(8);
    ASSERT_NE(pMirror, nullptr);
    ASSERT_NE(pMirror->GetEffect(), nullptr);
    EXPECT_EQ(pMirror->GetEffect()->GetEffectName(), "SimpleMirror");
    EXPECT_EQ(pMirror->GetEffect()->GetParameterString(), "Tint=1,1,1");
    // Creating the effect also loads the library that holds it. The fixture unloads it again in
    // TearDown.
    EXPECT_TRUE(VShaderLibraryManager::Instance().IsLibraryLoaded("Shaders\\Mirror.ShaderLib"));
    EXPECT_STREQ(pMirror->GetObjectKey(), ""); // mirrors take no key
    EXPECT_FLOAT_EQ(pMirror->GetPosition()[1], 120.0f);

    // The second mirror sets what the first leaves alone. SizeX and SizeY differ from each other
    // and from the default of 100, so swapped or ignored sizes would show.
    auto* pOther = LoadOne<VisMirror_cl>("MirrorShape", {{"SizeX", "40"},
                                                         {"SizeY", "25"},
                                                         {"ModelFile", "Models\\MirrorGlass.model"},
                                                         {"FarClipDistance", "9000"},
                                                         {"ContextBitmask", "6"},
                                                         {"FovScale", "1.5"},
                                                         {"ObliqueClippingPlaneOffset", "2"}});
    ASSERT_NE(pOther, nullptr);
    EXPECT_FLOAT_EQ(pOther->GetSizeX(), 40.0f);
    EXPECT_FLOAT_EQ(pOther->GetSizeY(), 25.0f);
    EXPECT_EQ(pOther->GetModelFile(), "Models\\MirrorGlass.model");
    EXPECT_FLOAT_EQ(pOther->GetFarClipDistance(), 9000.0f);
    EXPECT_EQ(pOther->GetRenderFilterMask(), 6u);
    EXPECT_FLOAT_EQ(pOther->GetFovScale(), 1.5f);
    EXPECT_FLOAT_EQ(pOther->GetObliqueClippingPlaneOffset(), 2.0f);
}

// The markup is written out by hand because the effect is a property holding another property,
// which the flat list of names and values cannot express. Values such as light types ignore case,
// but this property name does not: in lower case it is passed over, the mirror is still made, and
// it has no effect.
TEST_F(ShapeFactoryTest, TheMirrorsShaderEffectPropertyIsNamedExactly)
{
    const std::string effect = "<property name=\"shadereffect\">"
                               "<property name=\"EffectName\" value=\"SimpleMirror\" /></property>";
    ASSERT_TRUE(LoadPrefab("<shape class=\"MirrorShape\">" + effect + "</shape>"));
    auto* pMirror = ObjectAs<VisMirror_cl>(1);
    ASSERT_NE(pMirror, nullptr);
    EXPECT_EQ(pMirror->GetEffect(), nullptr);
}

TEST_F(ShapeFactoryTest, APathIsEmptyAndOpenOrClosed)
{
    const struct
    {
        const char* szClosed;
        bool bClosed;
    } cases[] = {{"true", true}, {"false", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szClosed);
        auto* pPath = LoadOne<VisPath_cl>("PathShape", {{"Closed", c.szClosed}, {"ObjectKey", "route"}});
        ASSERT_NE(pPath, nullptr);
        EXPECT_EQ(pPath->IsClosed(), c.bClosed);
        EXPECT_EQ(pPath->GetPathNodeCount(), 0);
        // Room for nodes is set aside although the path has none yet. The check is for at least 4,
        // so a larger reserve would pass as well.
        EXPECT_GE(pPath->GetNodeCapacity(), 4);
        EXPECT_STREQ(pPath->GetObjectKey(), "route");
    }
}

// The node is nested inside the path through the third argument of Shape. It adds neither a node
// to the path nor a place in the list: the count of 2 is what a path alone would give. It is also
// accepted without a warning.
TEST_F(ShapeFactoryTest, PathNodesInAPrefabGiveThePathNothing)
{
    ASSERT_TRUE(LoadPrefab(Shape("PathShape", {}, Shape("PathNodeShape", {{"Position", "1,2,3"}}))));
    auto* pPath = ObjectAs<VisPath_cl>(1);
    ASSERT_NE(pPath, nullptr);
    EXPECT_EQ(pPath->GetPathNodeCount(), 0);
    EXPECT_EQ(m_loader.GetShapeCount(), 2);
    EXPECT_EQ(Warnings(), 0);
}

// The two shapes are treated differently. The anchor takes index 1 and keeps its id of 9 there,
// though it has no object, while the base shape takes no place, which leaves the count at 2.
TEST_F(ShapeFactoryTest, JointAnchorsAreAcceptedWithoutMakingAnything)
{
    ASSERT_TRUE(
        LoadPrefab(Shape("PhysXJointAnchorShape", {{"UniqueID", "9"}}) + Shape("PhysXJointBaseShape", {})));
    ASSERT_EQ(m_loader.GetShapeCount(), 2);
    EXPECT_EQ(Object(1), nullptr);
    EXPECT_EQ(m_loader.GetShapes()[1].m_iUniqueID, 9u);
    // Neither count can be negative, so a sum of 0 means that no element and no entity was made.
    EXPECT_EQ(ElementCount() + EntityCount(), 0);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(ShapeFactoryTest, AStaticMeshInstanceIsPlacedAndFiledIntoTheVisibilityZones)
{
    auto* pInstance =
        LoadOne<VisStaticMeshInstance_cl>("StaticMeshShape", {{"MeshFileName", "Meshes\\Stop.vmesh"},
                                                              {"Position", "10,20,30"},
                                                              {"Orientation", "90,0,0"},
                                                              {"SampleOfsZ", "50"},
                                                              {"CastStaticShadows", "true"},
                                                              {"CollisionBitmask", "65537"},
                                                              {"VisibleBitmask", "2"},
                                                              {"ObjectKey", "stop"}});
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->GetMesh()->GetFileName(), "Meshes\\Stop.vmesh");
    EXPECT_FLOAT_EQ(pInstance->GetPosition()[2], 30.0f);
    EXPECT_TRUE(pInstance->GetRotationMatrix().IsNear(VisMath_cl::EulerToMatrix(90, 0, 0)));
    // SampleOfsZ fills the z part of a vector of four, whose last part is 1.
    EXPECT_FLOAT_EQ(pInstance->GetLightGridSampleOffset()[2], 50.0f);
    EXPECT_FLOAT_EQ(pInstance->GetLightGridSampleOffset()[3], 1.0f);
    EXPECT_TRUE(pInstance->GetCastStaticShadows());
    // 65537 is 0x10001, and cutting it to 16 bits leaves 1.
    EXPECT_EQ(pInstance->GetCollisionBitmask(), 1u); // 16 bits
    // The mask of 2 and the key "stop" are in the prefab, but a static mesh instance takes
    // neither: it stays visible to all masks and has an empty key.
    EXPECT_EQ(pInstance->GetVisibleBitmask(), 0xFFFFFFFFu);
    EXPECT_STREQ(pInstance->GetObjectKey(), "");
    EXPECT_TRUE(pInstance->IsAssignedToVisibilityZones());
    EXPECT_TRUE(pInstance->GetBoundingBox().IsValid());
    // The box is in world space, starting at the x position of 10. It is worked out after the
    // instance has been placed, as filing it into the visibility zones needs its final position.
    EXPECT_FLOAT_EQ(pInstance->GetBoundingBox().min[0], 10.0f);
}

// The mesh is nested in an entity, so the entity has index 1 and the mesh index 2. Nesting affects
// the order in the list here but gives the instance no parent, so it would not move with the
// entity.
TEST_F(ShapeFactoryTest, AStaticMeshInstanceIsNeverAttachedToItsEnclosingShape)
{
    const std::string mesh = Shape("StaticMeshShape", {{"MeshFileName", "Meshes\\Stop.vmesh"}});
    ASSERT_TRUE(LoadPrefab(Shape("EntityShape", {{"EntityClass", "PrefabTestEntity"}}, mesh)));
    auto* pInstance = ObjectAs<VisStaticMeshInstance_cl>(2);
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->GetParent(), nullptr);
}

// A file that is absent and a property that is left out end the same way: a null object, no
// registered element and no warning. Code that reads the list has to expect null for such shapes.
TEST_F(ShapeFactoryTest, AMeshThatDoesNotLoadMakesNothing)
{
    EXPECT_EQ(
        LoadOne<VisStaticMeshInstance_cl>("StaticMeshShape", {{"MeshFileName", "Meshes\\Missing.vmesh"}}),
        nullptr);
    EXPECT_EQ(LoadOne<VisStaticMeshInstance_cl>("StaticMeshShape", {}), nullptr);
    EXPECT_EQ(ElementCount(), 0);
    EXPECT_EQ(Warnings(), 0);
}

} // namespace
