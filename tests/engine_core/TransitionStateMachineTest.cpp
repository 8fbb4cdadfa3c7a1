// A model's transition table read from its ".vTransition" file, bad files included, and the
// animation state machine that plays one sequence as its state and blends between states.
#include "WalkerModel.h"
#include "support/SceneTestSupport.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VTransitionStateMachine.h"
#include "engine/core/VTransitionTable.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisVertexAnimControl_cl.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The three pairs cover the ways ends can be named: both, only the old state, only the new one.
// Idle to Reach takes 0.5, Idle to another state 0.3, another state to Walk 0.7, and what fits no
// pair takes the root's 0.4. Idle to Walk fits two pairs, so this table also shows which of them
// wins.
constexpr const char* GOOD_TABLE = R"(<transitions blendTime="0.4">
    <transition from="Idle" to="Reach" blendTime="0.5"/>
    <transition from="Idle" blendTime="0.3"/>
    <transition to="Walk" blendTime="0.7"/>
</transitions>
)";

// Gives each test a directory of its own holding the walker model, registered as a data directory
// so that the engine finds the files by bare name.
class TransitionTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
        Write("Walker.model", WalkerModel().Json());
    }
    void TearDown() override
    {
        // Removal is deferred, so the queue has to be processed here for the entities to let go of
        // their model. The purge comes last because it takes only models no longer in use, and the
        // next test writes its own "Walker.model".
        VisEntityManager::Instance().RemoveAll();
        VisEntityManager::Instance().ProcessDeferredRemovals();
        SceneTest::TearDown();
        VisModel_cl::PurgeUnusedModels();
    }
    void Write(const char* szFile, const std::string& contents)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it. Binary mode keeps the bytes of the broken tables as given.
        std::ofstream(m_dir / szFile, std::ios::binary) << contents;
    }
    // Replaces the file on each call. A test whose fixture has already loaded GOOD_TABLE can thus
    // load another table under the same name, which relies on LoadFile reading the file again.
    VSmartPtr<VTransitionTable> Table(const std::string& contents)
    {
        Write("Walker.vTransition", contents);
        return VTransitionTable::LoadFile("Walker.vTransition");
    }

    TempDir m_dir;
};

TEST_F(TransitionTest, ATableGivesItsDefaultAndItsPairsInTheFilesOrder)
{
    VSmartPtr<VTransitionTable> spTable = Table(GOOD_TABLE);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
    EXPECT_FLOAT_EQ(spTable->GetDefaultBlendTime(), 0.4f);
    ASSERT_EQ(spTable->GetTransitions().size(), 3u);
    // The second pair has no "to". It is kept with an empty name, which stands for whatever state
    // comes next.
    const VTransitionTable::Transition& open = spTable->GetTransitions()[1];
    EXPECT_EQ(open.from, "Idle");
    EXPECT_EQ(open.to, "");
    EXPECT_FLOAT_EQ(open.blendTime, 0.3f);
}

