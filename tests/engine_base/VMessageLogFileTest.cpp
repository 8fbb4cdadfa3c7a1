// The log file shared by two logs in one process: the launcher's and the game module's, each
// with its own copy of the engine.
#include "engine/base/VMessageLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

TEST(VMessageLogFile, ASecondWriterOnTheFileIsNotWrittenOver)
{
    TempDir dir;
    const std::string path = dir / "Solvara.log";
    std::ofstream(path) << "an older run\n";
    VMessageLog::SetEcho(false);
    VMessageLog::SetLogFile(path); // starts the file afresh
    if (FILE* other = std::fopen(path.c_str(), "a")) {
        std::fputs("the other log's line\n", other);
        std::fclose(other);
    }
    VMessageLog::SystemMessage("this log's line");
    VMessageLog::SetLogFile("");
    VMessageLog::SetEcho(true);

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "the other log's line\nthis log's line\n");
}

} // namespace
