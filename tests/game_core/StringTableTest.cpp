/*
 * Loads string tables from XML fixtures and reads them back as text, numbers and colours. Load
 * fills a document the caller owns, and the getters then look keys up in that document. A failed
 * load leaves a document that can still be queried and yields defaults, so callers need no check
 * in between.
 */
#include "game/core/StringTable.h"

#include "engine/base/VFileManager.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

namespace {

const std::string kFixtures = std::string(SOLVARA_FIXTURES) + "/strings/";

TEST(StringTable, ReadsEachTypeFromTheFirstStringElement)
{
    TiXmlDocument doc;
    StringTable::Load((kFixtures + "Values.xml").c_str(), doc);
    EXPECT_EQ(StringTable::GetString(doc, "Name"), "Solvara");
    EXPECT_EQ(StringTable::GetInt(doc, "Count"), 42);
    EXPECT_FLOAT_EQ(StringTable::GetFloat(doc, "Scale"), 0.25f);
    EXPECT_EQ(StringTable::GetColor(doc, "DisplayTextColor"), 0xFFFF8000u);
    // Only the first "string" element counts.
    EXPECT_EQ(StringTable::GetString(doc, "Second"), "");
}

TEST(StringTable, ColourKeepsTheLowEightBitsOfEachValue)
{
    TiXmlDocument doc;
    StringTable::Load((kFixtures + "Values.xml").c_str(), doc);
    // Each part is cut to its low byte, not limited to 255: a part of 257 would be kept as 1.
    EXPECT_EQ(StringTable::GetColor(doc, "Wide"), 0x01FF0001u);
}

TEST(StringTable, ToneMappingColourEndsInOne)
{
    TiXmlDocument doc;
    StringTable::Load((kFixtures + "Values.xml").c_str(), doc);
    float colour[4];
    StringTable::GetToneMappingColor(doc, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.5f);
    EXPECT_FLOAT_EQ(colour[1], 1.0f);
    // Tone mapping parts are not held to 1, unlike the byte colours above.
    EXPECT_FLOAT_EQ(colour[2], 2.0f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);

    // A document that was never loaded. The array still holds the values read above, so the zeros
    // show that the call overwrites it even when it finds nothing.
    TiXmlDocument empty;
    StringTable::GetToneMappingColor(empty, colour);
    EXPECT_EQ(colour[0] + colour[1] + colour[2], 0.0f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
}

TEST(StringTable, AbsentOrUnreadableValuesGiveTheDefaults)
{
    TiXmlDocument doc;
    StringTable::Load((kFixtures + "Values.xml").c_str(), doc);
    // Each key goes through all three getters, so text of one kind read as another must also end
    // in zero.
    for (const char* key : {"Missing", "BadInt", "BadFloat", "BadColor"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(StringTable::GetInt(doc, key), 0);
        EXPECT_EQ(StringTable::GetFloat(doc, key), 0.0f);
        EXPECT_EQ(StringTable::GetColor(doc, key), 0u);
    }
    EXPECT_EQ(StringTable::GetString(doc, "Missing"), "");
}

TEST(StringTable, UnopenableFilesReportOnceAndGiveDefaults)
{
    for (const char* file : {"Missing.xml", "Truncated.xml", "NoStringElement.xml"}) {
        SCOPED_TRACE(file);
        // Created inside the loop, so the count below belongs to one file.
        MessageCapture log;
        TiXmlDocument doc;
        StringTable::Load((kFixtures + file).c_str(), doc);
        // This file is well-formed XML and loads without a message; it merely has no element to
        // read from. Truncated XML is reported just like a missing file.
        const bool opens = std::string(file) == "NoStringElement.xml";
        EXPECT_EQ(log.CountStartingWith(VMessageLevel::System, "StringTable - cannot open:"), opens ? 0 : 1);
        EXPECT_EQ(StringTable::GetString(doc, "Name"), "");
        EXPECT_EQ(StringTable::GetInt(doc, "Count"), 0);
    }
}

} // namespace
