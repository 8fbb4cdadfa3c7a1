/*
 * Sets and reads entity variables as text, by name, through the tables their types register.
 * Single values go through SetVariable and GetVariable, whole property strings through
 * SetVariablesByString, and VTypeManager::FindVariable looks up a variable's description. Each
 * case in the table-driven tests builds a new entity, so no value carries over from the one
 * before. Where warnings are counted, the MessageCapture is created ahead of the entity and covers
 * everything done to it.
 */
#include "support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// szReadBack is what GetVariable gives after the attempt: the value in its normal form if the text
// was taken, the earlier value if it was refused.
struct VariableCase
{
    const char* szName;
    const char* szText;
    const char* szReadBack;
};

TEST(VariableTable, EachKindReadsItsTextFormAndWritesItBack)
{
    // The text read back need not be the text set. A colour without a fourth part gets 255, a mask
    // of -1 comes back as its unsigned 32-bit value 4294967295, and an enum set by number or in
    // lower case comes back as its name.
    const VariableCase cases[] = {
        {"m_fSpeed", "2.5", "2.5"},
        {"M_FSPEED", " 3 ", "3"}, // names ignore case, numbers ignore blanks
        {"m_iCount", "-7", "-7"},
        {"m_iCount", "+12", "12"},
        {"m_bEnabled", "TRUE", "true"},
        {"m_bEnabled", "0", "false"},
        {"m_sLabel", "Line 4; north", "Line 4; north"},
        {"m_vOffset", "1, 2.5, -3", "1,2.5,-3"},
        {"m_Colour", "255,128,0", "255,128,0,255"},
        {"m_Colour", "1,2,3,4", "1,2,3,4"},
        {"m_iMask", "-1", "4294967295"},
        {"m_iMask", "4294967295", "4294967295"},
        {"m_iMask", "19", "19"},
        {"m_iStopType", "stop_streetcar", "STOP_STREETCAR"},
        {"m_iStopType", "1", "STOP_TROLLEY_BUS"},
    };
    for (const VariableCase& c : cases) {
        SCOPED_TRACE(std::string(c.szName) + "=" + c.szText);
        SceneTestEntity entity;
        EXPECT_TRUE(entity.SetVariable(c.szName, c.szText));
        std::string text;
        EXPECT_TRUE(entity.GetVariable(c.szName, text));
        EXPECT_EQ(text, c.szReadBack);
    }
}

TEST(VariableTable, TextThatDoesNotReadKeepsTheValueAndWarns)
{
    // Several cases sit just past a limit: 256 for a colour part, and 4294967296 for the mask, one
    // more than the largest value it takes.
    const VariableCase cases[] = {
        {"m_fSpeed", "fast", "1"},
        {"m_fSpeed", "nan", "1"},
        {"m_iCount", "1.5", "5"},
        {"m_bEnabled", "maybe", "true"},
        {"m_vOffset", "1,2", "1,2,3"},
        {"m_Colour", "256,0,0", "1,2,3,4"},
        {"m_iMask", "4294967296", "7"},
        {"m_iStopType", "STOP_TRAM", "STOP_TROLLEY_BUS"},
        {"m_iStopType", "3", "STOP_TROLLEY_BUS"},
    };
    for (const VariableCase& c : cases) {
        SCOPED_TRACE(std::string(c.szName) + "=" + c.szText);
        MessageCapture log;
        SceneTestEntity entity;
        // Starts from values other than the defaults, so that a refused text which reset the
        // variable would be noticed. Vectors and colours are quoted because a bare comma would end
        // the pair.
        ASSERT_TRUE(entity.SetVariablesByString("m_fSpeed=1;m_iCount=5;m_bEnabled=1;m_vOffset=\"1,2,3\";"
                                                "m_Colour=\"1,2,3,4\";m_iMask=7;m_iStopType=1"));
        EXPECT_FALSE(entity.SetVariable(c.szName, c.szText));
        std::string text;
        entity.GetVariable(c.szName, text);
        EXPECT_EQ(text, c.szReadBack);
        EXPECT_EQ(log.Count(VMessageLevel::Warning), 1);
    }
}

TEST(VariableTable, UnknownNamesAndMissingTextAreRefusedQuietly)
{
    MessageCapture log;
    SceneTestEntity entity;
    EXPECT_FALSE(entity.SetVariable("m_fTopSpeed", "1"));
    EXPECT_FALSE(entity.SetVariable(nullptr, "1"));
    EXPECT_FALSE(entity.SetVariable("m_fSpeed", nullptr));
    std::string text = "untouched";
    EXPECT_FALSE(entity.GetVariable("m_fTopSpeed", text));
    EXPECT_EQ(text, "untouched");
    // Nothing at all is logged, not just no warning; reporting an unknown name is left to the
    // caller here.
    EXPECT_EQ(log.All().size(), 0u);
}

TEST(VariableTable, SetterVariablesTakeTheirTextButCannotBeRead)
{
    MessageCapture log;
    SceneTestEntity entity;
    // The lower-case name finds "Route" as well; setter variables are looked up without regard to
    // case too.
    EXPECT_TRUE(entity.SetVariable("route", "4/2"));
    EXPECT_EQ(entity.m_sRoute, "4/2");
    EXPECT_FALSE(entity.SetVariable("Route", "")); // the setter refuses it
    EXPECT_EQ(entity.m_sRoute, "4/2");
    std::string text;
    EXPECT_FALSE(entity.GetVariable("Route", text));
}

