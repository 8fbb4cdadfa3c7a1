/*
 * Checks the manager's list of scene elements that are not entities, and the basic state of
 * lights, paths and mirrors. Create puts an element into the list, which holds one reference to
 * it; lookups by class and key search that list. Dispose or unloading the world gives the
 * reference back, after which an element exists only as long as someone else holds it. The manager
 * is a singleton, so the exact counts assume a list that is empty when a test starts.
 */
#include "SceneElementFixture.h"

#include "engine/core/VisEntityManager.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisWorld.h"
#include "engine/effects/VisMirror_cl.h"
#include "engine/effects/VisPath_cl.h"

#include <gtest/gtest.h>

namespace {

VisSceneElementManager& Elements()
{
    return VisSceneElementManager::Instance();
}

class SceneElementTest : public SceneElementFixture
{
};

TEST_F(SceneElementTest, ElementsAreListedInCreationOrderAndFoundByClass)
{
    auto* pLamp = Elements().Create<VisLightSource_cl>(VisLightSource_cl::TYPE_SPOTLIGHT, 2.0f);
    // Made between the two lights, so that the listing by class has something to leave out while
    // keeping the lights in order.
    auto* pMirror = Elements().Create<VisMirror_cl>(512);
    auto* pSun = Elements().Create<VisLightSource_cl>(VisLightSource_cl::TYPE_DIRECTIONAL, 1.0f);
    EXPECT_EQ(Elements().GetElementCount(), 3);
    EXPECT_EQ(Elements().GetElements().front(), pLamp);
    const std::vector<VisLightSource_cl*> lights = Elements().GetElementsOfType<VisLightSource_cl>();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0], pLamp);
    EXPECT_EQ(lights[1], pSun);
    EXPECT_EQ(Elements().GetElementsOfType<VisMirror_cl>().front(), pMirror);
    // Pins the number behind TYPE_SPOTLIGHT, which a comparison with the constant would not.
    EXPECT_EQ(pLamp->GetType(), 5);
    EXPECT_FLOAT_EQ(pLamp->GetMultiplier(), 2.0f);
}

TEST_F(SceneElementTest, ElementsAreFoundByKeyWithOrWithoutCase)
{
    auto* pWater = Elements().Create<VisMirror_cl>(512);
    pWater->SetObjectKey("Water");
    auto* pLight = Elements().Create<VisLightSource_cl>();
    pLight->SetObjectKey("water");
    // The last argument set to true ignores case. With false the mirror "Water" does not match,
    // and the light that does match is of the wrong class.
    EXPECT_EQ(Elements().FindElementByKey(&VisMirror_cl::s_Type, "water", true), pWater);
    EXPECT_EQ(Elements().FindElementByKey(&VisMirror_cl::s_Type, "water", false), nullptr);
    // A null type searches elements of every class. Case counts when the argument is left out, so
    // the light is found although the mirror was made first.
    EXPECT_EQ(Elements().FindElementByKey(nullptr, "water"), pLight);
    EXPECT_EQ(Elements().FindElementByKey(&VisPath_cl::s_Type, "Water", true), nullptr);
    EXPECT_EQ(Elements().FindElementByKey(nullptr, nullptr), nullptr);
}

TEST_F(SceneElementTest, AnElementOutlivesTheListWhileSomeoneHoldsIt)
{
    VSmartPtr<VisLightSource_cl> pKept = Elements().Create<VisLightSource_cl>();
    // One reference from the list and one from pKept.
    EXPECT_EQ(pKept->GetRefCount(), 2);
    pKept->Dispose();
    EXPECT_FALSE(Elements().Contains(pKept.GetPtr()));
    EXPECT_EQ(pKept->GetRefCount(), 1);
    // Removing an element that Dispose has already taken out reports false and must not release a
    // second reference.
    EXPECT_FALSE(Elements().Remove(pKept.GetPtr()));
    // Adding the same element twice lists it once, and adding null changes nothing.
    Elements().Add(pKept.GetPtr());
    Elements().Add(pKept.GetPtr());
    EXPECT_EQ(Elements().GetElementCount(), 1);
    Elements().Add(nullptr);
    EXPECT_EQ(Elements().GetElementCount(), 1);
}

TEST_F(SceneElementTest, UnloadingTheWorldReleasesEveryElement)
{
    VSmartPtr<VisLightSource_cl> pKept = Elements().Create<VisLightSource_cl>();
    Elements().Create<VisPath_cl>(4, true);
    Elements().Create<VisMirror_cl>(256);
    // Loading no world counts as success and empties the list; the light survives on the reference
    // held here.
    ASSERT_TRUE(VisWorld::LoadWorld(nullptr));
    EXPECT_EQ(Elements().GetElementCount(), 0);
    EXPECT_EQ(pKept->GetRefCount(), 1);
}

