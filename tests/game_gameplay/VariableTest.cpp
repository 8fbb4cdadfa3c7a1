// Game variables and the comparisons the reward rules make of them: creation by tag, the debug
// line, the checked value access and every comparison for every type.
#include "game/gameplay/Variable.h"
#include "game/gameplay/Expression.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Owns what Variable::Create returns. An unknown tag gives null and an empty function is skipped,
// so a case that passes nullptr for set keeps the variable's start value. The name may be null
// too, as the comparison targets below are made that way.
std::unique_ptr<Variable> Make(const char* szName, uint32_t iType, const std::function<void(Variable&)>& set)
{
    std::unique_ptr<Variable> pVariable(Variable::Create(szName, iType));
    if (pVariable && set)
        set(*pVariable);
    return pVariable;
}

// Each tag goes through both factories: Create gives the variable its name, CreateByTag leaves the
// name empty, and both must report the tag they were given. The start value is read through the
// debug line, so a string's line ends in the blanks that precede its empty value.
TEST(Variable, EachTagMakesItsClassNamedAndAtItsStartValue)
{
    struct Case
    {
        uint32_t tag;
        const char* line;
    };
    for (const Case& c :
         {Case{Variable::TYPE_BOOL, "V_Van   Bool   False"}, Case{Variable::TYPE_INT, "V_Van   Int   0"},
          Case{Variable::TYPE_FLOAT, "V_Van   Float   0.000000"},
          Case{Variable::TYPE_STRING, "V_Van   String   "}}) {
        std::unique_ptr<Variable> pNamed(Variable::Create("V_Van", c.tag));
        // ASSERT rather than EXPECT, because the next lines dereference the pointer.
        ASSERT_NE(pNamed, nullptr);
        EXPECT_EQ(pNamed->GetType(), c.tag);
        EXPECT_EQ(Variable::FormatDebugLine(pNamed.get()), c.line);
        std::unique_ptr<Variable> pNameless(Variable::CreateByTag(c.tag));
        ASSERT_NE(pNameless, nullptr);
        EXPECT_EQ(pNameless->GetName(), "");
        EXPECT_EQ(pNameless->GetType(), c.tag);
    }
}

TEST(Variable, AnUnknownTagMakesNothing)
{
    // Near misses of real tags: a tag must match in all four characters, including case and the
    // trailing blank, so "int " is as unknown as 0.
    for (uint32_t tag : {0u, VFourCC("INT_"), VFourCC("int "), VFourCC("FLOT")}) {
        EXPECT_EQ(Variable::Create("V_Van", tag), nullptr);
        EXPECT_EQ(Variable::CreateByTag(tag), nullptr);
    }
}

TEST(Variable, TheIntTagEndsInABlank)
{
    // The first letter sits in the highest byte: 0x49, 0x4E, 0x54 are I, N, T, and the low byte
    // 0x20 is the blank. Tags of three letters need that filler to make four bytes.
    EXPECT_EQ(Variable::TYPE_INT, 0x494E5420u);
    EXPECT_EQ(Variable::TYPE_BOOL, 0x424F4F4Cu);
    EXPECT_EQ(Variable::TYPE_FLOAT, 0x464C4F41u);
    EXPECT_EQ(Variable::TYPE_STRING, 0x53545247u);
}

TEST(Variable, DebugLinesShowTheValueByType)
{
    struct Case
    {
        const char* name;
        uint32_t tag;
        std::function<void(Variable&)> set;
        const char* line;
    };
    // Name, type and value are joined by three blanks each. An empty name still keeps its
    // separator, which is why the last line starts with blanks. Floats are shown with six
    // decimals, so 12.5 reads 12.500000.
    const Case cases[] = {
        {"V_Apartment", Variable::TYPE_BOOL, [](Variable& v) { v.SetBool(true); },
         "V_Apartment   Bool   True"},
        {"V_Passengers", Variable::TYPE_INT, [](Variable& v) { v.SetInt(-42); }, "V_Passengers   Int   -42"},
        {"V_TotalDist", Variable::TYPE_FLOAT, [](Variable& v) { v.SetFloat(12.5f); },
         "V_TotalDist   Float   12.500000"},
        {"P_Step", Variable::TYPE_STRING, [](Variable& v) { v.SetString("harbour"); },
         "P_Step   String   harbour"},
        {"", Variable::TYPE_INT, [](Variable& v) { v.SetInt(3); }, "   Int   3"},
    };
    // The temporary that Make returns lives until the end of the full expression, so the raw
    // pointer stays valid while the line is formatted.
    for (const Case& c : cases)
        EXPECT_EQ(Variable::FormatDebugLine(Make(c.name, c.tag, c.set).get()), c.line);
    EXPECT_EQ(Variable::FormatDebugLine(nullptr), "");
}