TEST(VariableTable, DerivedClassesHaveTheirBasesVariablesAndTheBasesNotTheirs)
{
    SceneTestBus bus;
    EXPECT_TRUE(bus.SetVariable("m_iDoors", "3"));
    EXPECT_TRUE(bus.SetVariable("m_fSpeed", "4"));
    EXPECT_EQ(bus.m_iDoors, 3);
    EXPECT_EQ(bus.m_fSpeed, 4.0f);
    SceneTestEntity entity;
    EXPECT_FALSE(entity.SetVariable("m_iDoors", "3"));
    // The search runs from a class to its bases and never down: the bus finds m_fSpeed in
    // SceneTestEntity, whose own base doesn't have it.
    EXPECT_EQ(VTypeManager::FindVariable(&VisBaseEntity_cl::s_Type, "m_fSpeed"), nullptr);
}

TEST(VariableTable, TheTableDescribesEachVariable)
{
    // Asks the derived class for a variable of its base, so the description is inherited along
    // with the value.
    const VTypeVariable* pOffset = VTypeManager::FindVariable(&SceneTestBus::s_Type, "m_vOffset");
    ASSERT_NE(pOffset, nullptr);
    EXPECT_EQ(pOffset->m_eType, VVariableType::FloatVector3);
    EXPECT_STREQ(pOffset->m_szDefault, "0,0,0");
    const struct
    {
        const char* szName;
        VVariableType eType;
    } kinds[] = {{"m_fSpeed", VVariableType::Float},   {"m_iCount", VVariableType::Int},
                 {"m_iMask", VVariableType::Int},      {"m_bEnabled", VVariableType::Bool},
                 {"m_sLabel", VVariableType::String},  {"m_Colour", VVariableType::Colour},
                 {"m_iStopType", VVariableType::Enum}, {"Route", VVariableType::String}};
    for (const auto& kind : kinds) {
        const VTypeVariable* pVariable = VTypeManager::FindVariable(&SceneTestEntity::s_Type, kind.szName);
        ASSERT_NE(pVariable, nullptr) << kind.szName;
        EXPECT_EQ(pVariable->m_eType, kind.eType) << kind.szName;
    }
}

// bAllSet turns false as soon as one pair fails, yet the other fields show that the good pairs
// were still applied.
struct PropertyStringCase
{
    const char* szText;
    bool bAllSet;
    float fSpeed;
    int iCount;
    const char* szLabel;
    int iWarnings;
};

TEST(VariableTable, PropertyStringsSetEachPairAndQuotedValuesStayWhole)
{
    // Pairs end at a semicolon or comma outside quotes, and empty ones are skipped. A bad pair
    // costs only itself: with "garbage" in the middle, the count 3 and speed 2 are both set. An
    // unclosed quote swallows the rest, so m_fSpeed=9 after "open stays unset, but the m_iCount=1
    // before it holds.
    const PropertyStringCase cases[] = {
        {"m_fSpeed=1;m_sLabel=north", true, 1, 0, "north", 0},
        {"m_fSpeed=\"1\",m_sLabel=\"north\",", true, 1, 0, "north", 0}, // the prefab factory's form
        {"  m_fSpeed = 2 ; m_iCount=5 ", true, 2, 5, "", 0},
        {"m_sLabel=\"a;m_iCount=9\"", true, 0, 0, "a;m_iCount=9", 0},
        {"m_sLabel=\"x,m_fSpeed=7\";m_iCount=1", true, 0, 1, "x,m_fSpeed=7", 0},
        {"m_sLabel=\"a=b\"", true, 0, 0, "a=b", 0},
        {"m_sLabel=\"\";m_iCount=2", true, 0, 2, "", 0},
        {"", true, 0, 0, "", 0},
        {";;,", true, 0, 0, "", 0},
        {"m_sLabel=\"open;m_iCount=9", false, 0, 0, "", 1},
        {"m_iCount=1;m_sLabel=\"open,m_fSpeed=9", false, 0, 1, "", 1},
        {"m_sLabel=\"a\"b;m_iCount=2", false, 0, 2, "", 1},
        {"m_iCount=3;garbage;m_fSpeed=2", false, 2, 3, "", 1},
        {"=5;m_iCount=2", false, 0, 2, "", 1},
        {"m_iCount=3;m_fTopSpeed=1", false, 0, 3, "", 1},
        {"m_iCount=three;m_fSpeed=2", false, 2, 0, "", 1},
    };
    for (const PropertyStringCase& c : cases) {
        SCOPED_TRACE(c.szText);
        MessageCapture log;
        SceneTestEntity entity;
        EXPECT_EQ(entity.SetVariablesByString(c.szText), c.bAllSet);
        EXPECT_EQ(entity.m_fSpeed, c.fSpeed);
        EXPECT_EQ(entity.m_iCount, c.iCount);
        EXPECT_EQ(entity.m_sLabel, c.szLabel);
        EXPECT_EQ(log.Count(VMessageLevel::Warning), c.iWarnings);
    }
}

TEST(VariableTable, UnknownNamesInPropertyStringsCanBeLeftUnreported)
{
    MessageCapture log;
    SceneTestEntity entity;
    // The false silences the warning only. The unknown name still makes the result false, and
    // m_iCount after it is set.
    EXPECT_FALSE(entity.SetVariablesByString("m_fTopSpeed=1;m_iCount=2", false));
    EXPECT_EQ(entity.m_iCount, 2);
    EXPECT_EQ(log.Count(VMessageLevel::Warning), 0);
    // Null counts as an empty string: there was nothing to set, so nothing failed.
    EXPECT_TRUE(entity.SetVariablesByString(nullptr));
}

} // namespace
