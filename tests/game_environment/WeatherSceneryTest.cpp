// The weather's part in the scenery: every tree, bush and flower gets a vegetation component and
// every "rainbox" entity a rain box, once however often the zones load; the vegetation's wind
// grows with the storm and comes back to its calm strength in one step when the storm is over.
#include "WeatherTestSupport.h"

#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "game/environment/RainExclusion.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/RainBoxComponent.h"
#include "game/gameplay/VegetationComponent.h"

namespace {

// Builds small scenes by hand, has the weather attach its components, and reads the results back
// from shader passes and component lists. For the wind, a test writes the storm strength into the
// weather, and ComponentFrame then lets the vegetation components carry it into the passes. A calm
// wind must be in the passes before the components arrive, as they scale from the value they find.
constexpr float CALM_WIND = 2.0f;

class WeatherScenery : public WeatherTest
{
protected:
    // Entities go first, so that they and their components are gone before the base fixture takes
    // the rest down.
    void TearDown() override
    {
        VisEntityManager::Instance().RemoveAll();
        WeatherTest::TearDown();
    }

    VisStaticMeshInstance_cl* MakeTree(const char* szKey = "tree",
                                       const char* szEffect = VegetationComponent::WIND_EFFECT)
    {
        VisStaticMeshInstance_cl* pMesh = MakeMesh(szKey, szEffect);
        const float calm[4] = {CALM_WIND, 0, 0, 0};
        // Every pass of the technique gets the calm wind in the first of the parameter's four
        // values, the one the tests read back.
        VCompiledTechnique* pTechnique = pMesh->GetMesh()->GetSubmeshSurface(0)->GetTechnique();
        for (int p = 0; p < pTechnique->GetPassCount(); ++p)
            pTechnique->GetPass(p)->SetParameter(VegetationComponent::WIND_PARAMETER, calm);
        return pMesh;
    }
    static float Wind(VisStaticMeshInstance_cl* pMesh, int iPass = 0)
    {
        return PassValue(pMesh, VegetationComponent::WIND_PARAMETER, iPass);
    }
    static void ComponentFrame()
    {
        // The event goes to the component manager alone. The weather isn't stepped, so the storm
        // strength stays exactly as the test wrote it.
        IVisCallbackDataObject_cl data(&VisEngineEvents::OnUpdateSceneFinished);
        ComponentManager::Instance().OnHandleCallback(&data);
    }
};

TEST_F(WeatherScenery, TreesBushesAndFlowersGetOneVegetationComponentEach)
{
    // The capital in "Bush" shows that keys are matched without regard to case.
    VisStaticMeshInstance_cl* planted[] = {MakeTree("tree"), MakeTree("Bush"), MakeTree("flower")};
    VisStaticMeshInstance_cl* street = MakeTree("street");
    Weather().AddVegetationComponents();
    // The second call stands for another zone load and must find the components already there.
    Weather().AddVegetationComponents();
    for (VisStaticMeshInstance_cl* pMesh : planted) {
        SCOPED_TRACE(pMesh->GetObjectKey());
        EXPECT_EQ(pMesh->GetComponentCount(), 1);
        EXPECT_NE(pMesh->FindComponent<VegetationComponent>(), nullptr);
    }
    EXPECT_EQ(street->GetComponentCount(), 0);
}

TEST_F(WeatherScenery, TheStormScalesTheWindOfTheWindPassesOnly)
{
    struct Case
    {
        float storm;
        float wind;
    };
    // One tree runs through the cases in order, so each starts from the wind of the one before.
    // After 3.0 the strength 1.2 must give 1.2 * 2 = 2.4, which holds only if the scaling starts
    // from the calm wind, not from the 6.0 in the pass.
    const Case cases[] = {{1.0f, CALM_WIND},
                          {1.5f, 1.5f * CALM_WIND},
                          {3.0f, 3.0f * CALM_WIND},
                          {1.2f, 1.2f * CALM_WIND},
                          {1.0f, CALM_WIND}};
    VisStaticMeshInstance_cl* tree = MakeTree();
    // The bush carries the same wind parameter under another effect, so its value staying at 2
    // shows that the effect decides.
    VisStaticMeshInstance_cl* bush = MakeTree("bush", "DeferredVegetationEntity");
    Weather().AddVegetationComponents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storm);
        Weather().m_fStormStrength = c.storm;
        ComponentFrame();
        for (int pass : {0, 1})
            EXPECT_FLOAT_EQ(Wind(tree, pass), c.wind);
        EXPECT_FLOAT_EQ(Wind(bush), CALM_WIND);
    }
    // Back at strength 1 the component also has to count its wind as inactive.
    EXPECT_FALSE(tree->FindComponent<VegetationComponent>()->m_bWindActive);
}

TEST_F(WeatherScenery, TheCalmWindIsTheOneBeforeAnyStormEvenForASharedPass)
{
    VisStaticMeshInstance_cl* tree = MakeTree();
    Weather().AddVegetationComponents();
    Weather().m_fStormStrength = 2.0f;
    ComponentFrame();
    // A second tree drawn with the same technique comes in while the wind is scaled.
    VisStaticMeshInstance_cl* twin = tree->GetMesh()->CreateInstance(VisMatrix3x3(), tree->GetPosition());
    // The twin needs the key to be taken for a tree. Its shared pass already reads 4.0: taken as
    // the calm wind, that would give 8.0 in the storm and leave 4.0 after it.
    twin->SetObjectKey("tree");
    Weather().AddVegetationComponents();
    ComponentFrame();
    EXPECT_FLOAT_EQ(Wind(tree), 2.0f * CALM_WIND);
    Weather().m_fStormStrength = 1.0f;
    ComponentFrame();
    EXPECT_FLOAT_EQ(Wind(tree), CALM_WIND);
}

TEST_F(WeatherScenery, RainBoxEntitiesBecomeRainFreeVolumesOnce)
{
    const float position[3] = {0, 0, 0};
    VisEntityManager& entities = VisEntityManager::Instance();
    VisBaseEntity_cl* stop = entities.CreateEntity(TriggerBoxEntity_cl::s_Type.m_szName, position);
    // Both entities have the same type and place, so the key alone, in any case, makes a rain box.
    stop->SetObjectKey("RainBox");
    VisBaseEntity_cl* other = entities.CreateEntity(TriggerBoxEntity_cl::s_Type.m_szName, position);
    Weather().AddRainBoxComponents();
    Weather().AddRainBoxComponents();
    EXPECT_NE(stop->FindComponent<RainBoxComponent>(), nullptr);
    EXPECT_EQ(other->FindComponent<RainBoxComponent>(), nullptr);
    // A second rain box would have registered a second volume.
    ASSERT_EQ(Weather().m_RainExclusions.size(), 1u);
    EXPECT_EQ(Weather().m_RainExclusions.front()->GetOwner(), stop);
}

} // namespace
