// The two catalogues a game state is built from: the game variables a new game starts with
// (Strings\GameVariables.xml) and the sunglasses the shop offers (Strings\Sunglasses.xml).
#include "engine/base/VFileManager.h"
#include "engine_base/ScopedDataDirectories.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/Sunglass.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes small XML catalogues into a temporary data directory, lets the game code load them and
// compares what comes out: the variables of a new game state and the sunglasses list. SetUp
// registers the directory, a test then writes its catalogue with Provide, and after that builds
// the state or calls the loader, because the file has to be there when it is read. A message
// capture runs alongside, so a test can also check what was reported, or that nothing was. The
// parameterised tests feed the same defective files to both loaders, which answer differently: the
// variables report the failure, the sunglasses stay silent.
class CatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An output file stream creates a missing file but not a missing folder. Without this step
        // Provide would write nothing and raise no error.
        std::filesystem::create_directories(m_dir / "Strings");
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
    }
    // Replaces an existing file of that name. The stream is a temporary that closes at the end of
    // the statement, so the text is on disk before the caller goes on to load it.
    void Provide(const char* szFile, const std::string& text) const
    {
        std::ofstream(m_dir / (std::string("Strings/") + szFile)) << text;
    }
    // The variables as their debug lines, in list order.
    static std::vector<std::string> Lines(const GameState& state)
    {
        std::vector<std::string> lines;
        for (const auto& pVariable : state.m_Variables)
            lines.push_back(Variable::FormatDebugLine(pVariable.get()));
        return lines;
    }

    // Members are destroyed in reverse order, so the log, built first, outlives the other two and
    // covers their whole lifetime.
    MessageCapture m_log;
    ScopedDataDirectories m_directories;
    TempDir m_dir;
};

TEST_F(CatalogueTest, ANewStateHoldsTheCatalogueInFileOrderWithItsValues)
{
    // The root element has an arbitrary name and one child is not a variable: the root name must
    // not matter, and the stranger must be skipped without ending the list. V_Courtesy has no
    // value attribute and is expected to come out as 0.
    Provide("GameVariables.xml", "<anything>"
                                 "<variable name=\"V_Van\" type=\"BOOL\" value=\"true\" />"
                                 "<variable name=\"P_LastTipp\" type=\"INT\" value=\"-3\" />"
                                 "<other name=\"V_Skipped\" type=\"INT\" />"
                                 "<variable name=\"V_PickupFuel\" type=\"FLOAT\" value=\"62.5\" />"
                                 "<variable name=\"P_Step\" type=\"STRING\" value=\"pier\" />"
                                 "<variable name=\"V_Courtesy\" type=\"INT\" />"
                                 "</anything>");
    const GameState state(false);
    EXPECT_EQ(Lines(state), (std::vector<std::string>{"V_Van   Bool   True", "P_LastTipp   Int   -3",
                                                      "V_PickupFuel   Float   62.500000",
                                                      "P_Step   String   pier", "V_Courtesy   Int   0"}));
    EXPECT_EQ(state.m_Variables[1]->GetType(), Variable::TYPE_INT) << "INT is the tag with the blank";
    EXPECT_EQ(m_log.Count(VMessageLevel::System), 0);
}

TEST_F(CatalogueTest, OnlyTheFourTypeWordsExactlyAsWrittenMakeAVariable)
{
    // Entries a to f each miss a type word in one way: letter case, a trailing blank, no type
    // attribute, or a longer word. Entry g has a valid type but an unreadable value, so it is kept
    // and reads as zero.
    Provide("GameVariables.xml", "<variables>"
                                 "<variable name=\"a\" type=\"int\" />"
                                 "<variable name=\"b\" type=\"Float\" />"
                                 "<variable name=\"c\" type=\"String\" />"
                                 "<variable name=\"d\" type=\"INT \" />"
                                 "<variable name=\"e\" />"
                                 "<variable name=\"f\" type=\"BOOLEAN\" />"
                                 "<variable name=\"g\" type=\"FLOAT\" value=\"x\" />"
                                 "</variables>");
    const GameState state(false);
    EXPECT_EQ(Lines(state), (std::vector<std::string>{"g   Float   0.000000"}));
    EXPECT_EQ(m_log.Count(VMessageLevel::System), 0) << "skipped without a message";
}

