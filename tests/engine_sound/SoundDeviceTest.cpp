// Opening the sound device where none can open: the terminal shows the game's one line, not the
// sound system's own complaints. Runs in a fresh process, as OpenAL reads its drivers once.
#include "engine/sound/VSoundManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(SoundDeviceTest, WithoutADeviceOneLineSaysTheSoundsStaySilentAndALSASaysNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // ALSA without its configuration opens no device on any machine, and complains.
            setenv("ALSOFT_DRIVERS", "alsa", 1);
            setenv("ALSA_CONFIG_PATH", "/nonexistent/solvara-test-no-alsa.conf", 1);
            VSoundManager manager(VSoundManager::Device::Default);
            std::exit(manager.HasDevice() ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), AllOf(HasSubstr("sounds stay silent"), Not(HasSubstr("ALSA lib"))));
}

} // namespace