TEST_F(SceneElementTest, AnElementAttachedToAnEntityLetsGoWhenEitherGoes)
{
    const float origin[3] = {0, 0, 0};
    VisBaseEntity_cl* pBus = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", origin);
    auto* pHeadlight = Elements().Create<VisLightSource_cl>();
    pHeadlight->SetPosition(400, 0, 80);
    ASSERT_TRUE(pHeadlight->AttachToParent(pBus));
    // Attaching keeps the headlight where it is and stores its offset, so moving the bus by 100
    // takes it from x = 400 to 500.
    pBus->SetPosition(100, 0, 0);
    EXPECT_FLOAT_EQ(pHeadlight->GetPosition()[0], 500.0f);

    VSmartPtr<VisLightSource_cl> pKept = pHeadlight;
    // The child outlives its parent: it loses the link but stays at its last place in the world
    // instead of falling back to its offset.
    VisEntityManager::Instance().RemoveEntity(pBus);
    EXPECT_EQ(pHeadlight->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(pHeadlight->GetPosition()[0], 500.0f);

    VisBaseEntity_cl* pTram = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", origin);
    pHeadlight->AttachToParent(pTram);
    // Now the other way round. Dispose and clearing pKept drop the last two references, and the
    // destroyed light must have left the tram's list of children, or the tram would keep a
    // dangling pointer.
    pKept->Dispose();
    pKept = nullptr;
    EXPECT_TRUE(pTram->GetChildren().empty());
}

TEST_F(SceneElementTest, ALightKeepsWhatItIsGiven)
{
    auto* pLight = Elements().Create<VisLightSource_cl>();
    EXPECT_EQ(pLight->GetType(), VisLightSource_cl::TYPE_POINT);
    EXPECT_TRUE(pLight->IsEnabled());
    pLight->SetEnabled(false);
    EXPECT_FALSE(pLight->IsEnabled());
    pLight->SetLightInfluenceBitMasks(1, 2);
    pLight->SetFlag_CastShadows(false, true);
    // A null curve or texture reads back as an empty string, while the phase passed along with it
    // is still stored.
    pLight->SetAnimationCurve(nullptr, 1.0f, 0.5f);
    pLight->SetCoronaTexture(nullptr);
    EXPECT_EQ(pLight->GetWorldInfluenceBitMask(), 1u);
    EXPECT_EQ(pLight->GetObjectInfluenceBitMask(), 2u);
    EXPECT_FALSE(pLight->GetCastWorldShadows());
    EXPECT_TRUE(pLight->GetCastModelShadows());
    EXPECT_EQ(pLight->GetAnimationCurve(), "");
    EXPECT_FLOAT_EQ(pLight->GetAnimationPhase(), 0.5f);
    EXPECT_EQ(pLight->GetCoronaTexture(), "");
}

TEST_F(SceneElementTest, APathHoldsItsNodesInOrder)
{
    // A negative node count must do no harm: the path starts empty, as two added nodes give a
    // count of two.
    auto* pPath = Elements().Create<VisPath_cl>(-3, false);
    const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    pPath->AddPathNode(a);
    pPath->AddPathNode(b);
    ASSERT_EQ(pPath->GetPathNodeCount(), 2);
    EXPECT_FLOAT_EQ(pPath->GetPathNode(1)[0], 4.0f);
    EXPECT_EQ(pPath->GetPathNode(2), nullptr);
    EXPECT_EQ(pPath->GetPathNode(-1), nullptr);
    EXPECT_FALSE(pPath->IsClosed());
}

} // namespace

namespace {

// A mirror's box is its surface: level water gives a flat box at its height, an upright pane a
// box as tall as the pane.
TEST_F(SceneElementTest, AMirrorsBoxIsItsRectangleTurnedAndPlaced)
{
    auto* pMirror = Elements().Create<VisMirror_cl>(512);
    // Centred on its position, so 800 by 200 at (1000, 500) reaches from 600 to 1400 in x and from
    // 400 to 600 in y.
    pMirror->SetSize(800, 200);
    const float at[3] = {1000, 500, -20};
    pMirror->SetPosition(at);
    VisBoundingBox box = pMirror->GetBoundingBox();
    EXPECT_FLOAT_EQ(box.min[0], 600);
    EXPECT_FLOAT_EQ(box.max[0], 1400);
    EXPECT_FLOAT_EQ(box.min[1], 400);
    EXPECT_FLOAT_EQ(box.max[1], 600);
    EXPECT_FLOAT_EQ(box.min[2], -20);
    EXPECT_FLOAT_EQ(box.max[2], -20);
    // Stood up: its y axis along the world's z.
    VisMatrix3x3 upright;
    const float x[3] = {1, 0, 0}, z[3] = {0, 0, 1}, minusY[3] = {0, -1, 0};
    // The columns are where the mirror's own axes end up. The third has to be minus y, the cross
    // product of the first two, for the matrix to be a rotation and not a reflection.
    upright.SetColumn(0, x);
    upright.SetColumn(1, z);
    upright.SetColumn(2, minusY);
    pMirror->SetRotationMatrix(upright);
    box = pMirror->GetBoundingBox();
    // The 200 that lay along y now stand along z, 100 to either side of -20, and the box has
    // become flat in y.
    EXPECT_FLOAT_EQ(box.min[1], 500);
    EXPECT_FLOAT_EQ(box.max[1], 500);
    EXPECT_FLOAT_EQ(box.min[2], -120);
    EXPECT_FLOAT_EQ(box.max[2], 80);
}

} // namespace
