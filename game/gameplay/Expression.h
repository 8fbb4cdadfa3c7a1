// A comparison of one live game variable (the left operand) with a fixed target value of the
// same type; the reward rules are lists of them.
#pragma once

#include "engine/base/VFourCC.h"

#include <cstdint>
#include <functional>
#include <memory>

class Variable;

class Expression
{
public:
    static constexpr uint32_t TYPE_EQUAL = VFourCC("EQUL");
    static constexpr uint32_t TYPE_NOT_EQUAL = VFourCC("NOEQ");
    static constexpr uint32_t TYPE_LESS = VFourCC("LESS");
    static constexpr uint32_t TYPE_GREATER = VFourCC("GREA");
    static constexpr uint32_t TYPE_LESS_EQUAL = VFourCC("LSEQ");
    static constexpr uint32_t TYPE_GREATER_EQUAL = VFourCC("GREQ");

    virtual ~Expression();
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    // Takes the target value; the game variable stays the game state's. Null for an unknown tag.
    static Expression* Create(uint32_t iType, Variable* pTargetValue, Variable* pGameVariable);

    // False whenever either side is missing: a rule naming a variable the catalogue lacks
    // never holds.
    virtual bool Evaluate() const = 0;

    uint32_t GetType() const { return m_iType; }
    Variable* GetGameVariable() const { return m_pGameVariable; }
    Variable* GetTargetValue() const { return m_pTargetValue.get(); }

protected:
    Expression(uint32_t iType, Variable* pTargetValue, Variable* pGameVariable);

private:
    uint32_t m_iType;
    Variable* m_pGameVariable;
    std::unique_ptr<Variable> m_pTargetValue;
};

// One class per comparison. Texts are only ever equal or not: every ordering of them is false.
template <uint32_t TAG, class Compare> class ComparisonExpression : public Expression
{
public:
    ComparisonExpression(Variable* pTargetValue, Variable* pGameVariable)
        : Expression(TAG, pTargetValue, pGameVariable)
    {
    }
    bool Evaluate() const override;
};

using EqualExpression = ComparisonExpression<Expression::TYPE_EQUAL, std::equal_to<>>;
using NotEqualExpression = ComparisonExpression<Expression::TYPE_NOT_EQUAL, std::not_equal_to<>>;
using LessExpression = ComparisonExpression<Expression::TYPE_LESS, std::less<>>;
using GreatherExpression = ComparisonExpression<Expression::TYPE_GREATER, std::greater<>>;
using LessEqualExpression = ComparisonExpression<Expression::TYPE_LESS_EQUAL, std::less_equal<>>;
using GreatherEqualExpression = ComparisonExpression<Expression::TYPE_GREATER_EQUAL, std::greater_equal<>>;
