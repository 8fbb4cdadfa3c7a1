/*
 * Creates, archives, prints and accesses named game variables of four value types. The type tag
 * given at construction drives it all: Create picks the class from it, and each accessor goes
 * through Read or Write to As, which compares the tag before it casts.
 */
#include "game/gameplay/Variable.h"

#include "engine/base/VArchive.h"
#include "engine/base/VMessageLog.h"

namespace {

// Takes the highest byte first: 0x494E5420 becomes "INT ", with its trailing space.
std::string TagText(uint32_t iTag)
{
    return {char(iTag >> 24), char(iTag >> 16), char(iTag >> 8), char(iTag)};
}

// A null name becomes an empty one, because a std::string must not be built from a null pointer.
// The caller owns the new object.
template <class V> Variable* Make(const char* szName)
{
    return new V(szName ? szName : "");
}

} // namespace

template <class T, uint32_t TAG> void TypedVariable<T, TAG>::Serialize(VArchive& ar)
{
    ExchangeName(ar);
    ar.Exchange(m_value);
}

// Serialize has its body only in this file, so each value type needs its instantiation here for
// other files to link against. A new type also needs a case in Create and in FormatDebugLine.
template class TypedVariable<bool, Variable::TYPE_BOOL>;
template class TypedVariable<int32_t, Variable::TYPE_INT>;
template class TypedVariable<float, Variable::TYPE_FLOAT>;
template class TypedVariable<std::string, Variable::TYPE_STRING>;

Variable* Variable::Create(const char* szName, uint32_t iType)
{
    switch (iType) {
    case TYPE_BOOL:
        return Make<BooleanVariable>(szName);
    case TYPE_INT:
        return Make<IntegerVariable>(szName);
    case TYPE_FLOAT:
        return Make<FloatVariable>(szName);
    case TYPE_STRING:
        return Make<StringVariable>(szName);
    default:
        return nullptr;
    }
}

// The variable starts without a name; a loading Serialize then fills in name and value.
Variable* Variable::CreateByTag(uint32_t iType)
{
    return Create(nullptr, iType);
}

std::string Variable::FormatDebugLine(const Variable* pVariable)
{
    if (!pVariable)
        return {};
    std::string label, value;
    // Each case calls the accessor that matches the tag, so printing never sets off the type
    // warning.
    switch (pVariable->m_iType) {
    case TYPE_BOOL:
        label = "Bool", value = pVariable->GetBool() ? "True" : "False";
        break;
    case TYPE_INT:
        label = "Int", value = std::to_string(pVariable->GetInt());
        break;
    case TYPE_FLOAT:
        label = "Float", value = std::to_string(pVariable->GetFloat()); // six decimals, as "%f"
        break;
    case TYPE_STRING:
        label = "String", value = pVariable->GetString();
        break;
    default:
        return {};
    }
    return pVariable->m_szName + "   " + label + "   " + value;
}

void Variable::ExchangeName(VArchive& ar)
{
    ar.Exchange(m_szName);
}

// The tag comes from the constructor of the class itself and has no setter, so a matching tag
// proves the static_cast right.
template <class V> V* Variable::As() const
{
    if (m_iType == V::TYPE)
        return static_cast<V*>(const_cast<Variable*>(this));
    if (!m_bWarned)
        VMessageLog::Warning("Game variable '%s' is of type '%s', not '%s'", m_szName.c_str(),
                             TagText(m_iType).c_str(), TagText(V::TYPE).c_str());
    // Mutable, so that const readers can set it. The one flag covers all accessors: after a wrong
    // GetInt, a wrong SetString on the same variable is silent too.
    m_bWarned = true;
    return nullptr;
}

// On a type mismatch the result is the value type's empty value: false, 0, 0.0f or an empty
// string.
template <class V> typename V::ValueType Variable::Read() const
{
    const V* p = As<V>();
    return p ? p->m_value : typename V::ValueType{};
}

template <class V> bool Variable::Write(const typename V::ValueType& value)
{
    V* p = As<V>();
    if (p)
        p->m_value = value;
    return p != nullptr;
}

bool Variable::GetBool() const
{
    return Read<BooleanVariable>();
}

int Variable::GetInt() const
{
    return Read<IntegerVariable>();
}

float Variable::GetFloat() const
{
    return Read<FloatVariable>();
}

std::string Variable::GetString() const
{
    return Read<StringVariable>();
}

bool Variable::SetBool(bool bValue)
{
    return Write<BooleanVariable>(bValue);
}

bool Variable::SetInt(int iValue)
{
    return Write<IntegerVariable>(iValue);
}

bool Variable::SetFloat(float fValue)
{
    return Write<FloatVariable>(fValue);
}

bool Variable::SetString(const std::string& szValue)
{
    return Write<StringVariable>(szValue);
}
