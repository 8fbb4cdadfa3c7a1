/*
 * Checks how the shared file manager finds, reads and writes files by game paths, which may use
 * backslashes and any letter case. A read goes through the data directories in the order they were
 * added, folders and archives alike, and a relative path then falls back to the current directory.
 * The fixture makes a temporary folder the current directory, which is why bare names such as
 * "Data" work here, and starts each test with an empty directory list.
 */
#include "engine/base/VFileManager.h"
#include "engine/base/VZipDataDirectory.h"
#include "engine/base/XMLHelper.h"
#include "engine_base/ScopedDataDirectories.h"
#include "engine_base/TempFolder.h"
#include "engine_base/ZipWriter.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>

#include <fstream>
#include <iterator>

namespace {

class FileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(temp.IsValid()); }

    std::string Read(const std::string& path) const
    {
        // The result of ReadFile is dropped, so a failed read and an empty file both come back as
        // "". Tests that must tell them apart call ReadFile or Exists themselves.
        std::string contents;
        manager.ReadFile(path, contents);
        return contents;
    }

    // Members are destroyed in reverse order, so the saved directory list is put back before the
    // temporary folder's destructor runs.
    TempFolder temp;
    ScopedDataDirectories dataDirectories;
    VFileManager& manager = VFileManager::Instance();
};

// The same small data set as a folder and as an archive, so lookups are checked against both kinds.
class FileManagerDataSetTest : public FileManagerTest
{
protected:
    void SetUp() override
    {
        FileManagerTest::SetUp();
        temp.Write("Data/GUI/Dialogs/Main.xml", "main dialog");
        temp.Write("Data/Config/Game.xml", "game config");
        // The archive has an entry of its own for GUI/ but none for Config/, so lookups are tried
        // with and without folder entries.
        ASSERT_TRUE(WriteZip(
            temp.Abs("Data.zip"),
            {{"GUI/", ""}, {"GUI/Dialogs/Main.xml", "main dialog"}, {"Config/Game.xml", "game config"}}));
    }

    // Runs check once with the folder and once with the archive as the only data directory.
    template <class Check> void ForEachKind(Check check)
    {
        for (const char* directory : {"Data", "Data.zip"}) {
            SCOPED_TRACE(directory);
            // Without this the folder from the first pass would stay in front and answer for the
            // archive in the second.
            manager.RemoveAllDataDirectories();
            ASSERT_TRUE(manager.AddDataDirectory(directory));
            check();
        }
    }
};

