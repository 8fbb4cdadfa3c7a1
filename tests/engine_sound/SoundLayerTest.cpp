// The sound layer: groups, sound objects made from files, play clocks and fades on the frame
// step, and the same state whether OpenAL Soft's null output or no device at all is behind it.
#include "engine/base/VTimer.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "engine/sound/VSoundResource.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int LOOPING_KEPT_STOPPED = 21; // what the weather asks for its rain loops
// Starts on creation, does not loop, and leaves the manager when it has played through.
constexpr int ONE_SHOT = 0;

class SoundLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before a test creates its manager, and without replacing a driver the environment
        // already names.
        setenv("ALSOFT_DRIVERS", "null", 0);
        // At 60 frames a second Half.wav lasts 30 frames and Second.wav 60; the step counts in the
        // tests are chosen around these two lengths.
        WriteTestWav(m_dir / "Half.wav", 0.5f);
        WriteTestWav(m_dir / "Second.wav", 1.0f);
        // This file is found but cannot be decoded, which is a different failure from a missing
        // one.
        std::ofstream(m_dir / "NotSound.wav") << "this is text, not a sound";
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
    }

    // Play clocks and fades advance by the time passed to Update, so a number of frames is an
    // exact amount of game time however fast the test runs.
    static void Step(VSoundManager& manager, int frames)
    {
        for (int i = 0; i < frames; ++i)
            manager.Update(FRAME);
    }

    ScopedDataDirectories m_directories;
    TempDir m_dir;
    MessageCapture m_log;
};

TEST_F(SoundLayerTest, TheFourGroupsStartAtFullVolumeAndKeepVolumesInTheUnitRange)
{
    VSoundManager manager(VSoundManager::Device::None);
    for (uint32_t group : {VSoundManager::GROUP_AMBIENT, VSoundManager::GROUP_EFFECTS,
                           VSoundManager::GROUP_MUSIC, VSoundManager::GROUP_VOICE}) {
        EXPECT_TRUE(VSoundManager::IsKnownGroup(group));
        EXPECT_EQ(manager.GetGroupVolume(group), 1.0f);
        EXPECT_FALSE(manager.IsGroupPaused(group));
    }
    // Values outside 0 to 1 are brought to the nearer end. NaN compares false with everything, so
    // an ordinary clamp may let it through; here it has to become 0.
    const struct
    {
        float given, kept;
    } cases[] = {{0.8f, 0.8f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        // An out-of-range volume is still accepted and returns true; false is for a group the
        // manager does not know.
        EXPECT_TRUE(manager.SetGroupVolume(VSoundManager::GROUP_MUSIC, c.given));
        EXPECT_EQ(manager.GetGroupVolume(VSoundManager::GROUP_MUSIC), c.kept) << c.given;
    }
    EXPECT_FALSE(manager.SetGroupVolume(VFourCC("XXXX"), 0.5f));
    EXPECT_FALSE(manager.SetGroupPaused(VFourCC("XXXX"), true));
    // Group 0 means no group and reads as full volume, so multiplying by it leaves such a sound
    // unchanged.
    EXPECT_EQ(manager.GetGroupVolume(0), 1.0f);
}

TEST_F(SoundLayerTest, PausingAllGroupsAndOneGroup)
{
    VSoundManager manager(VSoundManager::Device::None);
    manager.PauseAllGroups(true);
    EXPECT_TRUE(manager.AreAllGroupsPaused());
    EXPECT_TRUE(manager.IsGroupPaused(VSoundManager::GROUP_VOICE));
    manager.PauseAllGroups(false);
    EXPECT_FALSE(manager.IsGroupPaused(VSoundManager::GROUP_VOICE));
    EXPECT_TRUE(manager.SetGroupPaused(VSoundManager::GROUP_EFFECTS, true));
    EXPECT_TRUE(manager.IsGroupPaused(VSoundManager::GROUP_EFFECTS));
    EXPECT_FALSE(manager.IsGroupPaused(VSoundManager::GROUP_AMBIENT));
    // One paused group is not enough for this to be true.
    EXPECT_FALSE(manager.AreAllGroupsPaused());
    EXPECT_FALSE(manager.IsGroupPaused(0)); // a sound in no group is never paused
}

TEST_F(SoundLayerTest, AFileThatIsMissingOrNoSoundGivesNoObjectAndAWarning)
{
    VSoundManager manager(VSoundManager::Device::None);
    for (const char* file : {"Missing.wav", "NotSound.wav", ""}) {
        // Cleared for each name, so the count of one below belongs to this file alone.
        m_log.Clear();
        EXPECT_EQ(manager.CreateSoundInstance(file, 0, LOOPING_KEPT_STOPPED, 128), nullptr) << file;
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Sound file"), 1) << file;
    }
    // A failed creation leaves no half-made instance behind in the manager.
    EXPECT_EQ(manager.GetInstanceCount(), 0);
}

TEST_F(SoundLayerTest, ALoopCreatedStoppedWaitsForPlayAndWrapsAroundItsFile)
{
    VSoundManager manager(VSoundManager::Device::None);
    VSmartPtr<VSoundObject> loop = manager.CreateSoundInstance("Half.wav", 0, LOOPING_KEPT_STOPPED, 128);
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->IsLooped());
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_EQ(loop->GetPriority(), 128);
    EXPECT_NEAR(loop->GetResource()->GetDuration(), 0.5f, 1e-4f);
    // Ten frames pass before Play, and the clock must still be at zero.
    Step(manager, 10);
    EXPECT_EQ(loop->GetPlayPosition(), 0.0f);
    loop->Play();
    Step(manager, 45); // 0.75 s into a 0.5 s loop
    EXPECT_TRUE(loop->IsPlaying());
    // 45 frames are 0.75 s; one wrap takes off the 0.5 s of the file and leaves 0.25 s. The
    // tolerance absorbs the rounding of 45 additions.
    EXPECT_NEAR(loop->GetPlayPosition(), 0.25f, 1e-3f);
    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());
    Step(manager, 1);
    EXPECT_EQ(manager.GetInstanceCount(), 1); // kept while stopped
}