TEST_F(TransitionTest, AFileThatIsMissingOrDoesNotReadGivesTheDefaultsWithAWarning)
{
    const float DEFAULT = VTransitionTable::DEFAULT_BLEND_TIME;
    // Damage costs as little as possible. A file that doesn't parse gives nothing, not even the
    // 0.5 the truncated one begins with, while a bad default or pair is dropped alone. In "a pair
    // without its time" the default 0.3 and the Walk pair survive, which also shows that a blend
    // time of 0 is valid. Unknown elements are passed over without a warning.
    const struct
    {
        const char* what;
        const char* contents; // null: no file
        float defaultTime;
        size_t pairs;
        int warnings;
    } cases[] = {
        {"missing", nullptr, DEFAULT, 0, 1},
        {"empty", "", DEFAULT, 0, 1},
        {"truncated", R"(<transitions blendTime="0.5"><transition from="Idle" to="Wa)", DEFAULT, 0, 1},
        {"not XML", "\x01\xff\xfe binary \x00 junk", DEFAULT, 0, 1},
        {"another root", R"(<string blendTime="0.5"/>)", DEFAULT, 0, 1},
        {"a default that is no number", R"(<transitions blendTime="soon"/>)", DEFAULT, 0, 1},
        {"a negative default", R"(<transitions blendTime="-1"/>)", DEFAULT, 0, 1},
        {"a default of minutes", R"(<transitions blendTime="600"/>)", DEFAULT, 0, 1},
        {"a pair without ends",
         R"(<transitions><transition blendTime="0.1"/><transition to="Walk" blendTime="0.6"/></transitions>)",
         DEFAULT, 1, 1},
        {"a pair without its time",
         R"(<transitions blendTime="0.3"><transition from="Idle"/><transition to="Walk" blendTime="0"/></transitions>)",
         0.3f, 1, 1},
        {"a pair's time not finite",
         R"(<transitions><transition from="Idle" blendTime="inf"/></transitions>)", DEFAULT, 0, 1},
        {"other elements",
         R"(<transitions><state name="Idle"/><transition to="Walk" blendTime="1"/></transitions>)", DEFAULT,
         1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.Clear();
        // Takes away the previous case's file, so that a case with null contents really finds
        // none. On the first pass there is nothing to remove and the result doesn't matter.
        std::remove((m_dir / "Walker.vTransition").c_str());
        if (c.contents)
            Write("Walker.vTransition", c.contents);
        VSmartPtr<VTransitionTable> spTable = VTransitionTable::LoadFile("Walker.vTransition");
        // Even a missing file yields a table, so callers can read the defaults without a null
        // check.
        ASSERT_NE(spTable, nullptr);
        EXPECT_FLOAT_EQ(spTable->GetDefaultBlendTime(), c.defaultTime);
        EXPECT_EQ(spTable->GetTransitions().size(), c.pairs);
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Transition table 'Walker.vTransition'"),
                  c.warnings);
    }
}

class StateMachineTest : public TransitionTest
{
protected:
    void SetUp() override
    {
        TransitionTest::SetUp();
        const float at[3] = {0, 0, 0};
        m_pEntity = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at, "Walker.model");
        m_spMachine = new VTransitionStateMachine;
        // The table's smart pointer is a temporary that dies with this statement, so the machine
        // has to take what it needs from it during Init.
        ASSERT_TRUE(m_spMachine->Init(m_pEntity, Table(GOOD_TABLE).GetPtr()));
        ASSERT_TRUE(m_pEntity->AddComponent(m_spMachine.GetPtr()));
        // Makes the machine's mixer the entity's animation config; this is what lets Frames()
        // drive the machine through the entity manager.
        m_pEntity->SetAnimConfig(m_spMachine->GetTransitionMixer());
    }
    // Goes in small steps, as a game would, so that blends and sequence ends fall on a known
    // frame: Frames(5, 0.1f) is half a second.
    void Frames(int iCount, float fStep)
    {
        for (int i = 0; i < iCount; ++i)
            VisEntityManager::Instance().AdvanceAnimations(fStep);
    }
    // Looks in the entity's own mesh, so the result can be compared by pointer with the machine's
    // active sequence and is accepted by SetState.
    const VisAnimSequence_cl* Sequence(const char* szName) const
    {
        return m_pEntity->GetMesh()->GetSequence(szName);
    }

    // Belongs to the entity manager and is gone once TearDown has removed the entities.
    VisBaseEntity_cl* m_pEntity = nullptr;
    VSmartPtr<VTransitionStateMachine> m_spMachine;
};

