// The traffic lights: their lamps by type, the points they open and close, their set-up once
// their zone has loaded, and their record.
#include "game/population/TrafficController.h"

#include "engine/base/VArchive.h"
#include "engine/base/VFileManager.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "engine/effects/VisTriggerTargetComponent_cl.h"
#include "engine/effects/VolumetricCone_cl.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/TrafficManager.h"
#include "game/population/TrafficPhase.h"
#include "support/MessageCapture.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives traffic lights by hand and checks which lamps show and whether the path points they
// control are open. A test makes a light with its lamps as children, adds points that name the
// light's ID, and calls SetupLights, which must come after both because it collects them. From
// then on Step applies a given phase directly, while ThinkFunction takes the phase from the
// TrafficManager's clock and needs the light to be active. The later tests load the sample city's
// zone and look at the models of its lamps. Managers are shared by the process and emptied after
// each test.
const std::string kFixtures = std::string(SOLVARA_FIXTURES) + "/traffic/";
// Half a second is exact in binary, so adding it up meets times such as 27.0 without rounding
// error and the loops stop on the intended step.
constexpr float kStep = 0.5f;
using TC = TrafficController;

class TrafficLightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Directories left by another test would be searched too, so the list starts empty and
        // holds just these fixtures.
        VFileManager::Instance().RemoveAllDataDirectories();
        VFileManager::Instance().AddDataDirectory(kFixtures);
        VFileManager::Instance().AddDataDirectory(kFixtures + "Clock");
    }
    void TearDown() override
    {
        // Zones and entities go before the points, because a light keeps plain pointers to its
        // points in m_ControlledPoints. The debug flag is reset here as well, so a test that ends
        // early can't leave the drawing on.
        VisZoneResourceManager::Instance().RemoveAllZones();
        VisEntityManager::Instance().RemoveAll();
        VisSceneElementManager::Instance().RemoveAll();
        PathManager::ClearPoints(PathManager::Instance().m_Points);
        TrafficManager::Instance().FreePhases();
        TrafficManager::Instance().m_bDebug = false;
        VisDebugDraw::Instance().Clear();
        VFileManager::Instance().RemoveAllDataDirectories();
    }

    // A light of the type at (100, 200, 0) with the lamps of those keys, each with a cone.
    static TC* MakeLight(int iType, const std::vector<const char*>& lamps, int iPhase = 0)
    {
        // The light is left without set-up, so a caller can still change its ID, children or
        // points. A list without one of the type's keys makes a light with a missing lamp.
        const float position[3] = {100, 200, 0};
        auto* pLight =
            static_cast<TC*>(VisEntityManager::Instance().CreateEntity("TrafficController", position));
        pLight->m_eControllerType = iType;
        pLight->m_ePhaseType = iPhase;
        for (const char* szKey : lamps) {
            VisBaseEntity_cl* pLamp = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", position);
            pLamp->SetObjectKey(szKey);
            pLamp->AttachToParent(pLight);
            VisSceneElementManager::Instance().Create<VolumetricCone_cl>()->AttachToParent(pLamp);
        }
        return pLight;
    }
    static TC* MakeCarLight(int iPhase = 0)
    {
        return MakeLight(TC::TRAFFIC_CONTROLLER_DEFAULT, {"red", "yellow", "green"}, iPhase);
    }
    // The point starts as a spawn point so that a test can see a light take that away. The lights
    // are given by unique ID, which is how SetupLights finds the points that are its own; the
    // point list holds the point until TearDown clears it.
    static PathPoint* AddPoint(int iID, std::vector<uint64_t> lights = {})
    {
        auto* pPoint = new PathPoint;
        pPoint->m_iID = iID;
        pPoint->m_bIsSpawnPoint = 1;
        pPoint->m_TrafficLights = std::move(lights);
        PathManager::Instance().m_Points.push_back(pPoint);
        return pPoint;
    }
    // One point the light controls, then the light's set-up.
    static PathPoint* SetUpWithPoint(TC* pLight)
    {
        // The point has to be in the list before SetupLights runs, or the light would control
        // nothing and the point would stay open at red.
        PathPoint* pPoint = AddPoint(1, {pLight->GetUniqueID()});
        pLight->SetupLights();
        return pPoint;
    }
    static bool Open(const PathPoint& p)
    {
        // A light opens and closes all four flags together. If one lagged behind, the turn it
        // stands for would be allowed at the wrong time, so the comparison comes before one flag
        // answers for the four.
        EXPECT_TRUE(p.m_bPassGeneral == p.m_bPassLeft && p.m_bPassLeft == p.m_bPassRight &&
                    p.m_bPassRight == p.m_bPassStraight);
        return p.m_bPassGeneral;
    }
    // Which lamps show, as their keys.
    static std::string Shown(const TC& light)
    {
        // In the order of the LAMP_ values, so the index serves for both: 0 to 2 are the car
        // lamps, 3 and 4 the walk light's.
        static const char* const keys[] = {"red", "yellow", "green", "stop", "walk"};
        std::string text;
        for (int i = 0; i < TC::LAMP_COUNT; ++i) {
            const VisBaseEntity_cl* pLamp = light.GetLamp(i);
            if (pLamp && pLamp->GetVisibleBitmask() == 1u)
                text += (text.empty() ? "" : " ") + std::string(keys[i]);
            // A lamp's mask is either 0 or 1, off or on; another bit would make it neither for the
            // checks here.
            if (pLamp) {
                EXPECT_LE(pLamp->GetVisibleBitmask(), 1u);
            }
            // A cone has to follow its lamp, or a beam would stay in the air after the lamp went
            // out. Lights that take no cones, such as walk lights, skip this.
            if (pLamp && light.GetCone(i)) {
                EXPECT_EQ(light.GetCone(i)->IsActive(), pLamp->GetVisibleBitmask() == 1u) << keys[i];
            }
        }
        return text;
    }

    // Made anew with the fixture object for each test, so the counts start from zero.
    MessageCapture m_log;
};

