/*
 * Checks the folder helpers against real files: the program's own folder, the current directory,
 * creating, testing, copying and listing, and the two per-user folders. The fixture's temporary
 * folder is the current directory, so relative names in game form resolve inside it. The user
 * folder tests also change environment variables, which belong to the whole process, and rely on
 * ScopedEnvironment to restore them.
 */
#include "engine/base/VSystemFolders.h"
#include "engine_base/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

// Sets environment variables for one test and puts the old values (or their absence) back.
class ScopedEnvironment
{
public:
    ~ScopedEnvironment()
    {
        // An empty optional means the variable did not exist before, so it is removed again
        // instead of being set to an empty string.
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    void Set(const std::string& name, const std::optional<std::string>& value)
    {
        // Only the first change of a name saves the old value. Tests set HOME repeatedly in a
        // loop, and saving each time would replace the original with a test value.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            // The value is copied at once because the pointer from getenv may become invalid when
            // the variable is changed below.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // An empty string sets the variable to nothing, while nullopt removes it. The two are
        // different cases for the code under test.
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

class SystemFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(temp.IsValid()); }

    TempFolder temp;
};

TEST_F(SystemFoldersTest, ProgramFolderHoldsTheRunningProgram)
{
    const std::string folder = VSystemFolders::GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(VSystemFolders::DirectoryExists(folder));
    // program_invocation_name is the name the program was started with and may contain a path, so
    // only its last component is compared.
    const std::string exeName = std::filesystem::path(program_invocation_name).filename().string();
    EXPECT_TRUE(VSystemFolders::FileExists(folder + "/" + exeName)) << folder << " " << exeName;
}

// A refused path leaves the current directory as it was. The two steps up from Sub/Inner lead back
// to the temporary folder, which also shows that ".." works in game form.
TEST_F(SystemFoldersTest, CurrentDirectoryFollowsGameFormPaths)
{
    temp.MakeFolder("Sub/Inner");
    temp.Write("file.txt", "");
    EXPECT_EQ(VSystemFolders::GetCurrentDirectory(), temp.Path());
    for (const char* path : {"", "missing", "file.txt"}) {
        EXPECT_FALSE(VSystemFolders::SetCurrentDirectory(path)) << path;
        EXPECT_EQ(VSystemFolders::GetCurrentDirectory(), temp.Path()) << path;
    }
    ASSERT_TRUE(VSystemFolders::SetCurrentDirectory("sub\\INNER"));
    EXPECT_EQ(VSystemFolders::GetCurrentDirectory(), temp.Abs("Sub/Inner"));
    ASSERT_TRUE(VSystemFolders::SetCurrentDirectory("..\\.."));
    EXPECT_EQ(VSystemFolders::GetCurrentDirectory(), temp.Path());
}

// An existing folder counts as success with the flag set, whereas an existing file is a failure
// with the flag clear. The cases build on each other's folders: "OLD\\Child" is made inside Old,
// but "Missing\\Child" fails because the parent is not created along with it.
TEST_F(SystemFoldersTest, CreateDirectoryMakesOneLevelAndReportsAnExistingFolder)
{
    temp.MakeFolder("Old");
    temp.Write("File.txt", "");
    const struct
    {
        const char* path;
        bool created;
        bool alreadyExisted;
    } cases[] = {
        {"New", true, false},        {"Old", true, true},        {"old", true, true},
        {"OLD\\Child", true, false}, {"File.txt", false, false}, {"Missing\\Child", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        // Starting from the opposite value shows that the flag is written in every case, failures
        // included.
        bool alreadyExisted = !c.alreadyExisted;
        EXPECT_EQ(VSystemFolders::CreateDirectory(c.path, &alreadyExisted), c.created) << c.path;
        EXPECT_EQ(alreadyExisted, c.alreadyExisted) << c.path;
    }
    EXPECT_TRUE(VSystemFolders::DirectoryExists(temp.Abs("New")));
    EXPECT_TRUE(VSystemFolders::DirectoryExists(temp.Abs("Old/Child")));
    EXPECT_FALSE(VSystemFolders::DirectoryExists(temp.Abs("Missing")));
    // The flag is optional and can be left out.
    EXPECT_TRUE(VSystemFolders::CreateDirectory("Another"));
}

// No path is both a file and a folder, and a missing one is neither. A trailing backslash still
// names the folder, while a path that goes on below a file names nothing.
TEST_F(SystemFoldersTest, ExistenceTestsTellFilesFromFolders)
{
    temp.Write("Data/Game.xml", "");
    const struct
    {
        std::string path;
        bool isFile;
        bool isFolder;
    } cases[] = {
        {"Data/Game.xml", true, false},
        {"data\\game.XML", true, false},
        {temp.Abs("DATA/Game.xml"), true, false},
        {"Data", false, true},
        {"DATA\\", false, true},
        {"missing", false, false},
        {"Data/Game.xml/x", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VSystemFolders::FileExists(c.path), c.isFile) << c.path;
        EXPECT_EQ(VSystemFolders::DirectoryExists(c.path), c.isFolder) << c.path;
    }
}

TEST_F(SystemFoldersTest, CopyFileCreatesOrOverwritesTheTarget)
{
    temp.Write("Default/Input.xml", "defaults");
    // The old target is longer than the source, so a copy that did not cut it off would leave the
    // end of this text behind.
    temp.Write("User/Input.xml", "a much longer user file that must not leave a tail");
    EXPECT_TRUE(VSystemFolders::CopyFile("default\\input.xml", "User\\Input.xml"));
    EXPECT_EQ(temp.Read("User/Input.xml"), "defaults");
    EXPECT_TRUE(VSystemFolders::CopyFile("Default/Input.xml", "user\\Copy.xml"));
    EXPECT_EQ(temp.Read("User/Copy.xml"), "defaults");
    EXPECT_EQ(temp.Names("User"), (std::vector<std::string>{"Copy.xml", "Input.xml"}));
    EXPECT_EQ(temp.Read("Default/Input.xml"), "defaults");
}

// The first three cases have a source that is missing, a folder or empty; the other three have a
// target in a missing folder, one that is a folder and an empty one. The target's text and both
// listings are checked after each case, so neither a cut-off target nor a stray file goes
// unnoticed.
TEST_F(SystemFoldersTest, CopyFileFailsWithoutTouchingTheTarget)
{
    temp.Write("Source.xml", "source");
    temp.Write("User/Input.xml", "user");
    const struct
    {
        const char* from;
        const char* to;
    } cases[] = {
        {"Missing.xml", "User/Input.xml"},   {"User", "User/Input.xml"}, {"", "User/Input.xml"},
        {"Source.xml", "Missing/Input.xml"}, {"Source.xml", "User"},     {"Source.xml", ""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(VSystemFolders::CopyFile(c.from, c.to)) << c.from << " -> " << c.to;
        EXPECT_EQ(temp.Read("User/Input.xml"), "user");
        EXPECT_EQ(temp.Names("User"), std::vector<std::string>{"Input.xml"});
        EXPECT_EQ(temp.Names(), (std::vector<std::string>{"Source.xml", "User"}));
    }
}

TEST_F(SystemFoldersTest, ListFilesMatchesTheExtensionIgnoringCaseAndSkipsFolders)
{
    // "Sub.xml/inner.xml" creates a folder whose own name matches the extension. It must not be
    // listed, and neither must the file inside it.
    for (const char* name :
         {"a.xml", "B.XML", "Save.Xml", "c.txt", "noext", "d.xml.bak", "Sub.xml/inner.xml"})
        temp.Write(std::string("Saves/") + name, "");
    // The results are sorted by byte value, so capitals come before small letters.
    const std::vector<std::string> xml{"B.XML", "Save.Xml", "a.xml"};
    // The extension may be given bare, with a dot or as "*.xml". It has to follow a dot in the
    // name, so "ml" finds nothing although "a.xml" ends in it, and it may hold a dot itself, as in
    // "xml.bak". "*" and "" list every file, even one without an extension. A folder that cannot
    // be listed gives an empty list.
    const struct
    {
        const char* folder;
        const char* extension;
        std::vector<std::string> expected;
    } cases[] = {
        {"Saves", "xml", xml},
        {"saves", "XML", xml},
        {"Saves", ".xml", xml},
        {"SAVES\\", "*.xml", xml},
        {"Saves", "txt", {"c.txt"}},
        {"Saves", "xml.bak", {"d.xml.bak"}},
        {"Saves", "ml", {}},
        {"Saves", "sav", {}},
        {"Saves", "*", {"B.XML", "Save.Xml", "a.xml", "c.txt", "d.xml.bak", "noext"}},
        {"Saves", "", {"B.XML", "Save.Xml", "a.xml", "c.txt", "d.xml.bak", "noext"}},
        {"Missing", "xml", {}},
        {"Saves/a.xml", "xml", {}},
        {"", "xml", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VSystemFolders::ListFiles(c.folder, c.extension), c.expected)
            << c.folder << " " << c.extension;
}

// Both user folders follow the same rule: an absolute XDG variable wins, else a folder under $HOME.
class UserFolderTest : public SystemFoldersTest
{
protected:
    struct Folder
    {
        const char* name;
        // The second argument asks for the folder to be created. The result tells whether the
        // folder exists afterwards, and the path is filled in even when it does not.
        bool (*get)(std::string&, bool);
        const char* variable;
        const char* underHome;
    };

    static constexpr Folder kFolders[] = {
        {"local app data", &VSystemFolders::GetLocalAppDataFolder, "XDG_DATA_HOME", "/.local/share"},
        {"documents", &VSystemFolders::GetDocumentsFolder, "XDG_DOCUMENTS_DIR", "/Documents"},
    };

    ScopedEnvironment environment;
};

TEST_F(UserFolderTest, TheXdgVariableNamesTheFolder)
{
    for (const Folder& folder : kFolders) {
        SCOPED_TRACE(folder.name);
        // The variable's name is part of the path, so each folder kind starts with a path that
        // does not exist yet. Several levels are missing, and all must be created.
        const std::string wanted = temp.Abs(std::string(folder.variable) + "/Nested/Folder");
        environment.Set(folder.variable, wanted);
        environment.Set("HOME", temp.Abs("Home"));
        std::string out;
        // Without creation the path is still reported, but the result is false and nothing appears
        // on disk.
        EXPECT_FALSE(folder.get(out, false));
        EXPECT_EQ(out, wanted);
        EXPECT_FALSE(VSystemFolders::DirectoryExists(wanted));
        EXPECT_TRUE(folder.get(out, true));
        EXPECT_EQ(out, wanted);
        EXPECT_TRUE(VSystemFolders::DirectoryExists(wanted));
        EXPECT_TRUE(folder.get(out, false));
        // HOME is set but must play no part while the XDG variable is usable.
        EXPECT_FALSE(VSystemFolders::DirectoryExists(temp.Abs("Home")));
    }
}

TEST_F(UserFolderTest, WithoutAUsableXdgVariableTheFolderIsUnderHome)
{
    // Unset, empty and relative values are all passed over in favour of HOME.
    const std::optional<std::string> unusable[] = {std::nullopt, std::string(), std::string("relative/dir")};
    for (const Folder& folder : kFolders) {
        for (const auto& value : unusable) {
            SCOPED_TRACE(std::string(folder.name) + " with " + value.value_or("unset"));
            // Each combination gets its own home, such as "Home_XDG_DATA_HOME_unset", so a folder
            // made in an earlier pass cannot make a later one succeed.
            const std::string home =
                temp.Abs(std::string("Home_") + folder.variable + "_" + value.value_or("unset"));
            environment.Set(folder.variable, value);
            environment.Set("HOME", home);
            std::string out;
            EXPECT_TRUE(folder.get(out, true));
            EXPECT_EQ(out, home + folder.underHome);
            EXPECT_TRUE(VSystemFolders::DirectoryExists(home + folder.underHome));
        }
    }
}

// With neither variable there is no further place to look: the call fails even when asked to
// create, and the caller's string keeps its value.
TEST_F(UserFolderTest, NoVariablesAtAllGiveFalse)
{
    for (const Folder& folder : kFolders) {
        SCOPED_TRACE(folder.name);
        environment.Set(folder.variable, std::nullopt);
        environment.Set("HOME", std::nullopt);
        std::string out = "untouched";
        EXPECT_FALSE(folder.get(out, true));
        EXPECT_EQ(out, "untouched");
    }
}

} // namespace