TEST_F(StateMachineTest, TheFirstStatePlaysAtOnceAndAChangeBlendsForTheTablesTime)
{
    VTransitionStateMachine& machine = *m_spMachine;
    EXPECT_STREQ(machine.GetStateName(), "");
    EXPECT_EQ(machine.GetActiveControl(), nullptr);
    EXPECT_FALSE(machine.IsFinished());

    ASSERT_TRUE(machine.SetState("Idle"));
    EXPECT_STREQ(machine.GetStateName(), "Idle");
    // The first state has nothing to blend from, so it plays in full at once.
    EXPECT_FALSE(machine.IsBlending());
    EXPECT_TRUE(machine.GetActiveControl()->IsLooped());

    Frames(5, 0.1f);
    ASSERT_TRUE(machine.SetState("reach")); // names ignore case, as the model's do
    // The new state is the active one from the moment of the change, not from the end of the
    // blend, and starts at its own time 0 although Idle was 0.5 s in.
    EXPECT_EQ(machine.GetActiveSequence(), Sequence("Reach"));
    EXPECT_FLOAT_EQ(machine.GetActiveControl()->GetCurrentSequenceTime(), 0.0f);
    // Idle to Reach blends in 0.5 s.
    Frames(4, 0.1f);
    // Four frames make 0.4 s, short of the 0.5; the fifth completes the blend and the mixer drops
    // Idle's control, leaving one.
    EXPECT_TRUE(machine.IsBlending());
    Frames(1, 0.1f);
    EXPECT_FALSE(machine.IsBlending());
    EXPECT_EQ(machine.GetTransitionMixer()->GetControlCount(), 1);
}

TEST_F(StateMachineTest, TheStateItHasChangesNothingAndABadStateKeepsIt)
{
    VTransitionStateMachine& machine = *m_spMachine;
    machine.SetState("Walk");
    Frames(3, 0.1f);
    EXPECT_TRUE(machine.SetState(Sequence("Walk")));
    // Three frames of 0.1 s have played. A restart would have put the time back to 0.
    EXPECT_NEAR(machine.GetActiveControl()->GetCurrentSequenceTime(), 0.3f, 1e-5f);
    EXPECT_FALSE(machine.IsBlending());

    m_log.Clear();
    EXPECT_FALSE(machine.SetState("Swim"));
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Animation state 'Swim'"), 1);
    // The casts choose between the overloads by name and by sequence; a bare nullptr would be
    // ambiguous.
    EXPECT_FALSE(machine.SetState(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(machine.SetState(static_cast<const VisAnimSequence_cl*>(nullptr)));
    // A sequence of another model.
    GltfDocument other = WalkerModel();
    other["nodes"][0]["name"] = "Other";
    Write("Other.model", other.Json());
    // The other model has an "Idle" too, so the refusal rests on which model owns the sequence and
    // not on its name.
    EXPECT_FALSE(machine.SetState(VisModel_cl::LoadModelFile("Other.model")->GetSequence("Idle")));
    EXPECT_STREQ(machine.GetStateName(), "Walk");
    EXPECT_FALSE(machine.IsBlending());
}

TEST_F(StateMachineTest, AOneShotFinishesAtItsEndAndALoopNever)
{
    VTransitionStateMachine& machine = *m_spMachine;
    // Wave lasts 1 s: nine frames reach 0.9 and leave it running, the tenth ends it, and at thirty
    // a one-shot is still finished while a loop has gone round.
    const struct
    {
        bool loop;
        int frames;
        bool finished;
    } cases[] = {
        {false, 9, false}, {false, 10, true}, {false, 30, true}, {true, 10, false}, {true, 30, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.loop ? "looping" : "one-shot") << ", " << c.frames << " frames");
        // Leaving Wave makes the next SetState a real change with a fresh control, since setting
        // the current state again does nothing. The ten frames outlast the 0.4 s blend back to
        // Idle.
        machine.SetState("Idle");
        Frames(10, 0.1f);
        machine.SetState("Wave");
        VisVertexAnimControl_cl* pControl = machine.GetActiveControl();
        // States start looped, so the flag is changed on the control after SetState; the other
        // flags stay as they are.
        pControl->SetFlags(c.loop ? pControl->GetFlags() | VisVertexAnimControl_cl::FLAG_LOOP
                                  : pControl->GetFlags() & ~VisVertexAnimControl_cl::FLAG_LOOP);
        Frames(c.frames, 0.1f);
        EXPECT_EQ(machine.IsFinished(), c.finished);
        EXPECT_EQ(pControl->IsFinished(), c.finished);
        // Idle to Wave blends in 0.3 s, over well before the shortest case of nine frames.
        EXPECT_FALSE(machine.IsBlending());
    }
}

TEST_F(StateMachineTest, AStateBlendsInTheTimeOfTheBestFittingPair)
{
    const struct
    {
        const char *from, *to;
        float time;
    } cases[] = {
        {"Idle", "Reach", 0.5f},                          // both ends named
        {"Idle", "Walk", 0.3f},                           // the old end wins over the new
        {"Reach", "Walk", 0.7f}, {"Reach", "Idle", 0.4f}, // the table's default
        {"Wave", "Reach", 0.4f},
    };
    // Asking for a blend time changes no state, so the cases need neither frames nor a reset.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(m_spMachine->GetBlendTime(Sequence(c.from), Sequence(c.to)), c.time)
            << c.from << " to " << c.to;
}

TEST_F(StateMachineTest, APairNamingASequenceTheModelLacksIsLeftOutWithAWarning)
{
    m_log.Clear();
    VSmartPtr<VTransitionStateMachine> spMachine = new VTransitionStateMachine;
    // Init is enough for asking blend times; this second machine is never attached to the entity.
    ASSERT_TRUE(spMachine->Init(m_pEntity, Table(R"(<transitions>
        <transition from="Idle" to="Swim" blendTime="0.9"/>
        <transition from="Idle" to="Walk" blendTime="0.6"/>
    </transitions>)")
                                               .GetPtr()));
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning,
                                      "Transition table 'Walker.vTransition' names the "
                                      "sequence 'Swim'"),
              1);
    // The bad pair costs only itself. Idle to Reach then fits no pair and, as this root sets no
    // blendTime, gets the built-in default.
    EXPECT_FLOAT_EQ(spMachine->GetBlendTime(Sequence("Idle"), Sequence("Walk")), 0.6f);
    EXPECT_FLOAT_EQ(spMachine->GetBlendTime(Sequence("Idle"), Sequence("Reach")),
                    VTransitionTable::DEFAULT_BLEND_TIME);
}

