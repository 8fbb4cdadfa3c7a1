/*
 * Tests a game variable against a target value with a comparison chosen by tag. Create turns the
 * tag into one of six instantiations of a single template, and their shared Evaluate rejects
 * missing or mismatched operands before handing both values to the comparison functor. The game
 * variable is the left operand, so with value 3 and target 5 the less-than test holds.
 */
#include "game/gameplay/Expression.h"

#include "game/gameplay/Variable.h"

#include <string>

namespace {

// Decided at compile time, so the ordering comparisons contain no text comparison at all.
template <class Compare> constexpr bool ComparesTexts()
{
    return std::is_same_v<Compare, std::equal_to<>> || std::is_same_v<Compare, std::not_equal_to<>>;
}

} // namespace

Expression::Expression(uint32_t iType, Variable* pTargetValue, Variable* pGameVariable)
    : m_iType(iType), m_pGameVariable(pGameVariable), m_pTargetValue(pTargetValue)
{
}

Expression::~Expression() = default;

Expression* Expression::Create(uint32_t iType, Variable* pTargetValue, Variable* pGameVariable)
{
    switch (iType) {
    case TYPE_EQUAL:
        return new EqualExpression(pTargetValue, pGameVariable);
    case TYPE_NOT_EQUAL:
        return new NotEqualExpression(pTargetValue, pGameVariable);
    case TYPE_LESS:
        return new LessExpression(pTargetValue, pGameVariable);
    case TYPE_GREATER:
        return new GreatherExpression(pTargetValue, pGameVariable);
    case TYPE_LESS_EQUAL:
        return new LessEqualExpression(pTargetValue, pGameVariable);
    case TYPE_GREATER_EQUAL:
        return new GreatherEqualExpression(pTargetValue, pGameVariable);
    default:
        // Nothing has taken the target value on this path, so it still belongs to the caller.
        return nullptr;
    }
}

template <uint32_t TAG, class Compare> bool ComparisonExpression<TAG, Compare>::Evaluate() const
{
    const Variable* pValue = GetGameVariable();
    const Variable* pTarget = GetTargetValue();
    // No conversion between types: an int 5 against a float 5.0 is false for the equal test and
    // for the not-equal test too.
    if (!pValue || !pTarget || pValue->GetType() != pTarget->GetType())
        return false;
    const Compare compare;
    switch (pValue->GetType()) {
    case Variable::TYPE_BOOL:
        // As 0 and 1 the flags can also be ordered, false below true.
        return compare(unsigned(pValue->GetBool()), unsigned(pTarget->GetBool()));
    case Variable::TYPE_INT:
        return compare(pValue->GetInt(), pTarget->GetInt());
    case Variable::TYPE_FLOAT:
        return compare(pValue->GetFloat(), pTarget->GetFloat());
    case Variable::TYPE_STRING:
        if constexpr (ComparesTexts<Compare>())
            return compare(pValue->GetString(), pTarget->GetString());
        return false;
    default:
        return false;
    }
}

// Evaluate's body is visible only in this file, so these lines provide it to the other users of
// the header. A new comparison needs an entry here and a case in Create.
template class ComparisonExpression<Expression::TYPE_EQUAL, std::equal_to<>>;
template class ComparisonExpression<Expression::TYPE_NOT_EQUAL, std::not_equal_to<>>;
template class ComparisonExpression<Expression::TYPE_LESS, std::less<>>;
template class ComparisonExpression<Expression::TYPE_GREATER, std::greater<>>;
template class ComparisonExpression<Expression::TYPE_LESS_EQUAL, std::less_equal<>>;
template class ComparisonExpression<Expression::TYPE_GREATER_EQUAL, std::greater_equal<>>;
