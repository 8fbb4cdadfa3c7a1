// The player on foot and the ground under him, in a running game on a small yard (two slabs side
// by side: paving that names the material "stone", plain ground that names none): his steps sound
// by the material under his feet, fall back to the plain ground's for a material that is no safe
// file name, and are looked for again while missing; the loop of his gait plays; the water tells
// him when he wades and when he is under; he is put back on the nearest footpath, unless he stands
// where the rain does not fall; and the distance he walks is counted.
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/VisMirror_cl.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputActions.h"
#include "game/core/input/InputManager.h"
#include "game/environment/RainExclusion.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/Variable.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "support/GameFixture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the game on a two-slab yard, lets the player's character land there, and checks his
// footstep loops, water flags, rescue to a footpath and walked distance. SetUp requests a world
// load, waits until the game runs and then empties the path points, so a test knows exactly which
// ones exist. Tests move him with Place or held keys and advance frames with Run, or call
// PlayFootsteps and CheckWater directly to see one step alone. Keys, points and rain exclusions
// are shared state, so they are released or cleared between tests or table rows.
constexpr int kFramesPerSecond = 60; // the headless frame
// tests/fixtures/onfoot: the paving from x -200 to 200, the plain ground from 200 to 600, at z 0.
constexpr const char* kYard = R"(<scene>
    <shape class="StaticMeshShape">
        <property name="MeshFileName" value="Models\Paving.model" />
        <property name="Position" value="0,0,0" />
    </shape>
    <shape class="StaticMeshShape">
        <property name="MeshFileName" value="Models\Plain.model" />
        <property name="Position" value="400,0,0" />
    </shape>
</scene>
)";
// A pond beyond the yard, its surface at z 0.
constexpr float kPond[3] = {2000.0f, 0.0f, 0.0f};
constexpr float kPondSize = 800.0f;

class PlayerGroundTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Each test's loops are its own files, not what an earlier test left decoded.
        VSoundManager::Instance().PurgeUnusedResources();
        // The yard's models are looked up in this folder, so it has to be registered before the
        // frames below load the scene.
        VFileManager::Instance().AddDataDirectory(std::string(SOLVARA_FIXTURES) + "/onfoot");
        ProvideWorldScene(kYard);
        // The request only sets a flag; the two frames that follow do the loading, and the
        // assertion stops the test if the game is not running by then.
        GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
        Run(2);
        ASSERT_TRUE(GameManager::Instance().m_bGameRunning);
        g_pMessageManager->DeleteAllMessages();
        // Points left from the load would compete with the tests' own when the nearest footpath is
        // sought.
        PathManager::ClearPoints(PathManager::Instance().m_Points);
        m_pCharacter = static_cast<KeyControlledCharacter*>(VisEntityManager::Instance().CreateEntity(
            KeyControlledCharacter::s_Type.m_szName, kOnPaving, "Models\\Characters\\Player\\Player.MODEL",
            "m_szModelName = Models\\Characters\\Player\\Player"));
        Run(30); // he lands on the paving
    }
    void TearDown() override
    {
        // The keyboard outlives the test, so a key still held would make the next test's character
        // walk off.
        Keyboard().SetKeyDown(VKEY_W, false);
        PathManager::ClearPoints(PathManager::Instance().m_Points);
        GameFixture::TearDown();
    }
    static VKeyboard& Keyboard() { return VInputDeviceManager::Instance().GetKeyboard(); }
    // The footstep loops of a material, copied from the plain ground's.
    void ProvideFootsteps(const std::string& material, const std::string& folder = "Sounds/Walk/") const
    {
        for (const char* szGait : {"Walk", "Run"}) {
            // For the material "stone" this gives world/Sounds/Walk/stoneWalk.wav and stoneRun.wav
            // under the test's home folder.
            const std::filesystem::path to = m_home / ("world/" + folder + material + szGait + ".wav");
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(std::string(SOLVARA_DATA_DIR) + "/Sounds/Walk/terrain" + szGait +
                                           ".wav",
                                       to, std::filesystem::copy_options::overwrite_existing);
        }
    }
    std::string WalkFile() const
    {
        // No loop reads as an empty name, so a missing sound fails a comparison instead of
        // dereferencing null.
        return m_pCharacter->GetWalkSound() ? m_pCharacter->GetWalkSound()->GetFileName() : "";
    }
    std::string RunFile() const
    {
        return m_pCharacter->GetRunSound() ? m_pCharacter->GetRunSound()->GetFileName() : "";
    }
    void Place(const glm::vec3& at) const
    {
        const float facing[3] = {1, 0, 0};
        // The facing comes first, then the position; &at.x passes the vector's three floats as an
        // array.
        m_pCharacter->SetPositionAndDirection(facing, &at.x);
    }
    static PathPoint* AddPoint(const glm::vec3& at, bool bPedestrians)
    {
        auto* pPoint = new PathPoint();
        std::copy_n(&at.x, 3, pPoint->m_vPosition);
        // A point serves either walkers or cars here, never both, so a cars' point can act as a
        // decoy near the player.
        pPoint->m_bCanBeUsedByPedestrians = bPedestrians;
        pPoint->m_bCanBeUsedByCars = !bPedestrians;
        PathManager::Instance().m_Points.push_back(pPoint);
        return pPoint;
    }
    static void MakePond()
    {
        VisMirror_cl* pMirror = VisSceneElementManager::Instance().Create<VisMirror_cl>(512);
        // Key, size and position are set before ApplyWorldZones, which is the call that makes this
        // mirror the game's water.
        pMirror->SetObjectKey("water");
        pMirror->SetSize(kPondSize, kPondSize);
        pMirror->SetPosition(kPond);
        GameManager::Instance().ApplyWorldZones();
        ASSERT_EQ(GameManager::Instance().m_pWaterMirror, pMirror);
    }
    float Height() const
    {
        // Taken from his collision box, so the depth at which the water covers him follows the
        // model and is not a fixed number.
        const VisBoundingBox& box = m_pCharacter->GetMesh()->GetCollisionBoundingBox();
        return box.max[2] - box.min[2];
    }
    static int ResetKey()
    {
        // The key is read from the action's own binding, so the tests keep working when the
        // default key changes.
        return InputManager::Instance()
            .GetAction(InputManager::GROUP_INTERACTION, INTERACTION_RESET_POSITION)
            ->control1.code;
    }
    static glm::vec3 Flat(const glm::vec3& at) { return {at.x, at.y, 0.0f}; }
    // Where he stands, seen from above.
    glm::vec3 Ground() const { return Flat(glm::make_vec3(m_pCharacter->GetPosition())); }
    static Variable& WalkDistance()
    {
        // The variable must already exist in the game state, since the result is used as a
        // reference.
        return *GameStateManager::Instance().m_pGameState->FindVariable("V_WalkDist");
    }

    // The seam lies at x 200, so he starts 100 units before it, and 5 above the slab.
    static constexpr float kOnPaving[3] = {100.0f, 0.0f, 5.0f};
    // The entity manager owns him; after RemoveEntity this pointer must not be used.
    KeyControlledCharacter* m_pCharacter = nullptr;
};

TEST_F(PlayerGroundTest, HisStepsSoundOfThePavingThenOfThePlainGroundHeWalksOnto)
{
    // The files have to be there before the frame that looks for them; one frame is then enough to
    // make both loops.
    ProvideFootsteps("stone");
    Run();
    EXPECT_EQ(m_pCharacter->m_szGroundMaterial, "stone");
    EXPECT_EQ(WalkFile(), "Sounds\\Walk\\stoneWalk.wav");
    EXPECT_EQ(RunFile(), "Sounds\\Walk\\stoneRun.wav");
    // Holding a reference keeps the object itself alive after the character drops it, so that
    // IsDisposed can still be asked at the end.
    const VSmartPtr<VSoundObject> pStoneWalk = m_pCharacter->GetWalkSound();
    ASSERT_NE(pStoneWalk, nullptr);
    EXPECT_TRUE(pStoneWalk->IsLooped());
    EXPECT_EQ(pStoneWalk->GetGroup(), VSoundManager::GROUP_EFFECTS);
    EXPECT_EQ(pStoneWalk->GetAttachedEntity(), m_pCharacter);

    // Walking across the seam onto the plain ground, the walk loop playing on the way.
    Keyboard().SetKeyDown(VKEY_W, true);
    bool bWalkPlayed = false;
    // He walks along x until 300, which is 100 units past the seam, for at most 120 frames; the
    // assertion after the loop reports a walk that fell short.
    for (int frame = 0; frame < 2 * kFramesPerSecond && m_pCharacter->GetPosition()[0] < 300.0f; ++frame) {
        Run();
        // Gathered over the whole walk, because he has stopped by the time it is checked. The null
        // test covers frames in which no loop exists.
        bWalkPlayed |= m_pCharacter->GetWalkSound() && m_pCharacter->GetWalkSound()->IsPlaying();
    }
    Keyboard().SetKeyDown(VKEY_W, false);
    Run(2);
    ASSERT_GE(m_pCharacter->GetPosition()[0], 300.0f) << "he did not walk onto the plain ground";
    EXPECT_TRUE(bWalkPlayed);
    EXPECT_EQ(m_pCharacter->m_szGroundMaterial, KeyControlledCharacter::TERRAIN);
    EXPECT_EQ(WalkFile(), "Sounds\\Walk\\terrainWalk.wav");
    EXPECT_EQ(RunFile(), "Sounds\\Walk\\terrainRun.wav");
    // Changing the material must dispose of the old loop, not merely stop using it.
    EXPECT_TRUE(pStoneWalk->IsDisposed());
}

