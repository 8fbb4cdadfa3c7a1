/*
 * Checks loading shared libraries, looking up symbols and resolving paths, using the C math
 * library of a Linux system as the one that is present. Load and GetSymbol report trouble through
 * their results, with the reason in GetLastError.
 */
#include "engine/base/VDynamicLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(VDynamicLibraryTest, MissingFilesFailWithAReason)
{
    const char* paths[] = {"/no/such/folder/libnothing.so", "libsolvara-no-such-library.so", ""};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        VDynamicLibrary library;
        EXPECT_FALSE(library.Load(path));
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_FALSE(library.GetLastError().empty());
        // A lookup with nothing loaded gives null, so a caller that ignored the failed Load still
        // gets an answer it can test.
        EXPECT_EQ(library.GetSymbol("cos"), nullptr);
    }
}

TEST(VDynamicLibraryTest, LoadsASystemLibraryAndResolvesSymbols)
{
    VDynamicLibrary library;
    ASSERT_TRUE(library.Load("libm.so.6")) << library.GetLastError();
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_TRUE(library.GetLastError().empty());

    void* symbol = library.GetSymbol("cos");
    ASSERT_NE(symbol, nullptr);
    // Symbols come back as untyped pointers. The cast must match the real signature, as nothing
    // checks it.
    const auto cosine = reinterpret_cast<double (*)(double)>(symbol);
    EXPECT_DOUBLE_EQ(cosine(0.5), std::cos(0.5));

    EXPECT_EQ(library.GetSymbol("solvara_no_such_symbol"), nullptr);
    EXPECT_FALSE(library.GetLastError().empty());
    EXPECT_EQ(library.GetSymbol(nullptr), nullptr);

    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetSymbol("cos"), nullptr);
    library.Unload(); // twice is harmless
}

TEST(VDynamicLibraryTest, LoadingAgainReplacesTheLibrary)
{
    VDynamicLibrary library;
    ASSERT_TRUE(library.Load("libm.so.6"));
    // The old library is given up even though the new one cannot be loaded.
    EXPECT_FALSE(library.Load("/no/such/folder/libnothing.so"));
    EXPECT_FALSE(library.IsLoaded()) << "a failed load leaves nothing half loaded";
    EXPECT_TRUE(library.Load("libm.so.6"));
}

TEST(VDynamicLibraryTest, BareNamesAreLookedForBesideTheProgramFirst)
{
    const fs::path program = fs::read_symlink("/proc/self/exe");
    struct Case
    {
        std::string path;
        std::string expected;
    };
    // Only a bare name that exists beside the program becomes a full path. A bare name not found
    // there stays as it is, which leaves the search to the system, and a path with a slash is not
    // changed.
    const Case cases[] = {
        {program.filename().string(), program.string()}, // the test program sits beside itself
        {"libm.so.6", "libm.so.6"},
        {"/usr/lib/libm.so.6", "/usr/lib/libm.so.6"},
        {"plugins/Game.vPlugin", "plugins/Game.vPlugin"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(VDynamicLibrary::ResolvePath(c.path), c.expected);
    }
}

} // namespace
