/*
 * Checks how an archive turns values into bytes and back, and how it refuses input it cannot use.
 * Bytes go from a writing archive through GetBytes into a second one opened with
 * OpenForLoadingFromMemory, or through a real file in a temporary folder. Failures collect in a
 * flag that stays set, so a caller can run a whole list of reads and ask IsFailed once at the end.
 * The helpers build exact byte strings and a record whose single field list serves both saving and
 * loading.
 */
#include "engine/base/VArchive.h"
#include "engine/base/Vision.h"
#include "engine_base/TempFolder.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Takes ints so that bytes above 127 can be listed without narrowing errors: 255 becomes the
// single byte 0xFF. Zeros are kept, since each value is pushed on its own.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// The order in Exchange is the byte layout. A new field belongs in Exchange and in Sample: left
// out of Exchange, it would read back as its default and the comparison with the sample would
// fail.
struct Record
{
    uint8_t byte = 0;
    bool flag = false;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    float f = 0;
    std::string text;
    VisVector_cl vector{0, 0, 0};

    void Exchange(VArchive& ar)
    {
        ar.Exchange(byte).Exchange(flag).Exchange(i32).Exchange(u32).Exchange(i64).Exchange(f);
        ar.Exchange(text).Exchange(vector);
    }
    bool operator==(const Record&) const = default;
};

// No value equals its field's default, so a skipped field shows. Some also catch a wrong width or
// sign: 200 is above a signed byte's 127, 0xFFFFFFF0 is above the int32 maximum, and -(2^40) needs
// more than 32 bits.
Record Sample()
{
    return {200, true, -2, 0xFFFFFFF0u, -(int64_t(1) << 40), 1.5f, "Linie 7", {1, -2.5f, 3}};
}

// Takes a copy because Exchange is not const, even when it only writes. An archive that was never
// opened collects its output in memory.
std::string Save(Record record)
{
    VArchive ar;
    record.Exchange(ar);
    return ar.GetBytes();
}

