// A positional sound attached to an entity: heard where the entity is, plus an offset turned with
// it, every frame, and left where it was last once the entity is gone.
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// One step of a 60 Hz frame. The tests hand it to Update themselves, so no real time has to pass.
constexpr float FRAME = 1.0f / 60.0f;
// A sound created with this value is already playing without a call to Play, which the last check
// of the second test relies on.
constexpr int LOOPING_KEPT = 5;

class SoundFollowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("ALSOFT_DRIVERS", "null", 0);
        WriteTestWav(m_dir / "Steps.wav", 0.5f);
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
    }
    void TearDown() override
    {
        // The entity manager is one instance for the whole process, so it is emptied here or this
        // test's entities would still be there for the next one.
        VisEntityManager::Instance().RemoveAll();
        VisEntityManager::Instance().ProcessDeferredRemovals();
    }
    // The tolerance is for the turned offsets: the cosine of 90 degrees does not come out as
    // exactly zero in floats.
    static void ExpectAt(const VSoundObject& sound, float x, float y, float z)
    {
        EXPECT_NEAR(sound.GetPosition()[0], x, 1e-3f);
        EXPECT_NEAR(sound.GetPosition()[1], y, 1e-3f);
        EXPECT_NEAR(sound.GetPosition()[2], z, 1e-3f);
    }

    // Constructed before SetUp adds the folder and destroyed after TearDown, so it spans the
    // change to the shared file manager.
    ScopedDataDirectories m_directories;
    TempDir m_dir;
    MessageCapture m_log;
};

TEST_F(SoundFollowTest, ASoundOnAnEntityIsHeardWhereTheEntityIsEveryFrame)
{
    VSoundManager manager(VSoundManager::Device::None);
    const float start[3] = {100, 200, 0};
    VisBaseEntity_cl* pEntity = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", start, nullptr);
    VSoundObject* pSound = manager.CreateSoundInstance("Steps.wav", 256, LOOPING_KEPT, 128);
    ASSERT_NE(pSound, nullptr);
    EXPECT_FALSE(pSound->IsPositional());
    EXPECT_EQ(pSound->GetAttachedEntity(), nullptr);

    // 10 ahead of the entity and 20 up.
    const float offset[3] = {10, 0, 20};
    // Attaching places the sound at once: the check below runs before any Update and expects 100 +
    // 10, 200 and 0 + 20.
    pSound->AttachToEntity(pEntity, offset);
    EXPECT_TRUE(pSound->IsPositional());
    EXPECT_EQ(pSound->GetAttachedEntity(), pEntity);
    ExpectAt(*pSound, 110, 200, 20);

    // The offset turns with the yaw before it is added. At 90 degrees (10, 0, 20) becomes (0, 10,
    // 20), so an entity at (500, 0, 30) is heard at (500, 10, 50); at 180 degrees it becomes (-10,
    // 0, 20).
    const struct
    {
        float position[3];
        float yaw;
        float heard[3];
    } cases[] = {
        {{500, 0, 30}, 0, {510, 0, 50}},
        {{500, 0, 30}, 90, {500, 10, 50}},
        {{-40, 60, 0}, 180, {-50, 60, 20}},
    };
    for (const auto& c : cases) {
        pEntity->SetPosition(c.position);
        pEntity->SetOrientation(c.yaw, 0, 0);
        manager.Update(FRAME);
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
        ExpectAt(*pSound, c.heard[0], c.heard[1], c.heard[2]);
    }
}

TEST_F(SoundFollowTest, OnceTheEntityIsGoneOrDetachedTheSoundStaysWhereItWasLast)
{
    VSoundManager manager(VSoundManager::Device::None);
    const float start[3] = {100, 200, 0}, offset[3] = {0, 0, 0};
    for (bool bRemove : {true, false}) {
        SCOPED_TRACE(bRemove ? "removed" : "detached");
        VisBaseEntity_cl* pEntity =
            VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", start, nullptr);
        VSoundObject* pSound = manager.CreateSoundInstance("Steps.wav", 256, LOOPING_KEPT, 128);
        pSound->AttachToEntity(pEntity, offset);
        manager.Update(FRAME);
        if (bRemove) {
            // The next Update runs with the entity already removed, so the sound must have let go
            // of it by then instead of reading its position.
            VisEntityManager::Instance().RemoveEntity(pEntity);
        } else {
            pSound->DetachFromEntity();
            // The entity is moved far off after the detach, so a sound that still followed it
            // would fail the position check.
            const float away[3] = {900, 900, 900};
            pEntity->SetPosition(away);
        }
        manager.Update(FRAME);
        EXPECT_EQ(pSound->GetAttachedEntity(), nullptr);
        ExpectAt(*pSound, 100, 200, 0);
        // Losing the entity does not stop the sound. Two frames are far less than the half second
        // the file lasts.
        EXPECT_TRUE(pSound->IsPlaying());
    }
}

} // namespace