// A name read as another type than it holds: the default, no write, and one warning however
// often it happens (the dirt status asks every frame).
TEST(Variable, AccessOfTheWrongTypeGivesTheDefaultAndWritesNothing)
{
    // Has to exist before the first wrong access, or the one warning would be missed.
    MessageCapture log;
    std::unique_ptr<Variable> pText(Variable::Create("V_PickupFuel", Variable::TYPE_STRING));
    pText->SetString("full");
    EXPECT_FALSE(pText->SetFloat(3.5f));
    EXPECT_FALSE(pText->SetInt(7));
    EXPECT_FALSE(pText->SetBool(true));
    EXPECT_EQ(pText->GetFloat(), 0.0f);
    EXPECT_EQ(pText->GetInt(), 0);
    EXPECT_FALSE(pText->GetBool());
    EXPECT_EQ(pText->GetString(), "full");
    // Six wrong accesses came before this, three writes and three reads, and they count as one
    // warning together.
    EXPECT_EQ(log.CountStartingWith(VMessageLevel::Warning, "Game variable 'V_PickupFuel'"), 1);

    // A second variable warns on its own account: its wrong write and wrong read add one warning,
    // which brings the total to 2.
    std::unique_ptr<Variable> pCount(Variable::Create("V_WashCount", Variable::TYPE_INT));
    EXPECT_TRUE(pCount->SetInt(4));
    EXPECT_FALSE(pCount->SetString("four"));
    EXPECT_EQ(pCount->GetString(), "");
    EXPECT_EQ(pCount->GetInt(), 4);
    EXPECT_EQ(log.Count(VMessageLevel::Warning), 2);
}

// The game value on the left, the target on the right: {game value, target} for each type, and
// what each of the six comparisons answers.
struct ExpressionCase
{
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    uint32_t tag;
    // Either may be null, which leaves that side at its type's start value.
    std::function<void(Variable&)> value, target;
    bool equal, notEqual, less, greater, lessEqual, greaterEqual;
};

void Bool(Variable& v, bool b)
{
    v.SetBool(b);
}

// The strings show the exception: ordering never holds for them, so even equal strings answer
// false to less-or-equal and greater-or-equal. The int case with -5 against 3 would turn round if
// the values were compared as unsigned, and 9.9999 against 10 shows that floats are compared
// without a tolerance.
const ExpressionCase kExpressionCases[] = {
    {"bool_false_below_true", Variable::TYPE_BOOL, [](Variable& v) { Bool(v, false); },
     [](Variable& v) { Bool(v, true); }, false, true, true, false, true, false},
    {"bool_true_against_true", Variable::TYPE_BOOL, [](Variable& v) { Bool(v, true); },
     [](Variable& v) { Bool(v, true); }, true, false, false, false, true, true},
    {"int_signed", Variable::TYPE_INT, [](Variable& v) { v.SetInt(-5); }, [](Variable& v) { v.SetInt(3); },
     false, true, true, false, true, false},
    {"int_equal", Variable::TYPE_INT, [](Variable& v) { v.SetInt(28); }, [](Variable& v) { v.SetInt(28); },
     true, false, false, false, true, true},
    {"float_just_under_ten", Variable::TYPE_FLOAT, [](Variable& v) { v.SetFloat(9.9999f); },
     [](Variable& v) { v.SetFloat(10.0f); }, false, true, true, false, true, false},
    {"float_exactly_ten", Variable::TYPE_FLOAT, [](Variable& v) { v.SetFloat(10.0f); },
     [](Variable& v) { v.SetFloat(10.0f); }, true, false, false, false, true, true},
    {"strings_equal_byte_for_byte", Variable::TYPE_STRING, [](Variable& v) { v.SetString("Bay"); },
     [](Variable& v) { v.SetString("Bay"); }, true, false, false, false, false, false},
    {"strings_differ_in_case_and_never_order", Variable::TYPE_STRING, [](Variable& v) { v.SetString("b"); },
     [](Variable& v) { v.SetString("B"); }, false, true, false, false, false, false},
    {"empty_strings", Variable::TYPE_STRING, nullptr, nullptr, true, false, false, false, false, false},
};