TEST_F(TrafficLightTest, EachTypeStartsClosedWithItsOwnLampsAndOnlyCarLightsBrightenTheirCones)
{
    // MakeLight hangs a cone on each lamp, yet the walk light is expected to have none: set-up
    // leaves its cones aside. Car lights double the intensity to 2, streetcar lights keep 1.
    // iState is a LAMP_ index, 0 for red and 3 for stop.
    const struct
    {
        int iType;
        std::vector<const char*> lamps;
        int iState;
        const char* szShown;
        int iCones;
        float fIntensity;
    } cases[] = {
        {TC::TRAFFIC_CONTROLLER_DEFAULT, {"red", "yellow", "green"}, 0, "red", 3, 2.0f},
        {7, {"red", "yellow", "green"}, 0, "red", 3, 2.0f}, // unknown types are car lights
        {TC::TRAFFIC_CONTROLLER_WALK, {"stop", "walk"}, 3, "stop", 0, 1.0f},
        {TC::TRAFFIC_CONTROLLER_STREETCAR, {"red", "green"}, 0, "red", 2, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iType);
        TC* pLight = MakeLight(c.iType, c.lamps);
        pLight->SetupLights();
        EXPECT_TRUE(pLight->IsSetUp());
        EXPECT_EQ(pLight->GetLampState(), c.iState);
        EXPECT_EQ(Shown(*pLight), c.szShown);
        int iCones = 0;
        for (int i = 0; i < TC::LAMP_COUNT; ++i) {
            if (const VolumetricCone_cl* pCone = pLight->GetCone(i)) {
                ++iCones;
                EXPECT_FLOAT_EQ(pCone->GetIntensity(), c.fIntensity);
            }
        }
        EXPECT_EQ(iCones, c.iCones);
    }
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

// The car light on phase A of the 30/10/15 table with 3 s of yellow.
TEST_F(TrafficLightTest, ACarLightShowsYellowForTheLastSecondsOfItsPhaseAndClosesItsPointsMeanwhile)
{
    TrafficManager& clock = TrafficManager::Instance();
    clock.LoadConfig();
    TC* pLight = MakeCarLight();
    PathPoint* pPoint = SetUpWithPoint(pLight);
    // ThinkFunction leaves the lamps of an inactive light alone, and no sector switches this one
    // on, so the test does.
    pLight->m_bActive = true;
    const struct
    {
        float fTime;
        const char* szShown;
        // Yellow starts when 3 s or less are left of the 30: at 26.5 there are 3.5 s and it is
        // green, at 27.0 exactly 3 s and it is yellow. The points close with the yellow, not with
        // the red, so that nobody enters the crossing late. At 60.0 the phase comes round again.
        bool bOpen;
    } expected[] = {{0.0f, "green", true},    {26.5f, "green", true}, {27.0f, "yellow", false},
                    {29.5f, "yellow", false}, {30.0f, "red", false},  {59.5f, "red", false},
                    {60.0f, "green", true}};
    float fNow = 0.0f;
    pLight->ThinkFunction();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.fTime);
        for (; fNow < e.fTime; fNow += kStep) {
            // The clock moves first and the light looks at it afterwards; the other way round the
            // lamps would be one step behind the times in the table.
            clock.AdvancePhases(kStep);
            pLight->ThinkFunction();
        }
        EXPECT_EQ(Shown(*pLight), e.szShown);
        EXPECT_EQ(Open(*pPoint), e.bOpen);
    }
}