// The conversion is one character for one: two backslashes give two slashes, and ".." stays as it
// is. Cleaning up the path is left to other steps.
TEST(FileManagerPathTest, ToNativePathTurnsEveryBackslashIntoASlash)
{
    const struct
    {
        const char* game;
        const char* native;
    } cases[] = {
        {"", ""},
        {"Config\\Game.xml", "Config/Game.xml"},
        {"..\\Data\\Config\\Game.xml", "../Data/Config/Game.xml"},
        {"GUI/Dialogs\\x.xml", "GUI/Dialogs/x.xml"},
        {"\\\\", "//"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VFileManager::ToNativePath(c.game), c.native) << c.game;
}

// Components are matched one after another. From the first one that does not exist, the rest keeps
// the caller's spelling: "data/Missing/GAME.xml" becomes "Data/Missing/GAME.xml". Doubled and
// trailing slashes are dropped, while "." and ".." are kept.
TEST_F(FileManagerTest, ResolveCaseGivesTheRealSpellingOfExistingComponents)
{
    temp.Write("Data/Config/Game.xml", "");
    temp.Write("Data/GUI/Dialogs/Main.xml", "");
    const struct
    {
        std::string given;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"Data/Config/Game.xml", "Data/Config/Game.xml"},
        {"data/config/game.xml", "Data/Config/Game.xml"},
        {"DATA/gui/DIALOGS/main.XML", "Data/GUI/Dialogs/Main.xml"},
        {"data/config/New.xml", "Data/Config/New.xml"},
        {"data/Missing/GAME.xml", "Data/Missing/GAME.xml"},
        {"nothere/config", "nothere/config"},
        {"./data//config/", "./Data/Config"},
        {"data/gui/../config/GAME.XML", "Data/GUI/../Config/Game.xml"},
        {temp.Abs("data/CONFIG/game.xml"), temp.Abs("Data/Config/Game.xml")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VFileManager::ResolveCase(c.given), c.expected) << c.given;
}

// "tex.png" matches none of the three names exactly, so the first by byte order is taken. Capitals
// sort before small letters, which puts "TEX.png" ahead of "Tex.png" and "tex.PNG".
TEST_F(FileManagerTest, ResolveCasePrefersTheExactNameThenTheFirstByName)
{
    for (const char* name : {"tex.PNG", "Tex.png", "TEX.png"})
        temp.Write(name, name);
    EXPECT_EQ(VFileManager::ResolveCase("tex.PNG"), "tex.PNG");
    EXPECT_EQ(VFileManager::ResolveCase("Tex.png"), "Tex.png");
    EXPECT_EQ(VFileManager::ResolveCase("tex.png"), "TEX.png");
}

TEST_F(FileManagerTest, AddDataDirectoryRejectsWhatIsNeitherFolderNorArchive)
{
    ASSERT_TRUE(WriteZip(temp.Abs("good.zip"), {{"a.txt", std::string(200, 'a')}}));
    const std::string good = temp.Read("good.zip");
    // A zip file keeps its directory at the end, so the first half alone cannot be opened as an
    // archive.
    temp.Write("truncated.zip", good.substr(0, good.size() / 2));
    temp.Write("junk.zip", "this is not an archive");
    // The right extension is not enough: a file of zero bytes is refused as well.
    temp.Write("empty.v", "");
    temp.Write("plain.txt", "text");
    for (const char* path :
         {"", "missing", "missing.zip", "truncated.zip", "junk.zip", "empty.v", "plain.txt"}) {
        EXPECT_FALSE(manager.AddDataDirectory(path)) << path;
        EXPECT_TRUE(manager.GetDataDirectories().empty()) << path;
    }
}

// The stored form is absolute, has the spelling found on disk and no trailing slash, so
// "data\\BASE\\" is kept as the full path of Data/Base. An archive may end in .zip or .v, in any
// letter case.
TEST_F(FileManagerTest, AddDataDirectoryStoresTheResolvedAbsolutePath)
{
    temp.MakeFolder("Data/Base");
    ASSERT_TRUE(WriteZip(temp.Abs("Pack.zip"), {{"a.txt", "a"}}));
    ASSERT_TRUE(WriteZip(temp.Abs("Extra.V"), {{"a.txt", "a"}}));
    const struct
    {
        std::string given;
        std::string stored;
    } cases[] = {
        {"Data", "Data"},         {"data\\BASE\\", "Data/Base"},
        {".\\DATA", "Data"},      {temp.Abs("data/base"), "Data/Base"},
        {"pack.ZIP", "Pack.zip"}, {"extra.v", "Extra.V"},
    };
    for (const auto& c : cases) {
        manager.RemoveAllDataDirectories();
        EXPECT_TRUE(manager.AddDataDirectory(c.given)) << c.given;
        EXPECT_EQ(manager.GetDataDirectories(), std::vector<std::string>{temp.Abs(c.stored)}) << c.given;
    }
}

TEST_F(FileManagerTest, ParentRelativeDataDirectoryStillWorksAfterTheCurrentDirectoryChanges)
{
    temp.Write("Data/Config/Game.xml", "game config");
    temp.MakeFolder("Bin");
    ASSERT_EQ(::chdir(temp.Abs("Bin").c_str()), 0);
    ASSERT_TRUE(manager.AddDataDirectory("..\\Data"));
    // From the root the fallback to the current directory cannot find Config/Game.xml, so the read
    // below succeeds only through the absolute path stored earlier.
    ASSERT_EQ(::chdir("/"), 0);
    EXPECT_EQ(manager.GetDataDirectories(), std::vector<std::string>{temp.Abs("Data")});
    EXPECT_EQ(Read("Config\\Game.xml"), "game config");
}

// Seven paths name three directories. A repeated add still returns true, but it neither appends an
// entry nor moves the old one, which matters because the order decides which file wins.
TEST_F(FileManagerTest, AddingTheSameDirectoryAgainKeepsOneEntryInItsFirstPlace)
{
    temp.MakeFolder("Data");
    temp.MakeFolder("Base");
    ASSERT_TRUE(WriteZip(temp.Abs("Pack.zip"), {{"a.txt", "a"}}));
    const std::string paths[] = {"Data", "Base", "data", temp.Abs("Data/"), "./Data", "Pack.zip", "PACK.zip"};
    for (const std::string& path : paths)
        EXPECT_TRUE(manager.AddDataDirectory(path)) << path;
    EXPECT_EQ(manager.GetDataDirectories(),
              (std::vector<std::string>{temp.Abs("Data"), temp.Abs("Base"), temp.Abs("Pack.zip")}));
    manager.RemoveAllDataDirectories();
    EXPECT_TRUE(manager.GetDataDirectories().empty());
}

// Both hold the same file under different letter case, and swapping the order of adding swaps the
// result. Neither folders nor archives take precedence by kind.
TEST_F(FileManagerTest, TheFirstAddedDirectoryHoldingAFileWins)
{
    temp.Write("Data/Config/Game.xml", "from folder");
    ASSERT_TRUE(WriteZip(temp.Abs("Data.zip"), {{"config/game.xml", "from archive"}}));
    const struct
    {
        const char* first;
        const char* second;
        const char* expected;
    } cases[] = {
        {"Data.zip", "Data", "from archive"},
        {"Data", "Data.zip", "from folder"},
    };
    for (const auto& c : cases) {
        manager.RemoveAllDataDirectories();
        ASSERT_TRUE(manager.AddDataDirectory(c.first));
        ASSERT_TRUE(manager.AddDataDirectory(c.second));
        EXPECT_EQ(Read("Config\\Game.xml"), c.expected) << c.first;
    }
}

// The archive comes first but has no Only.txt, so the search must go on to the folder instead of
// stopping at the first directory.
TEST_F(FileManagerTest, LaterDirectoriesAreSearchedWhenEarlierOnesLackTheFile)
{
    temp.Write("Base/Only.txt", "in base");
    ASSERT_TRUE(WriteZip(temp.Abs("Pack.zip"), {{"other.txt", "other"}}));
    ASSERT_TRUE(manager.AddDataDirectory("Pack.zip"));
    ASSERT_TRUE(manager.AddDataDirectory("Base"));
    EXPECT_EQ(Read("only.TXT"), "in base");
    EXPECT_EQ(Read("Other.txt"), "other");
}

// A leading backslash does not make a path absolute here: it is still looked up inside the data
// directory. Doubled separators and "." components are skipped for both kinds.
TEST_F(FileManagerDataSetTest, GameFormPathsAreFoundInFoldersAndArchives)
{
    const struct
    {
        const char* path;
        const char* expected;
    } cases[] = {
        {"GUI\\Dialogs\\Main.xml", "main dialog"},      {"gui\\DIALOGS\\main.XML", "main dialog"},
        {"GUI/Dialogs/Main.xml", "main dialog"},        {"\\GUI\\Dialogs\\Main.xml", "main dialog"},
        {"GUI\\\\Dialogs\\.\\Main.xml", "main dialog"}, {"config\\game.xml", "game config"},
    };
    ForEachKind([&] {
        for (const auto& c : cases) {
            EXPECT_TRUE(manager.Exists(c.path)) << c.path;
            EXPECT_EQ(Read(c.path), c.expected) << c.path;
        }
    });
}

// A folder is not a file, a bare name is not searched for in subfolders, and the extension must be
// given. The contents start as "stale" to show that a failed read clears the caller's string.
TEST_F(FileManagerDataSetTest, MissingFilesAndFoldersGiveFalseAndEmptyContents)
{
    ForEachKind([&] {
        for (const char* path :
             {"", "\\", "GUI\\Missing.xml", "GUI\\Dialogs", "GUI", "Main.xml", "Config\\Game"}) {
            std::string contents = "stale";
            EXPECT_FALSE(manager.Exists(path)) << path;
            EXPECT_FALSE(manager.ReadFile(path, contents)) << path;
            EXPECT_EQ(contents, "") << path;
        }
    });
}

// No data directory is added, so these reads can only come from the current directory, Bin, with
// ".." leading out of it.
TEST_F(FileManagerTest, RelativePathsFallBackToTheCurrentDirectory)
{
    temp.Write("Data/Config/Game.xml", "game config");
    temp.MakeFolder("Bin");
    ASSERT_EQ(::chdir(temp.Abs("Bin").c_str()), 0);
    EXPECT_EQ(Read("..\\Data\\Config\\Game.xml"), "game config");
    EXPECT_EQ(Read("..\\data\\config\\GAME.xml"), "game config");
    EXPECT_TRUE(manager.Exists("..\\Data\\Config\\Game.xml"));
}

// The same relative path exists in both places, so the text read shows which one was searched
// first.
TEST_F(FileManagerTest, DataDirectoriesComeBeforeTheCurrentDirectory)
{
    temp.Write("Config/Game.xml", "current directory");
    temp.Write("Data/Config/Game.xml", "data directory");
    ASSERT_TRUE(manager.AddDataDirectory("Data"));
    EXPECT_EQ(Read("Config\\Game.xml"), "data directory");
}

TEST_F(FileManagerTest, AbsolutePathsAreReadDirectly)
{
    temp.Write("Other/File.txt", "absolute");
    temp.Write("Data/File.txt", "data");
    ASSERT_TRUE(manager.AddDataDirectory("Data"));
    EXPECT_EQ(Read(temp.Abs("Other/File.txt")), "absolute");
    EXPECT_EQ(Read(temp.Abs("other/FILE.txt")), "absolute");
    // Data/File.txt exists, yet an absolute path that misses must not be retried inside the data
    // directories.
    EXPECT_FALSE(manager.Exists(temp.Abs("File.txt")));
}

// The requested spelling equals neither entry, so the choice falls to the entry that stands first
// in the archive.
TEST_F(FileManagerTest, ArchiveNamesDifferingOnlyInCaseResolveToTheFirstEntry)
{
    ASSERT_TRUE(WriteZip(temp.Abs("Pack.zip"), {{"Tex/A.png", "first"}, {"tex/a.PNG", "second"}}));
    ASSERT_TRUE(manager.AddDataDirectory("Pack.zip"));
    EXPECT_EQ(Read("TEX\\a.png"), "first");
}

TEST_F(FileManagerTest, DamagedArchiveEntryIsNotRead)
{
    ASSERT_TRUE(WriteZip(temp.Abs("Pack.zip"), {{"good.txt", "fine"}, {"bad.txt", "PAYLOAD-PAYLOAD"}}));
    std::string bytes = temp.Read("Pack.zip");
    // The text is found in the raw bytes only if the archive stores it uncompressed. The assertion
    // below stops the test if it does not, before a byte is changed at a wrong place.
    const size_t at = bytes.find("PAYLOAD-PAYLOAD");
    ASSERT_NE(at, std::string::npos);
    // One changed byte no longer agrees with the entry's recorded checksum. The archive can still
    // be added, and only reading this entry fails.
    bytes[at] = 'X';
    temp.Write("Pack.zip", bytes);

    ASSERT_TRUE(manager.AddDataDirectory("Pack.zip"));
    std::string contents = "stale";
    EXPECT_FALSE(manager.ReadFile("bad.txt", contents));
    EXPECT_EQ(contents, "");
    EXPECT_EQ(Read("good.txt"), "fine");
}

// An archive entry whose recorded size is changed in both its headers; the data stays as it was.
std::string WithRecordedSize(std::string archive, const std::string& name, uint32_t size)
{
    // Offsets from the start of each zip header: the name follows 30 fixed bytes in the local
    // header and 46 in the central one, with the uncompressed size at bytes 22 and 24.
    constexpr size_t LOCAL_NAME = 30, LOCAL_SIZE = 22, CENTRAL_NAME = 46, CENTRAL_SIZE = 24;
    // The local header comes before the central directory, so the first hit is the local name and
    // the second the central one. The name must therefore not occur in any data or in an earlier
    // name.
    const size_t local = archive.find(name), central = archive.find(name, local + 1);
    // Going back from the name to the header start and on to the size lands 8 bytes before the
    // local name and 22 before the central one. The size is written with its lowest byte first, so
    // 10 becomes 0A 00 00 00.
    for (size_t at : {local - LOCAL_NAME + LOCAL_SIZE, central - CENTRAL_NAME + CENTRAL_SIZE})
        for (int i = 0; i < 4; ++i)
            archive[at + size_t(i)] = char(size >> (8 * i) & 0xFF);
    return archive;
}

// One byte over the limit and a size near the top of 32 bits are both refused with a warning. A
// recorded size of 10 for 64 real bytes is within the limit, so that read fails without one.
TEST_F(FileManagerTest, AnArchiveEntryLargerThanTheLimitIsRefusedFromItsSizeWithAWarning)
{
    ASSERT_TRUE(WriteZip(temp.Abs("Pack.zip"), {{"good.txt", "fine"}, {"Bomb.bin", std::string(64, 'b')}}));
    const std::string archive = temp.Read("Pack.zip");
    const struct
    {
        uint32_t recorded;
        bool bWarns;
    } cases[] = {{uint32_t(VZipDataDirectory::MAX_ENTRY_SIZE) + 1, true}, {0xFFFFFFF0u, true}, {10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorded);
        temp.Write("Pack.zip", WithRecordedSize(archive, "Bomb.bin", c.recorded));
        manager.RemoveAllDataDirectories();
        ASSERT_TRUE(manager.AddDataDirectory("Pack.zip"));
        // A fresh capture for each case keeps the warnings of earlier cases out of the count.
        MessageCapture log;
        std::string contents = "stale";
        EXPECT_FALSE(manager.ReadFile("bomb.bin", contents));
        EXPECT_EQ(contents, "");
        ASSERT_EQ(log.Count(VMessageLevel::Warning), c.bWarns ? 1 : 0);
        if (c.bWarns) {
            // The file was asked for as "bomb.bin", so the warning must carry the name as the
            // archive spells it.
            EXPECT_NE(log.All()[0].text.find("'Bomb.bin'"), std::string::npos) << log.All()[0].text;
            EXPECT_NE(log.All()[0].text.find("Pack.zip"), std::string::npos) << log.All()[0].text;
        }
        EXPECT_EQ(Read("good.txt"), "fine");
    }
}

// A file in /proc says it is empty and may never end: nothing is read past the cap of its kind, from
// a data folder or from disk, and the file is refused with one warning naming it.
TEST_F(FileManagerTest, AFileLongerThanItsKindMayBeIsRefusedWithOneWarning)
{
    // The cap is 16 MiB, or 16777216 bytes. The tags take 3 and 4 bytes and the filling is the cap
    // less 6, so the text is exactly one byte too long.
    constexpr size_t kXmlCap = size_t(16) << 20;
    const std::string tooLong = "<r>" + std::string(kXmlCap - 6, ' ') + "</r>";
    temp.Write("Data/Config/Big.xml", tooLong);
    ASSERT_TRUE(manager.AddDataDirectory("Data"));
    // The first path goes through the data directory, the second straight to disk, and the cap
    // must hold on both ways.
    for (const std::string& path : {std::string("Config\\Big.xml"), temp.Abs("Data/Config/Big.xml")}) {
        SCOPED_TRACE(path);
        MessageCapture log;
        TiXmlDocument doc;
        EXPECT_FALSE(XMLHelper::LoadDocument(doc, path));
        ASSERT_EQ(log.Count(VMessageLevel::Warning), 1);
        EXPECT_NE(log.All()[0].text.find("Big.xml"), std::string::npos) << log.All()[0].text;
    }
    // Leaving out the space at index 3 brings the file to exactly the cap, which is still
    // accepted.
    temp.Write("Data/Config/Big.xml", tooLong.substr(0, 3) + tooLong.substr(4));
    TiXmlDocument doc;
    EXPECT_TRUE(XMLHelper::LoadDocument(doc, "Config\\Big.xml"));
}

// Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so reading
// either like a plain file could hang the test. The last path is a folder.
TEST_F(FileManagerTest, OnlyRegularFilesAreRead)
{
    ASSERT_EQ(::mkfifo(temp.Abs("Pipe.xml").c_str(), 0600), 0);
    std::string contents = "stale";
    for (const std::string& path : {std::string("Pipe.xml"), std::string("/dev/zero"), temp.Path()})
        EXPECT_FALSE(manager.ReadFile(path, contents)) << path;
    EXPECT_EQ(contents, "");
}

// A new file keeps the caller's spelling inside the folder found on disk. When a file of that name
// exists in another letter case, it is replaced under its old name, so no second file differing
// only in case appears.
TEST_F(FileManagerTest, WriteFileCreatesTheFileInTheCaseResolvedFolder)
{
    temp.MakeFolder("Save");
    EXPECT_TRUE(manager.WriteFile("save\\Slot1.sav", "slot one"));
    EXPECT_EQ(temp.Names("Save"), std::vector<std::string>{"Slot1.sav"});
    EXPECT_EQ(temp.Read("Save/Slot1.sav"), "slot one");

    EXPECT_TRUE(manager.WriteFile(temp.Abs("SAVE/slot1.SAV"), "replaced"));
    EXPECT_EQ(temp.Names("Save"), std::vector<std::string>{"Slot1.sav"});
    EXPECT_EQ(temp.Read("Save/Slot1.sav"), "replaced");
}

TEST_F(FileManagerTest, WriteFileReplacesTheTargetInOneStep)
{
    // The text is far longer than a usual stream buffer, so the reader below has to fetch most of
    // it after the file was replaced.
    const std::string oldText(100000, 'o');
    temp.Write("Settings.xml", oldText);
    ::chmod(temp.Abs("Settings.xml").c_str(), 0640);
    std::ifstream reader(temp.Abs("Settings.xml"), std::ios::binary);

    EXPECT_TRUE(manager.WriteFile("Settings.xml", "new"));

    // A reader that opened the old file keeps seeing all of it: the new file is a different one.
    const std::string seenByReader((std::istreambuf_iterator<char>(reader)),
                                   std::istreambuf_iterator<char>());
    EXPECT_EQ(seenByReader, oldText);
    EXPECT_EQ(temp.Read("Settings.xml"), "new");
    // Any helper file used for the write must be gone by now.
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"Settings.xml"});
    struct stat info;
    ASSERT_EQ(::stat(temp.Abs("Settings.xml").c_str(), &info), 0);
    // The mask leaves out the file type bits. The new file must have taken over the old one's
    // permissions, not the default ones.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The paths are an empty one, one in a missing folder, a folder with and without a trailing slash,