TEST_F(SoundLayerTest, AOneShotPlaysAtOnceAndLeavesTheManagerWhenItEnds)
{
    VSoundManager manager(VSoundManager::Device::None);
    // This reference keeps the object alive after the manager has dropped it, so the checks after
    // the end can still read it.
    VSmartPtr<VSoundObject> shot = manager.CreateSoundInstance("Half.wav", 0, ONE_SHOT, 128);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->IsPlaying());
    // 29 frames are 0.483 s, just short of the end, and two more make 0.517 s, just past it. Frame
    // 30 is not checked, as rounding would decide whether the clock had reached 0.5 s.
    Step(manager, 29);
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_EQ(manager.GetInstanceCount(), 1);
    Step(manager, 2);
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_EQ(manager.GetInstanceCount(), 0);
    EXPECT_TRUE(shot->IsDisposed());
    shot->Play(); // a disposed sound stays silent
    EXPECT_FALSE(shot->IsPlaying());
}

TEST_F(SoundLayerTest, APausedGroupHoldsItsSoundsWhereTheyAre)
{
    VSoundManager manager(VSoundManager::Device::None);
    VSmartPtr<VSoundObject> loop = manager.CreateSoundInstance("Second.wav", 0, LOOPING_KEPT_STOPPED, 128);
    loop->SetGroup(VSoundManager::GROUP_AMBIENT);
    loop->Play();
    loop->FadeIn(1.0f);
    Step(manager, 30);
    const float position = loop->GetPlayPosition();
    const float fade = loop->GetFade();
    manager.PauseAllGroups(true);
    Step(manager, 30);
    // Pausing a group is not stopping its sounds: they still count as playing while their clocks
    // stand still.
    EXPECT_TRUE(loop->IsPlaying());
    // Compared exactly, since a held sound must not have even a rounding's worth of time added.
    EXPECT_EQ(loop->GetPlayPosition(), position);
    EXPECT_EQ(loop->GetFade(), fade);
    manager.PauseAllGroups(false);
    Step(manager, 30);
    // The 30 frames before the pause and the 30 after it make up the one-second fade; the 30
    // paused frames count for nothing.
    EXPECT_NEAR(loop->GetFade(), 1.0f, 1e-5f);
    EXPECT_GT(loop->GetPlayPosition(), position);
}