TEST_F(TrafficLightTest, WalkAndStreetcarLightsAreOpenForTheirWholePhase)
{
    const struct
    {
        int iType;
        std::vector<const char*> lamps;
        const char* szOff;
        const char* szOn;
    } cases[] = {
        {TC::TRAFFIC_CONTROLLER_WALK, {"stop", "walk"}, "stop", "walk"},
        {TC::TRAFFIC_CONTROLLER_STREETCAR, {"red", "green"}, "red", "green"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iType);
        TC* pLight = MakeLight(c.iType, c.lamps);
        PathPoint* pPoint = SetUpWithPoint(pLight);
        TrafficPhase phase(10.0f);
        phase.m_bActive = true;
        phase.m_fRemaining = 0.5f; // no yellow for these, however little time is left
        // Step takes the phase and the yellow seconds as arguments, so neither the clock nor an
        // active sector is needed. A car light with 0.5 s left of 3 would be yellow and closed
        // here.
        pLight->Step(phase, 3.0f);
        EXPECT_EQ(Shown(*pLight), c.szOn);
        EXPECT_TRUE(Open(*pPoint));
        phase.m_bActive = false;
        pLight->Step(phase, 3.0f);
        EXPECT_EQ(Shown(*pLight), c.szOff);
        EXPECT_FALSE(Open(*pPoint));
    }
}

TEST_F(TrafficLightTest, APointALightControlsIsNoSpawnPointAndNeitherAreItsSuccessors)
{
    TC* pLight = MakeCarLight();
    const uint64_t iOther = pLight->GetUniqueID() + 1;
    // The light's own ID comes second in the list, so set-up has to search the whole list and not
    // look at the first entry alone.
    PathPoint* pCrossing = AddPoint(1, {iOther, pLight->GetUniqueID()});
    PathPoint* pLeft = AddPoint(2);
    PathPoint* pRight = AddPoint(3);
    PathPoint* pStraight = AddPoint(4);
    PathPoint* pBeyond = AddPoint(5);
    PathPoint* pElsewhere = AddPoint(6, {iOther});
    pCrossing->m_pLeft = pLeft;
    pCrossing->m_pRight = pRight;
    pCrossing->m_pStraight = pStraight;
    // The effect reaches one step past the controlled point: left, right and straight lose their
    // spawn flag, the point after straight keeps it. So does the point that names only another
    // light.
    pStraight->m_pStraight = pBeyond;
    pLight->SetupLights();
    EXPECT_EQ(pLight->m_ControlledPoints, std::vector<PathPoint*>{pCrossing});
    for (const PathPoint* p : {pCrossing, pLeft, pRight, pStraight})
        EXPECT_EQ(p->m_bIsSpawnPoint, 0) << p->m_iID;
    for (const PathPoint* p : {pBeyond, pElsewhere})
        EXPECT_EQ(p->m_bIsSpawnPoint, 1) << p->m_iID;
}

TEST_F(TrafficLightTest, APhaseIndexOutsideTheSixLeavesLampsAndPointsAlone)
{
    TrafficManager::Instance().LoadConfig(); // A on, B off
    // -1 and 6 lie just outside the indices 0 to 5, and B is a valid phase that is off. The lamps
    // are red in all three cases, since set-up has put them so; the point tells them apart,
    // because set-up itself doesn't close it.
    for (int iPhase : {-1, 6, int(TrafficManager::PHASE_B)}) {
        SCOPED_TRACE(iPhase);
        TC* pLight = MakeCarLight(iPhase);
        PathPoint* pPoint = SetUpWithPoint(pLight);
        pLight->m_bActive = true;
        pLight->ThinkFunction();
        EXPECT_EQ(Shown(*pLight), "red");
        // Only a real phase that is off closes the point.
        EXPECT_EQ(Open(*pPoint), iPhase != TrafficManager::PHASE_B);
    }
}