TEST(VArchiveTest, EveryKindComesBackAsWrittenThroughOneExchangeList)
{
    VArchive ar;
    ar.OpenForLoadingFromMemory(Save(Sample()));
    Record read;
    read.Exchange(ar);
    EXPECT_FALSE(ar.IsFailed());
    EXPECT_EQ(read, Sample());
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

TEST(VArchiveTest, ValuesAreLittleEndianStringsLengthFirst)
{
    VArchive ar;
    ar << int32_t(0x01020304) << std::string("ab") << true << int64_t(-1) << 1.0f;
    // The string is its length as a 32-bit 2, then two characters with no terminator. The flag
    // takes one byte, -1 takes eight bytes of 255, and 1.0f is 0x3F800000 with the low byte first.
    EXPECT_EQ(ar.GetBytes(), Bytes({4,   3,   2,   1,   2,   0,   0,   0,    'a',  'b',  1,   255,
                                    255, 255, 255, 255, 255, 255, 255, 0x00, 0x00, 0x80, 0x3F}));
}

struct BadInput
{
    const char* name;
    std::string bytes;
    std::function<void(VArchive&)> read;
};

// Each case reads past what the bytes hold; the read must fail and change nothing it read into.
TEST(VArchiveTest, ShortOrCorruptInputSetsTheFailureFlag)
{
    const BadInput cases[] = {
        {"empty int32", "",
         [](VArchive& ar) {
             int32_t v = 7;
             ar >> v;
             EXPECT_EQ(v, 7);
         }},
        {"three bytes of an int32", Bytes({1, 2, 3}),
         [](VArchive& ar) {
             int32_t v = 7;
             ar >> v;
             EXPECT_EQ(v, 7);
         }},
        {"seven bytes of an int64", Bytes({1, 2, 3, 4, 5, 6, 7}),
         [](VArchive& ar) {
             int64_t v = 7;
             ar >> v;
             EXPECT_EQ(v, 7);
         }},
        {"empty bool", "",
         [](VArchive& ar) {
             bool v = true;
             ar >> v;
             EXPECT_TRUE(v);
         }},
        {"two bytes of a float", Bytes({0, 0}),
         [](VArchive& ar) {
             float v = 2;
             ar >> v;
             EXPECT_EQ(v, 2);
         }},
        {"vector missing its z", std::string(8, '\0'),
         [](VArchive& ar) {
             // Eight bytes would fill x and y, yet neither may change: a vector is read whole or
             // not at all.
             VisVector_cl v(9, 9, 9);
             ar >> v;
             EXPECT_EQ(v, VisVector_cl(9, 9, 9));
         }},
        {"string longer than the rest", Bytes({10, 0, 0, 0, 'a', 'b'}),
         [](VArchive& ar) {
             std::string v = "kept";
             ar >> v;
             EXPECT_EQ(v, "kept");
         }},
        {"string of length 2^31-1", Bytes({255, 255, 255, 127, 'a'}),
         [](VArchive& ar) {
             // The length bytes spell 0x7FFFFFFF with one byte behind them, so a length has to be
             // held against the rest before it sizes a buffer.
             std::string v = "kept";
             ar >> v;
             EXPECT_EQ(v, "kept");
         }},
        {"negative string length", Bytes({255, 255, 255, 255, 'a'}),
         [](VArchive& ar) {
             std::string v = "kept";
             ar >> v;
             EXPECT_EQ(v, "kept");
         }},
        {"truncated record", Save(Sample()).substr(0, 20),
         [](VArchive& ar) {
             // A whole sample takes 45 bytes. The first five fields use 18 of these 20, so the
             // float finds only 2 of its 4 bytes.
             Record r;
             r.Exchange(ar);
         }},
        {"reads after a failure fail too", Bytes({1, 0, 0}),
         [](VArchive& ar) {
             int32_t a = 0;
             uint8_t b = 5;
             // One byte would be enough for b, but the failed int32 before it bars later reads.
             ar >> a >> b;
             EXPECT_EQ(b, 5);
         }},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        VArchive ar;
        ar.OpenForLoadingFromMemory(c.bytes);
        c.read(ar);
        EXPECT_TRUE(ar.IsFailed());
        // A failed archive reports nothing left even if bytes were not used up: the three-byte
        // int32 case gives 0, not 3.
        EXPECT_EQ(ar.GetRemaining(), 0u);
    }
}

TEST(VArchiveTest, CanHoldRefusesCountsTheRestCannotHold)
{
    struct Case
    {
        int64_t count;
        size_t each;
        bool fits;
    };
    // Against 8 bytes, 2 items of 4 just fit and 3 would need 12. The int64 maximum times 8 would
    // overflow a plain multiplication, and 1000 items of size 0 need no bytes.
    const Case cases[] = {{0, 4, true},
                          {2, 4, true},
                          {3, 4, false},
                          {-1, 1, false},
                          {std::numeric_limits<int64_t>::max(), 8, false},
                          {1000, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        VArchive ar;
        ar.OpenForLoadingFromMemory(std::string(8, '\0'));
        EXPECT_EQ(ar.CanHold(c.count, c.each), c.fits);
        // A refusal fails the archive, unlike VBinaryReader::CanHold, which leaves its reader
        // usable.
        EXPECT_EQ(ar.IsFailed(), !c.fits);
    }
}

TEST(VArchiveTest, WritingIntoALoadingArchiveFails)
{
    VArchive ar;
    ar.OpenForLoadingFromMemory(Bytes({1, 0, 0, 0}));
    ar << int32_t(5);
    EXPECT_TRUE(ar.IsFailed());
    EXPECT_EQ(ar.GetBytes(), Bytes({1, 0, 0, 0}));
}

TEST(VArchiveTest, OnlyVersionsFromOneToTheEnginesOwnAreValid)
{
    const int32_t current = Vision::GetArchiveVersion();
    // Covers both ends of the valid range and the neighbours just outside it, 0 and current + 1.
    for (int32_t version : {std::numeric_limits<int32_t>::min(), -1, 0, 1, current, current + 1}) {
        SCOPED_TRACE(version);
        VArchive ar;
        ar.OpenForLoadingFromMemory("");
        ar.SetLoadingVersion(version);
        EXPECT_EQ(Vision::IsValidArchive(ar), version >= 1 && version <= current);
    }
}

TEST(VArchiveTest, SavesGoToTheFileInOneStepAndLoadBack)
{
    TempFolder temp;
    ASSERT_TRUE(temp.IsValid());
    temp.Write("Game.sav", "old save");
    VArchive ar;
    ar.OpenForSaving(temp.Abs("Game.sav").c_str());
    ar << Vision::GetArchiveVersion() << std::string("new");
    EXPECT_EQ(temp.Read("Game.sav"), "old save"); // nothing reaches the file before Close
    ASSERT_TRUE(ar.Close());
    // The save is the folder's only entry, so no temporary file stayed behind.
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"Game.sav"});

    VArchive in;
    ASSERT_TRUE(in.OpenForLoading(temp.Abs("Game.sav").c_str()));
    int32_t version = 0;
    std::string text;
    in >> version >> text;
    EXPECT_EQ(version, Vision::GetArchiveVersion());
    EXPECT_EQ(text, "new");
}

TEST(VArchiveTest, MissingFilesAndUnwritableFolders)
{
    TempFolder temp;
    ASSERT_TRUE(temp.IsValid());
    MessageCapture messages;
    VArchive in;
    EXPECT_FALSE(in.OpenForLoading(temp.Abs("Missing.sav").c_str()));
    EXPECT_TRUE(in.IsFailed());

    VArchive out;
    out.OpenForSaving(temp.Abs("NoSuchFolder/Game.sav").c_str());
    out << int32_t(1);
    // The missing folder comes to light here, after the writes.
    EXPECT_FALSE(out.Close());
    EXPECT_EQ(messages.Count(VMessageLevel::Warning), 1);
}

TEST(VArchiveTest, ReferencesWithoutAResolverReadAsNull)
{
    VArchive ar;
    ar.WriteObjectReference(nullptr);
    VArchive in;
    in.OpenForLoadingFromMemory(ar.GetBytes());
    EXPECT_EQ(in.ReadObjectReference(), nullptr);
    EXPECT_FALSE(in.IsFailed());
    // The stored null is used up, so this read runs out of bytes. Both reads return null, and only
    // IsFailed tells them apart.
    EXPECT_EQ(in.ReadObjectReference(), nullptr);
    EXPECT_TRUE(in.IsFailed());
}

} // namespace