TEST_F(PlayerGroundTest, TheLoopsAreMadeAgainOnlyWhenTheMaterialChangesAndLookedForWhileMissing)
{
    // He stands on the paving, whose "stone" loops have not been provided in this test yet.
    Run();
    // The same material again leaves the loops as they are.
    m_pCharacter->m_szGroundMaterial = "stone";
    Run();
    const VSoundObject* pWalk = m_pCharacter->GetWalkSound();
    // The loaded material stays empty as long as the files are missing, which is what tells a
    // missing loop from one already made.
    EXPECT_EQ(m_pCharacter->GetLoadedMaterial(), "") << "the stone loops are not there yet";
    EXPECT_EQ(pWalk, nullptr);
    Run(3);
    // Several frames have passed without the file, yet the log may name it only once.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Sound file 'Sounds\\Walk\\stoneWalk.wav'"), 1)
        << "named more than once";
    // Once they are there, the next frame makes them.
    ProvideFootsteps("stone");
    // No change of material is needed for this: the same name is looked for again until its files
    // turn up.
    Run();
    EXPECT_EQ(m_pCharacter->GetLoadedMaterial(), "stone");
    pWalk = m_pCharacter->GetWalkSound();
    ASSERT_NE(pWalk, nullptr);
    m_pCharacter->m_szGroundMaterial = "stone";
    Run(5);
    // The same pointer shows that writing an equal name again does not remake the loops.
    EXPECT_EQ(m_pCharacter->GetWalkSound(), pWalk) << "the same material made them again";
    m_pCharacter->m_szGroundMaterial = KeyControlledCharacter::TERRAIN;
    // One frame is enough for the loops to follow the new material.
    Run();
    EXPECT_NE(m_pCharacter->GetWalkSound(), pWalk);
    EXPECT_EQ(WalkFile(), "Sounds\\Walk\\terrainWalk.wav");
}