TEST_F(TrafficLightTest, AMissingLampIsReportedAndTheLightWorksWithTheOthers)
{
    TC* pLight = MakeLight(TC::TRAFFIC_CONTROLLER_DEFAULT, {"red", "green"});
    PathPoint* pPoint = SetUpWithPoint(pLight);
    ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    // The position is written with six decimals, and one missing lamp makes one message that
    // doesn't name the lamp.
    EXPECT_EQ(m_log.All()[0].text, "Invalid TrafficController at position: 100.000000, 200.000000, 0.000000");
    TrafficPhase phase(10.0f);
    phase.m_bActive = true;
    pLight->Step(phase, 3.0f);
    EXPECT_EQ(Shown(*pLight), "green");
    // 2 s left is under the 3 s of yellow. The light goes to yellow and closes its point although
    // it has no yellow lamp to show: the state comes from the phase, not from the lamps that are
    // there.
    phase.m_fRemaining = 2.0f;
    pLight->Step(phase, 3.0f);
    EXPECT_EQ(pLight->GetLampState(), TC::LAMP_YELLOW);
    EXPECT_EQ(Shown(*pLight), "");
    EXPECT_FALSE(Open(*pPoint));
}

TEST_F(TrafficLightTest, ALampOfTheRightKeyThatIsNoEntityCountsAsMissing)
{
    TC* pLight = MakeLight(TC::TRAFFIC_CONTROLLER_WALK, {"stop"});
    // The cone becomes the light's last child, which is why back() finds it. It carries the right
    // key but is no entity, so set-up must check the type before it takes a child for a lamp.
    VisSceneElementManager::Instance().Create<VolumetricCone_cl>()->AttachToParent(pLight);
    static_cast<VisObject3D_cl*>(pLight->GetChildren().back())->SetObjectKey("walk");
    pLight->SetupLights();
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Invalid TrafficController at position:"), 1);
    EXPECT_EQ(pLight->GetLamp(TC::LAMP_WALK), nullptr);
}

TEST_F(TrafficLightTest, ALampRemovedFromTheSceneIsPassedOver)
{
    TC* pLight = MakeCarLight();
    PathPoint* pPoint = SetUpWithPoint(pLight);
    // The light must notice that its lamp is gone and give null rather than an old pointer. State
    // and points go on as before, with nothing to show for green.
    VisEntityManager::Instance().RemoveEntity(pLight->GetLamp(TC::LAMP_GREEN));
    TrafficPhase phase(10.0f);
    phase.m_bActive = true;
    pLight->Step(phase, 3.0f);
    EXPECT_EQ(pLight->GetLamp(TC::LAMP_GREEN), nullptr);
    EXPECT_EQ(pLight->GetLampState(), TC::LAMP_GREEN);
    EXPECT_EQ(Shown(*pLight), "");
    EXPECT_TRUE(Open(*pPoint));
}

TEST_F(TrafficLightTest, ALightOutsideAnyZoneNeverSetsUp)
{
    TrafficManager::Instance().LoadConfig();
    TC* pLight = MakeCarLight();
    PathPoint* pPoint = AddPoint(1, {pLight->GetUniqueID()});
    pLight->m_bActive = true;
    // Called repeatedly, since ThinkFunction tries the set-up itself and waits for the light's
    // zone. With no zone that moment doesn't come, which is why the other tests with loose lights
    // call SetupLights themselves.
    for (int i = 0; i < 10; ++i)
        pLight->ThinkFunction();
    EXPECT_FALSE(pLight->IsSetUp());
    EXPECT_TRUE(pLight->m_ControlledPoints.empty());
    EXPECT_EQ(pPoint->m_bIsSpawnPoint, 1);
}