class Comparison : public ::testing::TestWithParam<ExpressionCase>
{
};

TEST_P(Comparison, EachOfTheSixAnswersByTheValuesType)
{
    const ExpressionCase& c = GetParam();
    const std::pair<uint32_t, bool> expected[] = {
        {Expression::TYPE_EQUAL, c.equal},
        {Expression::TYPE_NOT_EQUAL, c.notEqual},
        {Expression::TYPE_LESS, c.less},
        {Expression::TYPE_GREATER, c.greater},
        {Expression::TYPE_LESS_EQUAL, c.lessEqual},
        {Expression::TYPE_GREATER_EQUAL, c.greaterEqual},
    };
    // One game value serves all six expressions, while the target is made anew for each, since
    // each expression takes its own.
    std::unique_ptr<Variable> pValue = Make("V_Test", c.tag, c.value);
    for (const auto& [tag, result] : expected) {
        // The target comes first and the game value second, yet the comparison reads value, then
        // target: TYPE_LESS with value -5 and target 3 asks whether -5 < 3. The target is released
        // to the expression, whereas the value stays owned by the test and must outlive it.
        std::unique_ptr<Expression> pExpression(
            Expression::Create(tag, Make(nullptr, c.tag, c.target).release(), pValue.get()));
        ASSERT_NE(pExpression, nullptr);
        EXPECT_EQ(pExpression->GetType(), tag);
        // The tag has no terminator, hence the explicit length of 4. The bytes are printed in
        // memory order, so a little-endian machine shows the letters reversed.
        EXPECT_EQ(pExpression->Evaluate(), result) << std::string(reinterpret_cast<const char*>(&tag), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, Comparison, ::testing::ValuesIn(kExpressionCases),
                         [](const ::testing::TestParamInfo<ExpressionCase>& info) {
                             return info.param.name;
                         });

// The expression reads the variable at each Evaluate instead of keeping a copy: false < true holds
// at first, and once the variable is set to true the same expression compares true < true and
// fails.
TEST(Expression, TheRuleFollowsTheLiveVariable)
{
    std::unique_ptr<Variable> pVan(Variable::Create("V_Van", Variable::TYPE_BOOL));
    std::unique_ptr<Variable> pTrue(Variable::CreateByTag(Variable::TYPE_BOOL));
    pTrue->SetBool(true);
    std::unique_ptr<Expression> pLess(Expression::Create(Expression::TYPE_LESS, pTrue.release(), pVan.get()));
    EXPECT_TRUE(pLess->Evaluate());
    pVan->SetBool(true);
    EXPECT_FALSE(pLess->Evaluate());
}

TEST(Expression, AnUnknownTagMakesNothingAndAMissingSideNeverHolds)
{
    std::unique_ptr<Variable> pValue(Variable::Create("V_Crash", Variable::TYPE_BOOL));
    // The target is null here, so the refused call has nothing to take over or leak.
    EXPECT_EQ(Expression::Create(VFourCC("EQAL"), nullptr, pValue.get()), nullptr);
    // A rule naming a variable the catalogue lacks has no game variable to compare.
    std::unique_ptr<Expression> pOrphan(
        Expression::Create(Expression::TYPE_EQUAL, Variable::CreateByTag(Variable::TYPE_BOOL), nullptr));
    // The target holds false, the start value of a bool, but a missing game variable is not
    // treated as false: even the equality fails.
    EXPECT_FALSE(pOrphan->Evaluate());
    std::unique_ptr<Expression> pNoTarget(
        Expression::Create(Expression::TYPE_LESS_EQUAL, nullptr, pValue.get()));
    EXPECT_FALSE(pNoTarget->Evaluate());
}

} // namespace