TEST_F(PlayerGroundTest, AMaterialThatIsNoSafeFileNamePlaysThePlainGroundsSteps)
{
    // Loops where each name would reach, so that a name built into a path would find one.
    ProvideFootsteps("x", "Sounds/");
    // The name "a/b" put into the path would lead to Sounds/Walk/a/bWalk.wav, and "../x" to
    // Sounds/xWalk.wav. With real files there, a name that got through would show up as a
    // different loop and not as a missing one.
    ProvideFootsteps("b", "Sounds/Walk/a/");
    ProvideFootsteps("..");
    ProvideFootsteps("gravel");
    // A dot inside a name is allowed; among the names tried, those with a slash or backslash and
    // the bare ".." are refused.
    ProvideFootsteps("wet.gravel");
    const struct
    {
        const char* szMaterial;
        const char* szWalkFile;
    } cases[] = {
        {"../x", "Sounds\\Walk\\terrainWalk.wav"},  {"a/b", "Sounds\\Walk\\terrainWalk.wav"},
        {"a\\b", "Sounds\\Walk\\terrainWalk.wav"},  {"..", "Sounds\\Walk\\terrainWalk.wav"},
        {"gravel", "Sounds\\Walk\\gravelWalk.wav"}, {"wet.gravel", "Sounds\\Walk\\wet.gravelWalk.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szMaterial);
        // Each row starts from the plain ground's loops, so an accepted name has to bring about a
        // change and nothing is left over from the row before.
        m_pCharacter->m_szGroundMaterial = KeyControlledCharacter::TERRAIN;
        Run();
        m_pCharacter->m_szGroundMaterial = c.szMaterial;
        Run();
        EXPECT_EQ(WalkFile(), c.szWalkFile);
    }
}

TEST_F(PlayerGroundTest, TheLoopOfHisGaitPlaysTheOtherStopsAndBothGoWithHim)
{
    m_pCharacter->m_szGroundMaterial = KeyControlledCharacter::TERRAIN;
    Run();
    // The rows below use both loops without a null test, so the test ends here if they were not
    // made.
    ASSERT_EQ(m_pCharacter->GetLoadedMaterial(), KeyControlledCharacter::TERRAIN);
    // The order matters, as each row starts from the sounds of the one before: running follows
    // walking and so must stop the walk loop, and later follows standing and so must start from
    // silence. Going backwards uses the walk loop.
    const struct
    {
        int kind;
        bool walk;
        bool run;
    } cases[] = {
        {AnimatedCharacter_cl::MOTION_WALKING, true, false},
        {AnimatedCharacter_cl::MOTION_RUNNING, false, true},
        {AnimatedCharacter_cl::MOTION_BACKWARD, true, false},
        {AnimatedCharacter_cl::MOTION_STANDING, false, false},
        {AnimatedCharacter_cl::MOTION_RUNNING, false, true},
        {AnimatedCharacter_cl::MOTION_SITTING, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        m_pCharacter->m_iMotionKind = c.kind;
        // Called directly with no frame in between, so it works on exactly the motion kind set
        // above.
        m_pCharacter->PlayFootsteps();
        EXPECT_EQ(m_pCharacter->GetWalkSound()->IsPlaying(), c.walk);
        EXPECT_EQ(m_pCharacter->GetRunSound()->IsPlaying(), c.run);
    }
    // Both go with him.
    const VSmartPtr<VSoundObject> pWalk = m_pCharacter->GetWalkSound(), pRun = m_pCharacter->GetRunSound();
    // The two references above keep the sound objects available for the checks; the character
    // himself is not touched again.
    VisEntityManager::Instance().RemoveEntity(m_pCharacter);
    Run();
    EXPECT_TRUE(pWalk->IsDisposed());
    EXPECT_TRUE(pRun->IsDisposed());
}

TEST_F(PlayerGroundTest, HeWadesInThePondAndUnderItsSurfaceIsPutOnTheNearestFootpath)
{
    MakePond();
    AddPoint({2000, 600, 0}, false); // the cars' point is nearer
    AddPoint({0, 1500, 10}, true);
    // From the pond this footpath lies 1000 units away and the one added before it 2500, so the
    // choice cannot rest on the order of adding.
    AddPoint({2000, 1000, 10}, true);
    const glm::vec3 pond = glm::make_vec3(kPond);
    // The surface is at z 0. One unit above it counts as dry, 50 below as wading, and his full
    // height below as under. The dry place beside the pond is also 50 below, so there only the
    // distance along x keeps the flags off.
    const struct
    {
        const char* szWhere;
        glm::vec3 at;
        uint32_t flags;
    } cases[] = {
        {"beside the pond", pond + glm::vec3(kPondSize, 0, -50), 0},
        {"above the surface", pond + glm::vec3(0, 0, 1), 0},
        {"standing in it", pond + glm::vec3(0, 0, -50), KeyControlledCharacter::CONTROL_OVER_WATER},
        {"under it", pond - glm::vec3(0, 0, Height()),
         KeyControlledCharacter::CONTROL_OVER_WATER | KeyControlledCharacter::CONTROL_UNDER_WATER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhere);
        Place(c.at);
        // Called without running a frame, so he is judged exactly where Place has put him.
        m_pCharacter->CheckWater();
        // The mask keeps his other control flags out of the comparison.
        EXPECT_EQ(m_pCharacter->m_iControlFlags & 0x6u, c.flags);
    }
    // Deeper than he is tall, the frame puts him a metre above the nearest footpath point.
    Place(pond - glm::vec3(0, 0, Height() + 20));
    Run();
    // The nearest footpath point has z 10, and 100 units above it gives the expected 110.
    EXPECT_NEAR(glm::distance(glm::make_vec3(m_pCharacter->GetPosition()), glm::vec3(2000, 1000, 110)), 0.0f,
                1.0f);
    // In the water but not under, he stays.
    Place(pond + glm::vec3(0, 0, -50));
    Run();
    // He was placed 50 below the surface point, so a limit of 60 leaves 10 units for what the
    // frame moves him, while the footpath is far outside it.
    EXPECT_LT(glm::distance(glm::make_vec3(m_pCharacter->GetPosition()), pond), 60.0f);
}

TEST_F(PlayerGroundTest, TheResetKeyPutsHimOnTheNearestFootpathUnlessHeStandsWhereNoRainFalls)
{
    AddPoint({600, 0, 0}, false);
    AddPoint({-100, 900, 5}, true);
    // From (100, 0) the cars' point is 500 away, the footpath at (-100, 900) about 922 and this
    // one 3100, so the second must be chosen. Choosing the cars' point would mean that the kind
    // was ignored.
    AddPoint({-3000, 0, 5}, true);
    const float roofAt[3] = {-2000.0f, -2000.0f, 0.0f};
    // The box is given relative to the entity at roofAt, so it covers x and y from -2100 to -1900
    // and heights from 0 to 300; the last row's place at z 20 lies inside.
    const float roofMin[3] = {-100, -100, 0}, roofMax[3] = {100, 100, 300};
    const struct
    {
        const char* szWhere;
        bool bRoof;
        glm::vec3 at;
        bool bReset;
    } cases[] = {
        {"no dry places at all", false, {100, 0, 20}, true},
        {"away from the roof", true, {100, 0, 20}, true},
        {"under the roof", true, {-2000, -2000, 20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhere);
        // Exclusions pile up in the weather manager, so each row starts with none and adds its own
        // roof if it has one.
        WeatherManager::Instance().m_RainExclusions.clear();
        if (c.bRoof)
            WeatherManager::Instance().AddRainExclusion(
                VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", roofAt),
                VisBoundingBox(roofMin, roofMax));
        Place(c.at);
        Run();
        Press(ResetKey());
        // Only the place seen from above is compared, because his height changes as he falls.
        EXPECT_LT(glm::distance(Ground(), Flat(c.bReset ? glm::vec3(-100, 900, 0) : c.at)), 1.0f);
    }
    // Without any footpath he stays where he is.
    WeatherManager::Instance().m_RainExclusions.clear();
    // With the list empty the search finds nothing, and the key must then leave him where he is.
    PathManager::ClearPoints(PathManager::Instance().m_Points);
    Place({100, 0, 20});
    Run();
    Press(ResetKey());
    EXPECT_LT(glm::distance(Ground(), glm::vec3(100, 0, 0)), 1.0f);
}

TEST_F(PlayerGroundTest, TheDistanceHeWalksCountsAHundredThousandthOfAUnit)
{
    // The rows read the variable with GetFloat, so its type is settled first.
    ASSERT_EQ(WalkDistance().GetType(), Variable::TYPE_FLOAT);
    const struct
    {
        const char* szGait;
        std::vector<int> keys;
        bool bCounts;
    } cases[] = {
        {"standing", {}, false},
        {"walking", {VKEY_W}, true},
        {"backwards", {VKEY_S}, true},
        {"running", {VKEY_W, VKEY_LSHIFT}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szGait);
        Place({0, 0, 20});
        // Ten frames let him drop from z 20 and settle before the starting values are taken.
        Run(10);
        const float fBefore = WalkDistance().GetFloat();
        const glm::vec3 from = Ground();
        for (int key : c.keys)
            Keyboard().SetKeyDown(key, true);
        // Half a second of held keys, 30 frames.
        Run(kFramesPerSecond / 2);
        for (int key : c.keys)
            Keyboard().SetKeyDown(key, false);
        // The keys are up, and two more frames let the movement end before distance and count are
        // compared.
        Run(2);
        const float fWalked = glm::distance(Ground(), from);
        // The variable keeps adding up over the rows, so only its growth since the start of this
        // row counts.
        const float fCounted = WalkDistance().GetFloat() - fBefore;
        if (!c.bCounts) {
            EXPECT_EQ(fCounted, 0.0f);
            // Standing ends here, since the ratio below would divide by a distance of about zero.
            continue;
        }
        // The ratio does not depend on speed, so walking and running share one check: 300 units
        // should count 0.003, within ten per cent. Requiring more than 20 units keeps the division
        // meaningful and catches keys that did not move him.
        ASSERT_GT(fWalked, 20.0f);
        // 100 units walked count 0.001.
        EXPECT_NEAR(fCounted / fWalked * 100.0f, 0.001f, 0.0001f);
    }
}

} // namespace