TEST_F(TrafficLightTest, ALightInAZoneSetsUpOnceTheZoneHasLoaded)
{
    TrafficManager::Instance().LoadConfig();
    const float lo[3] = {0, 0, -100}, hi[3] = {1000, 1000, 1000};
    VisZoneResource_cl* pZone = VisZoneResourceManager::Instance().AddZone(
        new VisZoneResource_cl("Zones\\Crossing.vzone", VisBoundingBox(lo, hi)));
    // The IDs are those of the two lights in the fixture zone. The points go in before the zone
    // loads, because they are collected during set-up.
    PathPoint* pCarPoint = AddPoint(1, {20001});
    PathPoint* pWalkPoint = AddPoint(2, {20002});
    ASSERT_TRUE(pZone->StartPreCache());
    // 100 is more than the zone's 7 shapes, so the first ContinueLoading makes them all and the
    // second one finishes the zone. That leaves a moment in between with lights that exist in a
    // zone not yet loaded.
    pZone->SetShapesPerContinue(100);
    pZone->ContinueLoading(0.0f); // every shape made, the zone not loaded yet
    ASSERT_EQ(pZone->GetEntities().size(), 7u);
    auto* pCar = static_cast<TC*>(pZone->GetEntities()[0]);
    auto* pWalk = static_cast<TC*>(pZone->GetEntities()[4]);
    ASSERT_STREQ(pWalk->GetObjectKey(), "walkLight");
    // The lamps are already there, so this shows that the light waits for its zone to be loaded
    // and not just for its children.
    pCar->ThinkFunction();
    EXPECT_FALSE(pCar->IsSetUp());
    ASSERT_TRUE(pZone->ContinueLoading(0.0f));
    for (TC* pLight : {pCar, pWalk}) {
        pLight->m_bActive = true;
        // One call does both the set-up and the first step: set-up alone would leave the car light
        // at red, and it is green right after.
        pLight->ThinkFunction();
        EXPECT_TRUE(pLight->IsSetUp());
    }
    EXPECT_EQ(Shown(*pCar), "green");
    EXPECT_TRUE(Open(*pCarPoint));
    EXPECT_EQ(Shown(*pWalk), "stop");
    EXPECT_FALSE(Open(*pWalkPoint));
    EXPECT_EQ(pWalk->m_ControlledPoints, std::vector<PathPoint*>{pWalkPoint});
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(TrafficLightTest, LightsInInactiveSectorsKeepTheirLampsAndFlags)
{
    TrafficManager& clock = TrafficManager::Instance();
    clock.LoadConfig();
    TC* pLight = MakeCarLight();
    PathPoint* pPoint = SetUpWithPoint(pLight);
    Sector sector;
    sector.AddTrafficController(pLight);
    // SetActive passes the state on to the lights in the sector, so the test doesn't touch
    // m_bActive itself.
    sector.SetActive(true);
    pLight->ThinkFunction();
    EXPECT_EQ(Shown(*pLight), "green");
    sector.SetActive(false);
    // 70 steps of 0.5 s are 35 s, past the 30 s of phase A. The light keeps thinking meanwhile,
    // but changes nothing while its sector is off.
    for (int i = 0; i < 70; ++i) { // past the end of phase A
        clock.AdvancePhases(kStep);
        pLight->ThinkFunction();
    }
    EXPECT_FALSE(clock.IsPhaseActive(TrafficManager::PHASE_A));
    EXPECT_EQ(Shown(*pLight), "green");
    EXPECT_TRUE(Open(*pPoint));
    sector.SetActive(true);
    // One call is enough to catch up, however many changes were missed, because the light goes by
    // the clock's present state and not by the steps in between.
    pLight->ThinkFunction();
    EXPECT_EQ(Shown(*pLight), "red");
    EXPECT_FALSE(Open(*pPoint));
}

TEST_F(TrafficLightTest, TheEditorSetsTypeAndPhaseByName)
{
    TC* pLight = MakeLight(TC::TRAFFIC_CONTROLLER_DEFAULT, {});
    // Names are matched without regard to case, as the lower-case type shows, while reading back
    // gives the name in capitals.
    EXPECT_TRUE(pLight->SetVariablesByString(
        "m_eControllerType=traffic_controller_streetcar;m_ePhaseType=TRAFFIC_PHASE_B2"));
    EXPECT_EQ(pLight->m_eControllerType, TC::TRAFFIC_CONTROLLER_STREETCAR);
    EXPECT_EQ(pLight->m_ePhaseType, TrafficManager::PHASE_B2);
    std::string text;
    ASSERT_TRUE(pLight->GetVariable("m_ePhaseType", text));
    EXPECT_EQ(text, "TRAFFIC_PHASE_B2");
    // An unknown name is refused with false and leaves the old value, rather than falling back to
    // phase 0.
    EXPECT_FALSE(pLight->SetVariable("m_ePhaseType", "TRAFFIC_PHASE_C"));
    EXPECT_EQ(pLight->m_ePhaseType, TrafficManager::PHASE_B2);
}

TEST_F(TrafficLightTest, ItsOwnControlPathSourceLeavesWithIt)
{
    TC* pLight = MakeLight(TC::TRAFFIC_CONTROLLER_DEFAULT, {});
    VisTriggerSourceComponent_cl* pSource = pLight->GetControlPathSource();
    ASSERT_NE(pSource, nullptr);
    EXPECT_EQ(pLight->FindComponentByID(TC::CONTROL_PATH_SOURCE), pSource);
    EXPECT_TRUE(pLight->GetThinkFunctionStatus());
    // The light made this component itself, so its DeInitFunction has to take it off again and
    // clear its own pointer to it.
    pLight->DeInitFunction();
    EXPECT_EQ(pLight->GetControlPathSource(), nullptr);
    EXPECT_EQ(pLight->GetComponentCount(), 0);
}

TEST_F(TrafficLightTest, TheRecordCarriesTypePhaseAndSourceAndAShortOneChangesNothing)
{
    TC* pSaved = MakeLight(TC::TRAFFIC_CONTROLLER_WALK, {}, TrafficManager::PHASE_B1);
    VArchive out;
    pSaved->Serialize(out);
    const uint64_t iID = pSaved->GetUniqueID();
    // The ID is read before this, while the light still exists. The saved light goes first because
    // the loaded one takes over its ID, and two entities would otherwise share it.
    VisEntityManager::Instance().RemoveEntity(pSaved);

    TC* pShort = MakeLight(TC::TRAFFIC_CONTROLLER_DEFAULT, {});
    VArchive cut;
    // One byte short at the end, so type and phase can be read before the failure shows. They must
    // still keep their old values: the light takes over the record once it is complete, not field
    // by field.
    cut.OpenForLoadingFromMemory(out.GetBytes().substr(0, out.GetBytes().size() - 1));
    pShort->Serialize(cut);
    EXPECT_TRUE(cut.IsFailed());
    EXPECT_EQ(pShort->m_eControllerType, TC::TRAFFIC_CONTROLLER_DEFAULT);
    EXPECT_EQ(pShort->m_ePhaseType, 0);
    VisEntityManager::Instance().RemoveEntity(pShort);

    TC* pLoaded = MakeLight(TC::TRAFFIC_CONTROLLER_DEFAULT, {});
    VArchive in;
    in.OpenForLoadingFromMemory(out.GetBytes());
    pLoaded->Serialize(in);
    EXPECT_FALSE(in.IsFailed());
    // Nothing may be left over: a read that is shorter than the write would shift whatever follows
    // in the same archive.
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(pLoaded->GetUniqueID(), iID);
    EXPECT_EQ(pLoaded->m_eControllerType, TC::TRAFFIC_CONTROLLER_WALK);
    EXPECT_EQ(pLoaded->m_ePhaseType, TrafficManager::PHASE_B1);
    // The reference names the saved light's first component: the loaded light's own source.
    EXPECT_EQ(pLoaded->GetControlPathSource(), pLoaded->FindComponentByID(TC::CONTROL_PATH_SOURCE));
}

TEST_F(TrafficLightTest, TheDebugDrawingLinksTheLightToItsPointsAndNodesAndNamesItNearTheCamera)
{
    TrafficManager::Instance().m_bDebug = true;
    TC* pLight = MakeCarLight();
    // A fixed ID makes the drawn text predictable. It is set before the point is added, since the
    // point names the light by this ID.
    pLight->SetUniqueID(0x5000000000000001ull);
    PathPoint* pPoint = AddPoint(1, {pLight->GetUniqueID()});
    pPoint->m_vPosition[0] = 900;
    const float nodePosition[3] = {100, 700, 0};
    VisBaseEntity_cl* pNode = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", nodePosition);
    VSmartPtr<VisTriggerTargetComponent_cl> pTarget =
        new VisTriggerTargetComponent_cl("ControlPath [Target]");
    pNode->AddComponent(pTarget.GetPtr());
    ASSERT_TRUE(pLight->GetControlPathSource()->OnLink(pTarget.GetPtr()));
    pLight->SetupLights();

    const struct
    {
        // The light stands at x = 100 and the camera has the same y and z, so the distance is the
        // number added: 19999 shows the text, 20001 doesn't. The lines are drawn at both
        // distances.
        float fCameraX;
        size_t iTexts;
    } cases[] = {{100.0f + 19999.0f, 1u}, {100.0f + 20001.0f, 0u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fCameraX);
        // Drawn lines pile up until cleared, so the second case would otherwise count those of the
        // first.
        VisDebugDraw::Instance().Clear();
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(c.fCameraX, 200, 0);
        pLight->ThinkFunction();
        const auto& lines = VisDebugDraw::Instance().GetLines();
        ASSERT_EQ(lines.size(), 2u);
        // The controlled points come first, then the linked nodes: x = 900 is the point and y =
        // 700 the node.
        EXPECT_FLOAT_EQ(lines[0].to[0], 900.0f);
        EXPECT_FLOAT_EQ(lines[1].to[1], 700.0f);
        ASSERT_EQ(VisDebugDraw::Instance().GetTexts().size(), c.iTexts);
        if (c.iTexts) {
            // The ID is written as its upper and lower 32 bits in hexadecimal without leading
            // zeros: 0x5000000000000001 gives 50000000 and 1.
            EXPECT_EQ(VisDebugDraw::Instance().GetTexts()[0].text, "ID: 50000000:1");
        }
    }
    // The main render context isn't reset in TearDown, so the camera goes back to the origin here.
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0, 0, 0);
}