TEST_F(SoundLayerTest, FadesRunOnTheFrameClockAndAZeroTimeJumpsToTheEnd)
{
    VSoundManager manager(VSoundManager::Device::None);
    VSmartPtr<VSoundObject> sound = manager.CreateSoundInstance("Second.wav", 0, LOOPING_KEPT_STOPPED, 128);
    sound->SetVolume(0.5f);
    // FadeIn also starts a stopped sound, from silence; there is no call to Play in this test.
    sound->FadeIn(1.0f);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(sound->GetCurrentVolume(), 0.0f);
    Step(manager, 30);
    // Halfway through the fade the factor is 0.5, and times the sound's own volume of 0.5 that
    // gives 0.25.
    EXPECT_NEAR(sound->GetCurrentVolume(), 0.25f, 1e-3f);
    // The extra frame, 61 in all, carries the fade past its end whatever the rounding. It must
    // then rest exactly on its target, hence the exact comparison below.
    Step(manager, 31);
    EXPECT_FALSE(sound->IsFading());
    EXPECT_EQ(sound->GetCurrentVolume(), 0.5f);

    sound->FadeOut(0.5f);
    EXPECT_TRUE(sound->IsFadingOut());
    Step(manager, 31);
    // A fade-out that has run its course stops the sound as well as silencing it.
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->GetCurrentVolume(), 0.0f);

    // Durations that cannot be divided into steps: the fade takes its end value inside the call,
    // with no Update in between.
    for (float seconds : {0.0f, -1.0f, NAN}) {
        sound->FadeFromTo(0.0f, seconds, 0.75f);
        EXPECT_FALSE(sound->IsFading()) << seconds;
        EXPECT_EQ(sound->GetFade(), 0.75f) << seconds;
    }
}

TEST_F(SoundLayerTest, TheDeviceGetsTheSoundsVolumeTimesItsGroups)
{
    VSoundManager manager(VSoundManager::Device::None);
    VSmartPtr<VSoundObject> sound = manager.CreateSoundInstance("Half.wav", 0, LOOPING_KEPT_STOPPED, 128);
    sound->SetVolume(0.5f);
    EXPECT_EQ(manager.GetEffectiveVolume(*sound), 0.5f); // no group yet
    sound->SetGroup(VSoundManager::GROUP_EFFECTS);
    manager.SetGroupVolume(VSoundManager::GROUP_EFFECTS, 0.4f);
    EXPECT_FLOAT_EQ(manager.GetEffectiveVolume(*sound), 0.2f);
}

TEST_F(SoundLayerTest, AFileIsDecodedOnceAndPurgedWhenNoSoundUsesIt)
{
    VSoundManager manager(VSoundManager::Device::None);
    VSmartPtr<VSoundObject> a = manager.CreateSoundInstance("Half.wav", 0, LOOPING_KEPT_STOPPED, 128);
    // The same file spelt in another case must find the resource already decoded, so the count
    // stays at one.
    VSmartPtr<VSoundObject> b = manager.CreateSoundInstance("half.WAV", 0, LOOPING_KEPT_STOPPED, 128);
    EXPECT_EQ(a->GetResource(), b->GetResource());
    EXPECT_EQ(manager.GetResourceCount(), 1);
    // A purge while sounds use the resource must leave it in place.
    manager.PurgeUnusedResources();
    EXPECT_EQ(manager.GetResourceCount(), 1);
    // Both sounds are disposed and the test's own references dropped before the second purge, so
    // that nothing holds the resource any longer.
    a->Dispose();
    b->Dispose();
    a = nullptr;
    b = nullptr;
    manager.PurgeUnusedResources();
    EXPECT_EQ(manager.GetResourceCount(), 0);
}

// One script of calls, and what it leaves, with and without a device.
struct SoundSnapshot
{
    bool playing;
    float position, volume, fade;
    // Compares the floats exactly. Both runs take the same steps in the same order, so any
    // difference means that the device had a say in the state.
    bool operator==(const SoundSnapshot&) const = default;
};

// Records both sounds after each of 120 frames, 240 snapshots in all. The smart pointers let the
// one-shot be read long after it has ended.
std::vector<SoundSnapshot> RunScript(VSoundManager& manager)
{
    std::vector<SoundSnapshot> states;
    VSmartPtr<VSoundObject> loop = manager.CreateSoundInstance("Second.wav", 0, LOOPING_KEPT_STOPPED, 128);
    VSmartPtr<VSoundObject> shot = manager.CreateSoundInstance("Half.wav", 0, ONE_SHOT, 128);
    loop->SetGroup(VSoundManager::GROUP_AMBIENT);
    shot->SetGroup(VSoundManager::GROUP_EFFECTS);
    const float place[3] = {100, 0, 0};
    shot->SetPosition(place);
    shot->SetFadeDistances(100, 1500);
    // The loop is recorded before the one-shot, so equal indices in two runs are the same sound at
    // the same frame.
    const auto record = [&] {
        for (VSoundObject* p : {loop.GetPtr(), shot.GetPtr()})
            states.push_back({p->IsPlaying(), p->GetPlayPosition(), p->GetVolume(), p->GetFade()});
    };
    // The events are spaced to overlap little: the one-shot ends near frame 30, the fade-in from
    // frame 5 is over by about 35, the pause holds the loop from 40 to 49, and the fade-out from
    // 90 ends near 105, which leaves some frames of a stopped loop.
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 5)
            loop->FadeIn(0.5f);
        if (frame == 40)
            manager.PauseAllGroups(true);
        if (frame == 50)
            manager.PauseAllGroups(false);
        if (frame == 60)
            loop->SetVolume(0.3f);
        if (frame == 90)
            loop->FadeOut(0.25f);
        manager.Update(FRAME);
        record();
    }
    return states;
}