TEST_F(CatalogueTest, ATwiceNamedVariableIsKeptTwiceAndTheLookupFindsTheFirst)
{
    // The two entries differ in type and value, so a result of 1 shows that the lookup stopped at
    // the first.
    Provide("GameVariables.xml", "<variables>"
                                 "<variable name=\"V_WashCount\" type=\"INT\" value=\"1\" />"
                                 "<variable name=\"V_WashCount\" type=\"FLOAT\" value=\"2\" />"
                                 "</variables>");
    const GameState state(false);
    ASSERT_EQ(state.m_Variables.size(), 2u);
    ASSERT_NE(state.FindVariable("V_WashCount"), nullptr);
    EXPECT_EQ(state.FindVariable("V_WashCount")->GetInt(), 1);
    EXPECT_EQ(state.FindVariable("v_washcount"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(state.FindVariable(nullptr), nullptr);
}

TEST_F(CatalogueTest, ALoadedStateDoesNotReadTheCatalogue)
{
    // A valid catalogue is in place, so an empty list can come from the constructor argument alone
    // and not from a missing file.
    Provide("GameVariables.xml", "<variables><variable name=\"V_Van\" type=\"BOOL\" /></variables>");
    EXPECT_TRUE(GameState(true).m_Variables.empty());
}

struct BrokenFile
{
    // Becomes the suffix of the test name, so it must be unique and consist of letters, digits or
    // underscores.
    const char* name;
    const char* text; // null: no file
};

// A null text leaves the file out, while the empty string creates a file of zero length. The
// malformed entry never closes its variable element before the root ends.
const BrokenFile kBrokenFiles[] = {
    {"missing", nullptr},
    {"truncated", "<variables><variable name=\"V_Van\" type=\"BO"},
    {"malformed", "<variables><variable name=\"V_Van\" type=\"BOOL\"></variables>"},
    {"empty", ""},
};

class BrokenCatalogue : public CatalogueTest, public ::testing::WithParamInterface<BrokenFile>
{
};

TEST_P(BrokenCatalogue, TheVariableCatalogueIsReportedAndTheStateHasNoVariables)
{
    if (GetParam().text)
        Provide("GameVariables.xml", GetParam().text);
    const GameState state(false);
    EXPECT_TRUE(state.m_Variables.empty());
    EXPECT_EQ(state.FindVariable("V_Van"), nullptr);
    EXPECT_EQ(
        m_log.CountStartingWith(VMessageLevel::System, "GameState - cannot open: Strings\\GameVariables.xml"),
        1);
}

TEST_P(BrokenCatalogue, TheSunglassCatalogueAddsNothingAndSaysNothing)
{
    if (GetParam().text)
        Provide("Sunglasses.xml", GetParam().text);
    // Starts with one element, so a final size of 1 shows that the loader neither appended to the
    // list nor cleared it.
    std::vector<Sunglass> list(1);
    LoadSunglassCatalogue(list);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(m_log.All().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenCatalogue, ::testing::ValuesIn(kBrokenFiles),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

TEST_F(CatalogueTest, SunglassesAreAppendedInFileOrderWithMissingValuesEmpty)
{
    // The second sunglass has just a description. Its other fields must come out as an empty
    // string or zero and must not carry over the values of the entry before it.
    Provide("Sunglasses.xml",
            "<shop>"
            "<sunglass model=\"Models\\A.model\" desc=\"Aviator\" price=\"85.5\" rendermode=\"1\" />"
            "<glasses desc=\"Skipped\" />"
            "<sunglass desc=\"Plain\" />"
            "</shop>");
    std::vector<Sunglass> list;
    LoadSunglassCatalogue(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].model, "Models\\A.model");
    EXPECT_EQ(list[0].desc, "Aviator");
    EXPECT_FLOAT_EQ(list[0].price, 85.5f);
    EXPECT_EQ(list[0].rendermode, 1);
    EXPECT_EQ(list[1].model, "");
    EXPECT_EQ(list[1].desc, "Plain");
    EXPECT_EQ(list[1].price, 0.0f);
    EXPECT_EQ(list[1].rendermode, 0);
}

} // namespace