// The sample city's zone with its traffic lights set up, as the game finds them.
std::vector<TC*> SampleCityLights()
{
    // Replaces the small traffic fixtures of SetUp, so that files are looked up in the sample
    // city's data alone.
    VFileManager::Instance().RemoveAllDataDirectories();
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    const float lo[3] = {10000, 0, -500}, hi[3] = {20000, 10000, 3000};
    VisZoneResource_cl* pZone = VisZoneResourceManager::Instance().AddZone(
        new VisZoneResource_cl("Zones\\Zone_0_1.vzone", VisBoundingBox(lo, hi)));
    EXPECT_TRUE(pZone->EnsureLoaded());
    std::vector<TC*> lights;
    for (VisBaseEntity_cl* pEntity : pZone->GetEntities())
        if (pEntity->IsOfType(&TC::s_Type)) {
            lights.push_back(static_cast<TC*>(pEntity));
            lights.back()->m_bActive = true;
            // The zone is fully loaded by now, so this one call sets the light up. Without it
            // GetLamp would have no lamps to give.
            lights.back()->ThinkFunction();
        }
    return lights;
}

// Where the entity's model stands in the world.
VisBoundingBox WorldBox(const VisBaseEntity_cl& entity)
{
    const VisBoundingBox& box = entity.GetMesh()->GetBoundingBox();
    VisBoundingBox world;
    // Scaling applies to the model's box before the position is added: a low edge of -5 at scale 2
    // and position 100 comes to 90. The entity must have a mesh, which callers make sure of first.
    for (int i = 0; i < 3; ++i) {
        world.min[i] = entity.GetPosition()[i] + box.min[i] * entity.GetScaling()[i];
        world.max[i] = entity.GetPosition()[i] + box.max[i] * entity.GetScaling()[i];
    }
    return world;
}

