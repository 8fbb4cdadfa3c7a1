/*
 * Checks the reader for binary data on bytes given in memory and on a fixture file found through
 * the data directories. Each read returns whether it worked and moves the position on; a read that
 * does not fit fails the reader for good and leaves its target alone. CanHold lets a caller test a
 * stored count before looping over it or making room for it.
 */
#include "engine/base/VBinaryReader.h"
#include "engine_base/ScopedDataDirectories.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

TEST(VBinaryReader, ReadsLittleEndianNumbers)
{
    // The explicit length of 24 is needed because the literal holds zero bytes, at the first of
    // which a plain conversion would stop. 0x3FC00000 is 1.5f, 0xBF800000 is -1.0f and 0x41200000
    // is 10.0f, each stored low byte first.
    VBinaryReader reader;
    reader.OpenFromMemory(std::string("\x78\x56\x34\x12"
                                      "\xFF\xFF\xFF\xFF"
                                      "\xFE\xFF\xFF\xFF"
                                      "\x00\x00\xC0\x3F"
                                      "\x00\x00\x80\xBF\x00\x00\x20\x41",
                                      24));
    uint32_t u = 0;
    int32_t i = 0;
    float f = 0, pair[2] = {};
    EXPECT_TRUE(reader.ReadUInt32(u));
    EXPECT_EQ(u, 0x12345678u);
    EXPECT_TRUE(reader.ReadUInt32(u));
    EXPECT_EQ(u, 0xFFFFFFFFu);
    EXPECT_TRUE(reader.ReadInt32(i));
    EXPECT_EQ(i, -2);
    EXPECT_TRUE(reader.ReadFloat(f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(reader.ReadFloats(pair, 2));
    EXPECT_EQ(pair[0], -1.0f);
    EXPECT_EQ(pair[1], 10.0f);
    EXPECT_EQ(reader.GetRemaining(), 0u);
    EXPECT_FALSE(reader.IsFailed());
}

TEST(VBinaryReader, FixedTextEndsAtItsFirstZeroOrFillsItsField)
{
    VBinaryReader reader;
    reader.OpenFromMemory(std::string("ab\0cd", 5) + "wxyz" + "rest");
    std::string text;
    // All five bytes are consumed although the text ends after two: "cd" is skipped, and the next
    // field starts at "wxyz".
    EXPECT_TRUE(reader.ReadFixedText(text, 5));
    EXPECT_EQ(text, "ab");
    EXPECT_TRUE(reader.ReadFixedText(text, 4)); // no zero: the whole field, and no further
    EXPECT_EQ(text, "wxyz");
    EXPECT_EQ(reader.GetRemaining(), 4u);
}

TEST(VBinaryReader, AReadPastTheEndFailsAndKeepsItsValue)
{
    struct Case
    {
        const char* name;
        std::function<bool(VBinaryReader&)> read;
    };
    // The cases share these targets by reference, so the checks after the loop cover all the
    // failed reads at once.
    int32_t i = 7;
    float f = 7, many[3] = {7, 7, 7};
    std::string text = "kept";
    const Case cases[] = {
        {"int", [&](VBinaryReader& r) { return r.ReadInt32(i); }},
        {"float", [&](VBinaryReader& r) { return r.ReadFloat(f); }},
        {"floats", [&](VBinaryReader& r) { return r.ReadFloats(many, 3); }},
        {"text", [&](VBinaryReader& r) { return r.ReadFixedText(text, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VBinaryReader reader;
        // Three bytes are one short of the smallest read in the table.
        reader.OpenFromMemory("abc");
        EXPECT_FALSE(c.read(reader));
        EXPECT_TRUE(reader.IsFailed());
        EXPECT_EQ(reader.GetRemaining(), 0u);
        // One byte would have fitted into the three, so this fails only because of the earlier
        // failure.
        EXPECT_FALSE(reader.ReadFixedText(text, 1)); // failed for good
    }
    EXPECT_EQ(i, 7);
    EXPECT_EQ(f, 7.0f);
    EXPECT_EQ(many[2], 7.0f);
    EXPECT_EQ(text, "kept");
}

TEST(VBinaryReader, NoValuesNeedNoPlaceToGo)
{
    VBinaryReader reader;
    reader.OpenFromMemory("abcd");
    EXPECT_TRUE(reader.ReadFloats(nullptr, 0)); // an empty point list hands over no storage
    EXPECT_EQ(reader.GetRemaining(), 4u);
}

TEST(VBinaryReader, CountsTheRestCanHold)
{
    VBinaryReader reader;
    // 32 bytes hold exactly 2 items of 16, while 3 need 48. The int32 maximum times 16 would
    // overflow 32-bit arithmetic.
    reader.OpenFromMemory(std::string(32, '\0'));
    EXPECT_TRUE(reader.CanHold(2, 16));
    EXPECT_FALSE(reader.CanHold(3, 16));
    EXPECT_FALSE(reader.CanHold(-1, 16));
    EXPECT_FALSE(reader.CanHold(std::numeric_limits<int32_t>::max(), 16));
    EXPECT_TRUE(reader.CanHold(1000, 0));
    EXPECT_FALSE(reader.IsFailed());
}

TEST(VBinaryReader, OpensAFileThroughTheDataDirectories)
{
    ScopedDataDirectories directories;
    VFileManager::Instance().AddDataDirectory(SOLVARA_FIXTURES);
    VBinaryReader reader;
    ASSERT_TRUE(reader.Open("routes\\Small.points"));
    int32_t iUnused = -1;
    std::string name;
    // Read only to step over the four bytes in front of the 256-byte name field.
    EXPECT_TRUE(reader.ReadInt32(iUnused));
    EXPECT_TRUE(reader.ReadFixedText(name, 256));
    EXPECT_EQ(name, "Small");
}

TEST(VBinaryReader, AFileThatCannotBeReadFails)
{
    ScopedDataDirectories directories;
    VBinaryReader reader;
    EXPECT_FALSE(reader.Open("Routes\\Nowhere.points"));
    EXPECT_FALSE(reader.Open(nullptr));
    int32_t i = 0;
    // After a failed Open the reader has nothing to give, so reads fail instead of returning stale
    // data.
    EXPECT_FALSE(reader.ReadInt32(i));
}

} // namespace
