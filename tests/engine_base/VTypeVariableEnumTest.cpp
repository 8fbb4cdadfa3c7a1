/*
 * Checks the variable table entries for enum members, which turn text into a value and back. A
 * comma-separated list of names gives each value by its position, starting at 0. The tests fetch
 * an entry with Variable, then call its setter and getter on a fresh EnumTestStop; the last test
 * calls EnumFromText and EnumToText directly. Text that is refused must leave the member as it
 * was.
 */
#include "engine/base/VTypeVariables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

enum class EnumTestSide : int32_t
{
    // The order has to match the list "RIGHT,LEFT" in the table below, where Right is 0 and Left
    // is 1.
    Right,
    Left
};

// One enum member of each kind a table may hold: an int, an unsigned mask field, a C++ enum.
class EnumTestStop : public VTypedObject
{
    V_DECLARE_TYPE(EnumTestStop)
    V_DECLARE_VARTABLE

public:
    int m_iStopType = 0;
    uint32_t m_iScaleMode = 1;
    EnumTestSide m_eSide = EnumTestSide::Right;
};

// Position decides the value: STOP_BUS is 0 and STOP_CABLECAR is 3, so a name inserted in the
// middle would shift those after it. The blanks around two of the names are there for the tests.
V_IMPLEMENT_TYPE(EnumTestStop, VTypedObject)
V_BEGIN_VARTABLE(EnumTestStop)
V_VARIABLE_ENUM(m_iStopType, "STOP_BUS,STOP_TROLLEY_BUS, STOP_STREETCAR ,STOP_CABLECAR", "STOP_BUS",
                "Who stops")
V_VARIABLE_ENUM(m_iScaleMode, "NONE,DISTANCE", "DISTANCE", "Scale mode")
V_VARIABLE_ENUM(m_eSide, "RIGHT,LEFT", "RIGHT", "Door side")
V_END_VARTABLE(EnumTestStop)

const VTypeVariable& Variable(const char* szName)
{
    // The name has to be in the table, because the entry found is dereferenced for the caller.
    const VTypeVariable* pVariable = VTypeManager::FindVariable(&EnumTestStop::s_Type, szName);
    EXPECT_NE(pVariable, nullptr) << szName;
    return *pVariable;
}

TEST(VTypeVariableEnum, TheEntryCarriesItsKindAndValueNames)
{
    const VTypeVariable& stop = Variable("m_iStopType");
    EXPECT_EQ(stop.m_eType, VVariableType::Enum);
    // The entry keeps the list as it was written, blanks included; they are ignored when a name is
    // matched or read back.
    EXPECT_STREQ(stop.m_szEnumValues, "STOP_BUS,STOP_TROLLEY_BUS, STOP_STREETCAR ,STOP_CABLECAR");
    EXPECT_STREQ(stop.m_szDefault, "STOP_BUS");
    EXPECT_EQ(Variable("m_eSide").m_eType, VVariableType::Enum);
    EXPECT_EQ(VTypeManager::FindVariable(&EnumTestStop::s_Type, "m_iMissing"), nullptr);
}

struct EnumCase
{
    const char* szName;
    const char* szText;
    // What the setter returns: whether the text was accepted.
    bool bRead;
    int iValue; // the member afterwards; every case starts from 1
    const char* szReadBack;
};

TEST(VTypeVariableEnum, TextSetsByNameInAnyCaseOrByNumberAndBadTextKeepsTheValue)
{
    // A number is accepted only if it is the position of a name: "3" fits the four stop types,
    // while "4" and "-1" do not, and "2" is too high for the two scale modes. Blanks around the
    // text are ignored, but part of a name such as "STOP" is no match.
    const EnumCase cases[] = {
        {"m_iStopType", "STOP_STREETCAR", true, 2, "STOP_STREETCAR"}, // blanks around a listed name
        {"m_iStopType", "stop_cablecar", true, 3, "STOP_CABLECAR"},
        {"m_iStopType", " STOP_BUS\t", true, 0, "STOP_BUS"},
        {"m_iStopType", "3", true, 3, "STOP_CABLECAR"},
        {"m_iStopType", "0", true, 0, "STOP_BUS"},
        {"m_iScaleMode", "none", true, 0, "NONE"},
        {"m_eSide", "Left", true, 1, "LEFT"},
        {"m_iStopType", "STOP_TRAM", false, 1, "STOP_TROLLEY_BUS"},
        {"m_iStopType", "STOP", false, 1, "STOP_TROLLEY_BUS"},
        {"m_iStopType", "4", false, 1, "STOP_TROLLEY_BUS"},
        {"m_iStopType", "-1", false, 1, "STOP_TROLLEY_BUS"},
        {"m_iStopType", "1.5", false, 1, "STOP_TROLLEY_BUS"},
        {"m_iStopType", "", false, 1, "STOP_TROLLEY_BUS"},
        {"m_iStopType", " ", false, 1, "STOP_TROLLEY_BUS"},
        {"m_iScaleMode", "2", false, 1, "DISTANCE"},
    };
    for (const EnumCase& c : cases) {
        SCOPED_TRACE(std::string(c.szName) + "=" + c.szText);
        EnumTestStop stop;
        // All members start at 1, so a refused text must read back as the second name of its list.
        stop.m_iStopType = 1;
        stop.m_iScaleMode = 1;
        stop.m_eSide = EnumTestSide::Left;
        const VTypeVariable& variable = Variable(c.szName);
        EXPECT_EQ(variable.m_pfnSet(&stop, c.szText), c.bRead);
        EXPECT_EQ(variable.m_pfnGet(&stop), c.szReadBack);
        // A std::string makes the comparisons below compare text and not pointers.
        const std::string name = c.szName;
        const int value = name == "m_iStopType"    ? stop.m_iStopType
                          : name == "m_iScaleMode" ? int(stop.m_iScaleMode)
                                                   : int(stop.m_eSide);
        EXPECT_EQ(value, c.iValue);
    }
}

TEST(VTypeVariableEnum, ValuesOutsideTheListReadBackAsNumbers)
{
    // Code may store values no editor name stands for (a component built by code starts at -1).
    const struct
    {
        // The list covers 0 to 3, so -1, 4 and 7 have no name and come back as digits, while 3
        // still gets its name.
        int iValue;
        const char* szText;
    } cases[] = {{-1, "-1"}, {4, "4"}, {7, "7"}, {3, "STOP_CABLECAR"}};
    for (const auto& c : cases) {
        EnumTestStop stop;
        stop.m_iStopType = c.iValue;
        EXPECT_EQ(Variable("m_iStopType").m_pfnGet(&stop), c.szText) << c.iValue;
    }
}

TEST(VTypeVariableEnum, TextFormsOfAList)
{
    // An empty entry keeps its position, so C is 2 in "A,,C", but empty text does not match it.
    // The whole list is not a name either.
    const struct
    {
        const char* szNames;
        const char* szText;
        bool bRead;
        int iValue;
    } cases[] = {
        {"ONLY", "only", true, 0}, {"ONLY", "1", false, -9}, {"A , B", "b", true, 1},
        {"A,B", "A,B", false, -9}, {"A,,C", "C", true, 2},   {"A,,C", "", false, -9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szNames) + " <- " + c.szText);
        // No case yields -9, so finding it afterwards means that nothing was stored.
        int value = -9;
        EXPECT_EQ(EnumFromText(c.szText, c.szNames, value), c.bRead);
        EXPECT_EQ(value, c.iValue);
    }
    EXPECT_EQ(EnumToText(2, "A , B , C"), "C");
}

} // namespace