bool Inside(const VisBoundingBox& inner, const VisBoundingBox& outer)
{
    // For boxes along the axes, both corners inside means the whole box is inside. The validity
    // check comes first so that an empty box doesn't count as contained.
    return inner.IsValid() && outer.Contains(inner.min, false) && outer.Contains(inner.max, false);
}

// The light a lamp's model gives of itself, the brightest of its surfaces.
glm::vec3 OwnLight(const VisBaseEntity_cl& lamp)
{
    // The maximum is taken per channel, so channels can come from different surfaces: a red and a
    // green one together give yellow. A model without surfaces stays at zero, which is dark.
    glm::vec3 light(0.0f);
    for (const VisModel_cl::Surface& surface : lamp.GetMesh()->GetSurfaces())
        light = glm::max(light, surface.emissive);
    return light;
}

// What shows where a lamp that is off stands: a visible part of the light inside the lamp's box
// (the lamp covers it while it is on), dark and giving no light; null when nothing is there.
const VisBaseEntity_cl* UnlitLens(const TC& light, const VisBaseEntity_cl& lamp)
{
    for (VisObject3D_cl* pChild : light.GetChildren()) {
        const auto* pPart = dynamic_cast<const VisBaseEntity_cl*>(pChild);
        // The lamp itself is left out because its box lies inside itself. The mesh is checked
        // before WorldBox, which reads it. Whether the part found is really dark is left to the
        // test.
        if (pPart && pPart != &lamp && pPart->GetVisibleBitmask() != 0 && pPart->GetMesh() &&
            Inside(WorldBox(*pPart), WorldBox(lamp)))
            return pPart;
    }
    return nullptr;
}