TEST_F(SoundLayerTest, WithoutADeviceTheLayerKeepsTheSameStateSilently)
{
    VSoundManager silent(VSoundManager::Device::None);
    EXPECT_FALSE(silent.HasDevice());
    const std::vector<SoundSnapshot> without = RunScript(silent);
    std::vector<SoundSnapshot> with;
    {
        VSoundManager audible(VSoundManager::Device::Default);
        // The tests run on OpenAL Soft's null output, which is a real, silent device.
        const char* drivers = std::getenv("ALSOFT_DRIVERS");
        // The fixture keeps a driver set from outside, and that one may find no device. A device
        // is therefore demanded for the null driver alone, while the comparison of states holds
        // either way.
        if (drivers && std::string(drivers) == "null") {
            EXPECT_TRUE(audible.HasDevice());
        }
        with = RunScript(audible);
    }
    EXPECT_EQ(with, without);
}

// The hook is a plain function pointer and cannot capture anything, so it reports through these
// globals; the test resets them before use.
int g_iHookCalls = 0;
float g_fHookTime = 0.0f;
void CountingHook(float fTimeDifference)
{
    ++g_iHookCalls;
    g_fHookTime += fTimeDifference;
}

TEST(VisFrameHooks, AStepAddedTwiceRunsOnceAndLeavesWhenRemoved)
{
    g_iHookCalls = 0;
    g_fHookTime = 0.0f;
    constexpr VisFrameHooks::Stage kStage = VisFrameHooks::Stage::AfterFrameRendered;
    VisFrameHooks::Add(kStage, &CountingHook);
    VisFrameHooks::Add(kStage, &CountingHook);
    // A null step is ignored; if it were kept, Run would call through it.
    VisFrameHooks::Add(kStage, nullptr);
    VisFrameHooks::Run(kStage, 0.25f);
    EXPECT_EQ(g_iHookCalls, 1);
    // 0.25 is exact in binary, so the sum can be compared for equality; a second call of the hook
    // would make it 0.5.
    EXPECT_EQ(g_fHookTime, 0.25f);
    // The list of steps is shared by the process, so a hook left in would also run in the frames
    // of other tests.
    VisFrameHooks::Remove(kStage, &CountingHook);
    EXPECT_FALSE(VisFrameHooks::Contains(kStage, &CountingHook));
    VisFrameHooks::Run(kStage, 0.25f);
    EXPECT_EQ(g_iHookCalls, 1);
}

TEST(VSoundManagerInstance, TheEnginesManagerStepsWithEveryFrame)
{
    // Has to come before the first call of Instance, which makes the manager. This test has no
    // fixture to set it.
    setenv("ALSOFT_DRIVERS", "null", 0);
    VSoundManager& manager = VSoundManager::Instance();
    EXPECT_EQ(&manager, &VSoundManager::Instance());
    ScopedDataDirectories directories;
    TempDir dir;
    WriteTestWav(dir / "Tick.wav", 1.0f);
    VFileManager::Instance().AddDataDirectory(dir.Path());
    VSmartPtr<VSoundObject> sound = manager.CreateSoundInstance("Tick.wav", 0, LOOPING_KEPT_STOPPED, 128);
    ASSERT_TRUE(sound);
    sound->Play();
    VTimer::Instance().Reset();
    VisionApp_cl app;
    ASSERT_TRUE(app.InitEngine());
    for (int i = 0; i < 6; ++i)
        app.Run();
    app.DeInitEngine();
    // The test never calls Update on the manager, so the six steps on the sound's clock can only
    // come from the application's frames.
    EXPECT_NEAR(sound->GetPlayPosition(), 6 * VTimer::DEFAULT_FIXED_STEP, 1e-5f);
    // The shared manager outlives this test, so the looping sound is disposed of here instead of
    // being left in it.
    sound->Dispose();
}

} // namespace
