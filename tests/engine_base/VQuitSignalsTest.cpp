#include "engine/base/VQuitSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(VQuitSignals, EachQuitSignalIsCaughtAndNamed)
{
    struct Case
    {
        int signal;
        const char* name;
    };
    const Case cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VQuitSignals::Install();
        EXPECT_EQ(VQuitSignals::GetReceived(), 0) << "a fresh start has none";
        EXPECT_STREQ(VQuitSignals::GetReceivedName(), "");
        std::raise(c.signal); // would end this test program without the handler
        EXPECT_EQ(VQuitSignals::GetReceived(), c.signal);
        EXPECT_STREQ(VQuitSignals::GetReceivedName(), c.name);
    }
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

// The game's display server may go at any time: a write to its socket then has to fail, for the
// connection watch to see, and not end the game before it can shut down in order.
TEST(VQuitSignals, AWriteToAClosedSocketFailsInsteadOfEndingTheGame)
{
    VQuitSignals::Install();
    std::raise(SIGPIPE); // would end this test program without the handling
    EXPECT_EQ(VQuitSignals::GetReceived(), 0) << "a broken pipe is no request to quit";
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
}

} // namespace