TEST_F(StateMachineTest, ItNeedsAnEntityWithAModelAndLivesOnEntitiesOnly)
{
    m_log.Clear();
    VSmartPtr<VTransitionStateMachine> spMachine = new VTransitionStateMachine;
    const float at[3] = {0, 0, 0};
    EXPECT_FALSE(spMachine->Init(nullptr, nullptr));
    // An entity created without a model file has no sequences to play, so Init refuses it just as
    // it does null, with a warning for each.
    EXPECT_FALSE(
        spMachine->Init(VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at, nullptr), nullptr));
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 2);
    EXPECT_FALSE(spMachine->IsInitialized());
    EXPECT_FALSE(spMachine->SetState("Idle"));

    std::string sError;
    // Attaching is judged by the kind of object alone: this machine has failed Init and may still
    // go on an entity.
    EXPECT_TRUE(spMachine->CanAttachToObject(m_pEntity, sError));
    VSmartPtr<IVObjectComponent> spOther = new SceneTestComponent;
    EXPECT_FALSE(spMachine->CanAttachToObject(spOther.GetPtr(), sError));
    EXPECT_FALSE(sError.empty());
}

TEST_F(StateMachineTest, AWalkingStateMovesTheEntityByItsRootsMotionNotInThePose)
{
    m_spMachine->SetState("Idle");
    m_spMachine->SetState("Walk"); // Idle to Walk blends in 0.3 s
    glm::vec3 walked(0.0f);
    // Walk covers 100 a second, 10 a frame, and loops once on the way, so a jump back at the
    // loop's seam would show in the sum. The motion is read each frame because it covers that
    // frame only, while the root bone must stay at x 0.
    for (int i = 0; i < 20; ++i) {
        Frames(1, 0.1f);
        walked += m_spMachine->GetTransitionMixer()->GetMotionDelta();
        glm::vec3 place;
        glm::quat turn;
        ASSERT_TRUE(m_pEntity->GetBoneWorldTransform(WALKER_ROOT, place, turn));
        ASSERT_NEAR(place.x, 0.0f, 1e-3f) << "frame " << i;
    }
    // The first frames walk at Walk's share of the blend: 1/3 and 2/3 of 10.
    EXPECT_NEAR(walked.x, 200.0f - 10.0f, 1e-2f);
}

} // namespace