// and one that uses a file as a folder. Listing the names after each would reveal a created folder
// or a leftover helper file.
TEST_F(FileManagerTest, FailedWritesLeaveNothingBehind)
{
    temp.Write("Folder/Inside.txt", "keep");
    for (const char* path : {"", "Missing\\Settings.xml", "Folder", "Folder/", "Folder/Inside.txt/x"}) {
        EXPECT_FALSE(manager.WriteFile(path, "data")) << path;
        EXPECT_EQ(temp.Names(), std::vector<std::string>{"Folder"}) << path;
        EXPECT_EQ(temp.Names("Folder"), std::vector<std::string>{"Inside.txt"}) << path;
    }
    EXPECT_EQ(temp.Read("Folder/Inside.txt"), "keep");
}

TEST_F(FileManagerTest, OutputDirectoryMustBeAnExistingFolder)
{
    temp.MakeFolder("Out");
    temp.Write("file.txt", "");
    ASSERT_TRUE(manager.SetOutputDirectory("out"));
    EXPECT_EQ(manager.GetOutputDirectory(), temp.Abs("Out"));
    // A refused path must leave the earlier setting in place instead of clearing it.
    for (const char* path : {"", "missing", "file.txt"}) {
        EXPECT_FALSE(manager.SetOutputDirectory(path)) << path;
        EXPECT_EQ(manager.GetOutputDirectory(), temp.Abs("Out")) << path;
    }
}

} // namespace