// A lamp's own colour as a player names it: which channels of its light are strong.
std::string ColourName(const glm::vec3& c)
{
    // Channels count as strong relative to the brightest, so a dim and a bright red get the same
    // name: (1, 0.7, 0.1) has its limit at 0.6 and is yellow, (0.9, 0.5, 0.1) at 0.54 and is red.
    // Below 0.5 in the brightest channel the lamp doesn't count as lit.
    const float top = std::max({c.r, c.g, c.b});
    if (top < 0.5f)
        return "dark";
    const bool r = c.r > 0.6f * top, g = c.g > 0.6f * top, b = c.b > 0.6f * top;
    return r && g && b ? "white" : r && g ? "yellow" : r ? "red" : g ? "green" : b ? "blue" : "mixed";
}

// Each lamp of the sample city's lights is lit in its own colour while it is on, whatever lights
// the street, and dark while it is off: the lamp goes and a dark lens inside it shows.
TEST_F(TrafficLightTest, TheSampleCitysLampsAreLitInTheirOwnColourAndDarkWhenOff)
{
    // By LAMP_ index, so stop is expected to be red and walk green.
    const char* const colours[TC::LAMP_COUNT] = {"red", "yellow", "green", "red", "green"};
    const std::vector<TC*> lights = SampleCityLights();
    ASSERT_EQ(lights.size(), 2u);
    int lamps = 0;
    for (TC* pLight : lights)
        for (int i = 0; i < TC::LAMP_COUNT; ++i) {
            const VisBaseEntity_cl* pLamp = pLight->GetLamp(i);
            // A light has just the lamps of its type; the indices of the other type give null,
            // which is no failure here. The count after the loop catches a lamp that is really
            // missing.
            if (!pLamp)
                continue;
            ++lamps;
            SCOPED_TRACE(pLamp->GetObjectKey());
            EXPECT_EQ(ColourName(OwnLight(*pLamp)), colours[i]);
            const VisBaseEntity_cl* pLens = UnlitLens(*pLight, *pLamp);
            ASSERT_NE(pLens, nullptr) << "nothing dark where the lamp stands when it is off";
            EXPECT_EQ(OwnLight(*pLens), glm::vec3(0.0f));
            // A lens that gives no light could still look lit if its paint were bright, so the
            // base colour must be dark too: the three channels together stay under 0.5.
            for (const VisModel_cl::Surface& surface : pLens->GetMesh()->GetSurfaces())
                EXPECT_LT(surface.baseColor.r + surface.baseColor.g + surface.baseColor.b, 0.5f);
        }
    // Three lamps of the car light and two of the walk light.
    EXPECT_EQ(lamps, 5);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(TrafficLightTest, TheSampleCitysLightsStandInTheirZoneWithAllTheirLamps)
{
    std::vector<uint64_t> ids;
    for (const TC* pLight : SampleCityLights()) {
        EXPECT_TRUE(pLight->IsSetUp());
        ids.push_back(pLight->GetUniqueID());
    }
    // The order is that of the entities in the zone. Path points name their lights by these IDs,
    // so a changed ID would cut the points off from their light.
    EXPECT_EQ(ids, (std::vector<uint64_t>{0x5000000000000001ull, 0x5000000000000002ull}));
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

} // namespace
